// ExplWrap: the wrapper of one Outlook main window (Explorer). The registry
// mSinkExpl makes one per open main window, keeps it under its key and finds
// it again for a window, toolbar or key; the wrapper removes itself with
// mSinkExpl::KillExpl when its window closes.
//
// What the wrapper builds in its window: on Outlook 2003 and 2007 the
// add-in's toolbar (the command bar named gsAppTitle) with its hidden "Key"
// button, its buttons and menus (made by menus/), from Outlook 2010 on the
// Category Editor's task pane "Categories" through the task pane factory
// that the add-in object keeps. It handles the window's events (activation,
// selection, folder and view switches, close) and their deferred work on its
// timers, finds the window's handles and search boxes, Outlook's and those
// of other makers' add-ins, and watches Outlook's dialogs over the window;
// the Category Editor's own content is the editor's (editor/).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/MainWindows.h"
#include "core/qyTimer.h"
#include "editor/DockPosition.h"
#include "platform/Events.h"
#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::pellwin {
class PellwinWindowHook;
}

namespace qy {

class PendingError;
class clsAddIn;
class frmCategories;
class qyTimer;
struct Failure;

class ExplWrap : public MainWindow, public std::enable_shared_from_this<ExplWrap> {
public:
  ExplWrap();
  ~ExplWrap();
  ExplWrap(const ExplWrap&) = delete;
  ExplWrap& operator=(const ExplWrap&) = delete;

  // The ProgID of the task pane's content control (registered by the
  // add-in's installation) and the pane's title.
  static constexpr const char* kTaskPaneProgID = "TWQuillory.qyTaskPane";
  static constexpr const char* kTaskPaneTitle = "Categories";

  // --- Life, loading and the toolbar --------------------------------------

  // Explorer (set): notes the main window's start time, sinks the window's
  // events and, once Outlook's start-up is complete, loads the window's user
  // interface.
  void Explorer(const outlook::ExplorerPtr& oExplorer);
  const outlook::ExplorerPtr& Explorer() const override { return molExplorer_; }
  // The main window's handle, searched while it is 0 (0 when not found).
  platform::HWND hWndExplorer() override;
  // This window's Category Editor, created (not loaded) on first use.
  std::shared_ptr<qy::frmCategories> frmCategories();
  // The editor object when one was created, else nothing (creates none).
  const std::shared_ptr<qy::frmCategories>& ExistingCategoryEditor() const { return mfrmCategories_; }
  const std::string& Key() const override { return msExplWrapKey_; }
  void Key(const std::string& sKey) { msExplWrapKey_ = sKey; }
  // Builds the window's user interface once: the toolbar and, a second
  // later, its menus (Outlook 2003 and 2007) or the task pane (2010 and
  // later); the first window to get there starts the run's update check.
  void LoadExplorer(const std::string& sSource);
  bool ExplorerLoaded() const { return mbExplorerLoaded_; }
  // The toolbar (Outlook 2003 and 2007).
  const office::CommandBarPtr& ComboBar() const override { return molComboBar_; }
  // LoadComboBar has run (Outlook 2003 and 2007).
  bool ComboBarLoaded() const { return mbComboBarLoaded_; }
  // The window's add-in interface is started (menus loaded, or task pane
  // initialised).
  bool StartupCompleted() const { return mbStartupCompleted_; }
  // The window's Close has begun.
  bool Closing() const { return mbClosing_; }
  // Which of the wrapper's deferred works is armed, by the timer's name
  // ("ExplorerTimer", "LoadMenusTimer", "CBarTimer", ...); false for a name
  // the wrapper does not have.
  bool TimerArmed(const std::string& sTimer) const;

  // --- Window handles and the caption key -------------------------------------

  // The hidden "Key" button on the toolbar (Outlook 2003 and 2007).
  void AssignButtonKey();
  // Writes the main window's caption (window-text message, 1000 ms).
  void SetExplorerCaption(const std::string& sCaption);
  // Fills the main window's handle, on Outlook 2003 and 2007 the toolbar's
  // window, the key button and the item-list container, and on Outlook 2007
  // and later the Instant Search box. Two windows with the same caption are
  // told apart by this wrapper's key (written into the caption for a moment
  // from 2010 on, into the toolbar's name on 2003 and 2007). Records its own
  // failures; never passes one on.
  void FindExplorerHandle(const std::string& sSource);
  // Outlook 2010 and later: the Business Contact Manager's search box in this
  // window, or 0. Records its own failures; never passes one on.
  void FindBCMSearchHandle();
  // The handles as found so far (no search).
  platform::HWND ViewContainerHwnd() const { return mhWndViewContainer_; }
  platform::HWND ComboBarHwnd() const { return mhWndComboBar_; }
  platform::HWND InstantSearchHwndFound() const { return mhWndInstantSearch_; }
  platform::HWND BCMSearchHwndFound() const { return mhWndBCMInstantSearch_; }

  // --- Outlook's search box -------------------------------------------------------

  // The search box an Instant Search goes to: Outlook's box while it is
  // visible, else the Business Contact Manager's while that one is visible,
  // else 0.
  platform::HWND hWndInstantSearch() override;
  // The text of a search box (0: the wrapper's own Instant Search box; the
  // handle used is written back). Outlook's match-all search reads as "".
  std::string CurrentSearchString(platform::HWND& hWndInstantSearch) override;
  std::string CurrentSearchString(platform::HWND&& hWndInstantSearch);
  // Writes the text into a search box (0: the wrapper's own, written back).
  void CurrentSearchString(platform::HWND& hWndInstantSearch, const std::string& sSearchString) override;
  void CurrentSearchString(platform::HWND&& hWndInstantSearch, const std::string& sSearchString);
  // After a view switch on Outlook 2007 with the toolbar: rebuilds the
  // toolbar's boxes of the new scope while their search is only collected,
  // then has the collected search run 100 ms later (not in a calendar view).
  void GetInstantSearchExplorerBar();
  // Keeps the search to run and (re)arms the 100 ms search timer; an "All"
  // search folder with an empty text and a view filter searches "size:>=0".
  void ResetCurrentSearchString(const std::string& sInstantSearchString, bool bAllFolders);
  // The search waiting for the timer, and whether the timer is armed.
  const std::string& PendingSearchString() const { return msCurrentSearchString_; }
  bool SearchTimerArmed() const;
  // A short description of the wrapper's state: key, handles found, timers
  // armed (for the host's printout).
  std::string DescribeState() const;

  // --- Other add-ins' search boxes -----------------------------------------------

  // The Taglocity pane's search box, searched while none is known; 0 when
  // Taglocity shows no pane here.
  platform::HWND hWndTaglocitySearch() override;
  // The Lookeen 8 pane's search box, searched while none is known, or 0.
  platform::HWND hWndLookeenSearch() override;
  // Clicks the Taglocity pane's Reset button (Outlook 2007 and older);
  // never fails towards the caller's user: every failure is ERR_CANCEL.
  void ResetTaglocitySearch() override;
  // Sends a query (given with its leading " AND ") to Lookeen's search box,
  // joined to what the box holds by the operator of the ribbon's drop-down
  // index unless Shift is held or this is the retry; sSearchString ends as
  // the text sent. When Lookeen's search window is closed, the first try
  // opens it with Ctrl+Shift+L and retries 1000 ms later (ERR_CANCEL now).
  void AddLookeen2010SearchString(std::string& sSearchString, std::int32_t lRibbonItemDropDownIndex, bool blnFirstTry,
                                  bool bShiftKey) override;
  // What the wrapper keeps of the other add-ins' boxes, for looking at.
  struct PeerSearchState {
    platform::HWND taglocitySearch = 0;
    platform::HWND taglocityReset = 0;
    platform::HWND lookeenSearch = 0;
    std::string lookeenSearchString;
    std::int32_t lookeenDropDownIndex = 0;
    bool lookeenRetryArmed = false;
  };
  PeerSearchState PeerSearch() const;

  // --- Task pane ---------------------------------------------------------------------
  // The Category Editor's task pane (Outlook 2010 and later).

  // Once per window, from LoadExplorer: the first LoadTaskPane.
  void InitTaskPane();
  // Creates the pane when it is missing, applies the saved layout and loads
  // the editor into a visible pane. bUserLoad: the user asked for the editor
  // (the pane is shown and the selection read); bLockWindow: the main window
  // does not repaint while the layout is applied.
  void LoadTaskPane(bool bUserLoad, bool bLockWindow) override;
  // Saves the pane's dock position, size and visibility in the layouts.
  void SaveExplorerTaskPaneLayout() override;
  // False while there is no pane.
  bool TaskPaneIsVisible();
  // Docks the pane at the Office dock position (0 left ... 4 floating) and
  // saves the layout.
  void PositionTaskPane(std::int32_t lCTPDockPosition) override;
  // A visible floating pane goes back to its saved place; the answer says
  // whether that is dealt with (false: try again at the next resize).
  bool FloatTaskPane() override;
  // Hides the pane (it stays; its visibility event saves the layout).
  void CloseTaskPane() override;
  const office::CustomTaskPanePtr& TaskPane() const { return molCTP_; }
  // True while LoadTaskPane applies the saved layout.
  bool LoadingTaskPane() const { return mbLoadingTaskPane_; }
  // The timer of the delayed editor load (armed or nothing).
  const std::shared_ptr<qyTimer>& LoadCETimer() const { return LoadCETimer_.timer; }

  // --- View, icons, columns and menus ---------------------------------------------

  // After the category colours changed: redraws the window (Outlook 2007)
  // and the editor's colour icons.
  void RefreshExplorerIcons(bool bRedrawExplorer, bool bReloadCategoryEditor);
  // Outlook 2007: rebuilds the toolbar menus whose icons show the colours.
  void RefreshMenuIcons();
  // Outlook 2003 and 2007: applies the current view's column widths again
  // (through the editor's reading-pane watch or 100 ms later) and installs
  // or releases the watch on the item list's size.
  void SetExplViewColumns(bool bInstallSizeChangeDialog) override;
  // Outlook 2003 and 2007: opens a toolbar root popup again after a pick.
  void ExpandMenu(const office::CommandBarPopupPtr& oCPopup) override;
  // Outlook 2003 and 2007: has Outlook apply the current view again.
  void RefreshCurrentView() override;
  // True while RefreshCurrentView runs Outlook's refresh command.
  bool RefreshingView() const { return mbRefreshingView_; }
  const office::CommandBarPopupPtr& ExpandedPopup() const { return molExpandedPopup_; }
  const std::shared_ptr<qyTimer>& ExpandMenuTimer() const { return ExpandMenuTimer_.timer; }
  const std::shared_ptr<qyTimer>& SetColumnsTimer() const { return SetColumnsTimer_.timer; }

  // --- Window events, folder and view switches, reading the selection -------

  // Connects the handlers of the Explorer's events (all but Close, which the
  // Explorer setter connects itself, and Deactivate) to molExplorer.
  void SinkExplorerEvents();
  // Connects the task pane's VisibleStateChange to its handler (once the
  // pane exists).
  void SinkTaskPaneEvents();
  // The Explorer's Close event.
  void molExplorer_Close();
  // The Category Editor asks for a deferred re-read of the selection (its
  // own read was cancelled while the window and its selection remained).
  void ActivateReadCategoriesTimer() override;

  // What the window's events left behind (read by the host's state print and
  // by tests).
  bool OutboxFolder() const { return mbOutboxFolder_; }
  bool ReadCategoriesPending() const { return mbReadCategoriesTimerEnabled_; }
  bool ReadWanted() const { return mbReadWanted_; }
  const std::string& OLAutoViewSwitchStatus() const { return msOLAutoViewSwitchStatus_; }
  platform::HWND hWndSuperGrid() const { return mhWndSuperGrid_; }
  bool SuperGridHooked() const { return moSuperGridSizeChangeDialog_ != nullptr; }
  // True when the current folder (EntryID, StoreID) and view (Name) are
  // exactly the ones of the previous call; keeps the current ones. A failure
  // answers False and keeps the previous ones; nothing is recorded.
  bool FolderViewUnchanged();
  bool LoadCETimerArmed() const { return LoadCETimer_.Armed(); }
  std::int32_t LoadCETimerInterval() const { return LoadCETimer_.Interval(); }
  bool ReadCategoriesTimerArmed() const { return ReadCategoriesTimer_.Armed(); }
  std::int32_t ReadCategoriesTimerInterval() const { return ReadCategoriesTimer_.Interval(); }
  bool SetColumnsTimerArmed() const { return SetColumnsTimer_.Armed(); }

  // --- Outlook's dialogs --------------------------------------------------------------

  // The Explorer's Deactivate: the watch of Outlook's dialogs starts.
  void molExplorer_Deactivate();
  // The dialog windows being watched (0: none).
  platform::HWND WatchedEditorOptions() const { return mhWndEditorOptions_; }
  platform::HWND WatchedCustomizeDialog() const { return mhWndCustomizeDialog_; }
  platform::HWND WatchedCategoriesDialog() const { return mhWndCategoriesDialog_; }

private:
  // --- Life, loading and the toolbar --------------------------------------

  // One of the wrapper's one-shot timers with the connection of its handler.
  struct WrapTimer {
    std::shared_ptr<qyTimer> timer;
    platform::Connection tick;
    // Switched off; kept for its next arming.
    void Disarm();
    // Switched off and released with its handler's connection.
    void Release();
    bool Armed() const;
    std::int32_t Interval() const;
  };
  // Arms t for one event after lInterval ms that runs handler on this
  // wrapper; an armed timer starts counting again. A timer switched off is
  // armed again rather than made anew (no new hidden window for every
  // selection change).
  void ArmTimer(WrapTimer& t, std::int32_t lInterval, void (ExplWrap::*handler)());
  void LoadComboBar();
  void EnableDropDowns();
  void ExplorerTimer_Timer();
  void LoadExplorerMenus();
  void LoadMenusTimer_Timer();
  // The first main window of a run starts the automatic update check.
  void StartUpdateCheck();
  void UpdateComboBars();
  void CreateComboBar(bool bEnableDropDowns);
  void ValidateComboBar(bool bReset, const std::string& sSource);
  void ResetComboBar(bool bReset, const std::string& sSource);

  // --- Window handles and the caption key -------------------------------------
  // The quiet-failure rule of the window's background work: the number a
  // failure is recorded with is ERR_CANCEL for a window that has gone (or,
  // with bClosingCounts, is closing), else ERR_SAVE_ONLY unless it is a
  // cancel already.
  void QuietFailure(std::int32_t& lNumber, bool bClosingCounts = true) const;

  // --- Outlook's search box -------------------------------------------------------
  void SetSearchStringTimer_Timer();

  // --- Other add-ins' search boxes -----------------------------------------------
  void FindTaglocityHandles();
  void FindTaglocitySearchHandle2010();
  void FindTaglocitySearchHandle(platform::HWND hWndParent);
  bool FindLookeen8Handle();
  platform::HWND FindLookeen2010Handle(bool blnFirstTry);
  std::string GetCurrentLookeenSearchString(platform::HWND hWndLookeen);
  bool ValidLookeenWindowCaption(platform::HWND& hWndLookeen);
  void LookeenSearchDialogTimer_Timer();
  // Whether text and keys may go to a window of another add-in: it belongs
  // to Outlook's process (the add-ins run inside Outlook) and, for a pane,
  // lies inside this main window.
  bool PeerWindowTrusted(platform::HWND hWnd, bool bInsideExplorer);
  // The Lookeen prompt that explains the shortcut, with its Help button.
  void ShowLookeenErrorPrompt();
  // Finds the main window's handle while it is 0; ERR_SAVE_ONLY when it
  // stays unknown.
  void RequirePeerExplorerHandle(const std::string& sSource);

  // --- Task pane ---------------------------------------------------------------------
  // Arms the one delayed second attempt to create the pane.
  void ActivateLoadCETimer();
  // Steps 3 and 4 of LoadTaskPane: the window handle and the pane.
  void CreateTaskPane(const office::ICTPFactoryPtr& factory);

  // --- View, icons, columns and menus ---------------------------------------------
  void ExpandMenuTimer_Timer();
  void ReApplyCurrentView();

  // --- Window events, folder and view switches, reading the selection -------
  void molExplorer_Activate();
  // Asks for a read when the editor does not show the selection now.
  void ReadSelectionNotShown();
  void molExplorer_SelectionChange();
  void molCTP_VisibleStateChange(const office::CustomTaskPanePtr& CustomTaskPaneInst);
  void moSuperGridSizeChangeDialog_WindowPosChange();
  void molExplorer_BeforeFolderSwitch(const outlook::FolderPtr& NewFolder, bool& Cancel);
  void molExplorer_BeforeViewSwitch(const std::string& NewView, bool& Cancel);
  void molExplorer_FolderSwitch();
  void molExplorer_ViewSwitch();
  void SetColumnsTimer_Timer();
  void ReadCategoriesTimer_Timer();
  void ReadSelectionCategories(bool bSelectionChangeEvent);
  void LoadCETimer_Timer();
  void TestOutboxFolder(std::string_view sSource);
  void InstallSuperGridSizeChangeDialog();
  // Both Before handlers: the editor's layout is saved and the item-list
  // hook released before a switch.
  void SaveLayoutBeforeSwitch();
  // Binds the Category Editor to this window (before it is loaded).
  void BindCategoryEditor();

  // --- Outlook's dialogs --------------------------------------------------------------
  void CBarTimer_Timer();

  // --- Members ---------------------------------------------------------------------
  std::shared_ptr<qy::frmCategories> mfrmCategories_;
  office::CommandBarPtr molComboBar_;
  std::string msExplWrapKey_;
  platform::HWND mhWndExplorer_ = 0;
  platform::HWND mhWndComboBar_ = 0;
  platform::HWND mhWndInstantSearch_ = 0;
  bool mbExplorerLoaded_ = false;
  bool mbTaskPaneInitialized_ = false;
  bool mbClosing_ = false;
  office::CustomTaskPanePtr molCTP_;
  outlook::ExplorerPtr molExplorer_;
  platform::Connection molExplorerClose_;

  // Members of the search boxes.
  platform::HWND mhWndViewContainer_ = 0;
  platform::HWND mhWndBCMInstantSearch_ = 0;
  std::string msCurrentSearchString_;
  WrapTimer SetSearchStringTimer_;

  // Members of the peers' search boxes.
  platform::HWND mhWndTaglocitySearch_ = 0;
  platform::HWND mhWndTaglocityReset_ = 0;
  platform::HWND mhWndLookeenSearch_ = 0;
  std::string msLookeenSearchString_;
  std::int32_t mlLookeenDropDownIndex_ = 0;
  WrapTimer LookeenSearchDialogTimer_;

  // Members of the task pane and the view.
  bool mbLoadingTaskPane_ = false;
  bool mbRefreshingView_ = false;
  // LoadTaskPane's one retry through LoadCETimer has been armed.
  bool mbLoadTaskPaneRetryArmed_ = false;
  office::CommandBarPopupPtr molExpandedPopup_;
  WrapTimer ExpandMenuTimer_;

  // Members of the events, the switches and the reads.
  std::shared_ptr<qy::clsAddIn> moAddIn_;
  std::string msOLAutoViewSwitchStatus_;
  platform::HWND mhWndSuperGrid_ = 0;
  bool mbViewInitialized_ = false;
  bool mbOutboxFolder_ = false;
  bool mbViewSwitchEvent_ = false;
  // molExplorer_ViewSwitch is bringing the window to the new folder or
  // view: Outlook has emptied its search box for the switch and the new
  // scope's search boxes are not back on the toolbar yet.
  bool mbSwitchingView_ = false;
  double mdLastSelectionTime_ = 0;
  bool mbReadCategoriesTimer_ = false;
  bool mbReadCategoriesTimerEnabled_ = false;
  // A selection change or re-read request met a running read or an editor
  // save: one more deferred read follows when it ends.
  bool mbReadWanted_ = false;
  // ReadSelectionCategories is handing the selection to the editor.
  bool mbReadingSelection_ = false;
  // The last task pane visibility molCTP_VisibleStateChange acted on.
  bool mbCTPVisible_ = false;
  // The folder and view FolderViewUnchanged saw last.
  std::string msLastEntryID_;
  std::string msLastStoreID_;
  std::string msLastViewName_;
  WrapTimer LoadCETimer_;
  WrapTimer SetColumnsTimer_;
  WrapTimer ReadCategoriesTimer_;
  std::shared_ptr<pellwin::PellwinWindowHook> moSuperGridSizeChangeDialog_;
  platform::Connection moSuperGridSizeChangeDialogPos_;
  platform::Connection molExplorerActivate_;
  platform::Connection molExplorerSelectionChange_;
  platform::Connection molExplorerBeforeFolderSwitch_;
  platform::Connection molExplorerBeforeViewSwitch_;
  platform::Connection molExplorerFolderSwitch_;
  platform::Connection molExplorerViewSwitch_;
  platform::Connection molCTPVisibleStateChange_;

  // Members of the dialog watch and the toolbar's life.
  bool mbComboBarLoaded_ = false;
  bool mbStartupCompleted_ = false;
  WrapTimer ExplorerTimer_;
  WrapTimer LoadMenusTimer_;
  WrapTimer CBarTimer_;
  // The Outlook dialog windows CBarTimer_Timer watches between its ticks.
  platform::HWND mhWndEditorOptions_ = 0;
  platform::HWND mhWndCustomizeDialog_ = 0;
  platform::HWND mhWndCategoriesDialog_ = 0;
  platform::Connection molExplorerDeactivate_;
};

}  // namespace qy
