// ExplWrap: the wrapper of one Outlook main window (Explorer). The registry
// mSinkExpl makes one per open main window, keeps it under its key and finds
// it again for a window, toolbar or key; the wrapper removes itself with
// mSinkExpl::KillExpl when its window closes.
//
// What the wrapper builds in its window: on Outlook 2003 and 2007 the
// add-in's toolbar (the command bar named gsAppTitle) with its hidden "Key"
// button, from Outlook 2010 on the Category Editor's task pane "Categories"
// through the task pane factory that the add-in object keeps. The toolbar's
// own buttons and menus, the editor's content and the window's event work
// beyond its close are not part of this wrapper yet.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "addin/DockPosition.h"
#include "core/qyTimer.h"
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

class ExplWrap : public std::enable_shared_from_this<ExplWrap> {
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
  const outlook::ExplorerPtr& Explorer() const { return molExplorer_; }
  // The main window's handle, searched on first use, then kept.
  platform::HWND hWndExplorer();
  // This window's Category Editor, created (not loaded) on first use.
  std::shared_ptr<qy::frmCategories> frmCategories();
  // The editor object when one was created, else nothing (creates none).
  const std::shared_ptr<qy::frmCategories>& ExistingCategoryEditor() const { return mfrmCategories_; }
  const std::string& Key() const { return msExplWrapKey_; }
  void Key(const std::string& sKey) { msExplWrapKey_ = sKey; }
  // Builds the window's user interface once.
  void LoadExplorer(const std::string& sSource);
  bool ExplorerLoaded() const { return mbExplorerLoaded_; }
  // The toolbar (Outlook 2003 and 2007).
  const office::CommandBarPtr& ComboBar() const { return molComboBar_; }

  // --- Window handles and the caption key -------------------------------------

  // The hidden "Key" button on the toolbar (Outlook 2003 and 2007).
  void AssignButtonKey();
  // Writes the main window's caption (window-text message, 1000 ms).
  void SetExplorerCaption(const std::string& sCaption);
  // Fills the main window's handle (and on Outlook 2007 and later the
  // Instant Search box's).
  void FindExplorerHandle(const std::string& sSource);

  // --- Outlook's search box -------------------------------------------------------

  // The Instant Search text (0: the wrapper's own box).
  std::string CurrentSearchString(platform::HWND hWndInstantSearch);

  // --- Other add-ins' search boxes -----------------------------------------------

  // --- Task pane ---------------------------------------------------------------------

  bool TaskPaneIsVisible();
  // The task pane (2010 and later).
  const office::CustomTaskPanePtr& TaskPane() const { return molCTP_; }

  // --- View, icons, columns and menus ---------------------------------------------

  void RefreshExplorerIcons(bool bRedrawExplorer, bool bReloadCategoryEditor);
  void RefreshMenuIcons();
  // provisional: built by the view work
  void SetExplViewColumns(bool bInstallSizeChangeDialog);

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
  void ActivateReadCategoriesTimer();

  // What the window's events left behind (read by the host's state print and
  // by tests).
  bool OutboxFolder() const { return mbOutboxFolder_; }
  bool ReadCategoriesPending() const { return mbReadCategoriesTimerEnabled_; }
  bool ReadWanted() const { return mbReadWanted_; }
  const std::string& OLAutoViewSwitchStatus() const { return msOLAutoViewSwitchStatus_; }
  platform::HWND hWndSuperGrid() const { return mhWndSuperGrid_; }
  bool SuperGridHooked() const { return moSuperGridSizeChangeDialog_ != nullptr; }
  bool LoadCETimerArmed() const { return LoadCETimer_ && LoadCETimer_->Enabled(); }
  std::int32_t LoadCETimerInterval() const { return LoadCETimer_ ? LoadCETimer_->Interval() : 0; }
  bool ReadCategoriesTimerArmed() const { return ReadCategoriesTimer_ && ReadCategoriesTimer_->Enabled(); }
  std::int32_t ReadCategoriesTimerInterval() const {
    return ReadCategoriesTimer_ ? ReadCategoriesTimer_->Interval() : 0;
  }
  bool SetColumnsTimerArmed() const { return SetColumnsTimer_ && SetColumnsTimer_->Enabled(); }

  // --- Outlook's dialogs --------------------------------------------------------------

private:
  // --- Life, loading and the toolbar --------------------------------------
  void CreateComboBar();
  // provisional: built by the life work
  void ValidateComboBar(bool bReset, const std::string& sSource);

  // --- Window handles and the caption key -------------------------------------

  // --- Outlook's search box -------------------------------------------------------
  // provisional: built by the search work
  void GetInstantSearchExplorerBar();
  // provisional: built by the search work
  void ResetCurrentSearchString(const std::string& sInstantSearchString, bool bAllFolders);

  // --- Other add-ins' search boxes -----------------------------------------------

  // --- Task pane ---------------------------------------------------------------------
  void InitTaskPane();
  void LoadTaskPane(bool bUserLoad, bool bLockWindow);

  // --- View, icons, columns and menus ---------------------------------------------

  // --- Window events, folder and view switches, reading the selection -------
  void molExplorer_Activate();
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
  void TestOutboxFolder(const std::string& sSource);
  // True when the current folder (EntryID, StoreID) and view (Name) are the
  // ones of the previous call; keeps the current ones.
  bool SameFolderAndView();
  void InstallSuperGridSizeChangeDialog();
  // Both Before handlers: the editor's layout is saved and the item-list
  // hook released before a switch.
  void SaveLayoutBeforeSwitch();
  // Binds the Category Editor to this window (before it is loaded).
  void BindCategoryEditor();
  // A new one-shot timer in slot with its handler connected.
  void ArmTimer(std::shared_ptr<qyTimer>& slot, platform::Connection& tick, std::int32_t lInterval,
                void (ExplWrap::*handler)());
  // The handler's first step: the timer is switched off (and kept for its
  // next arming).
  static void DisarmTimer(const std::shared_ptr<qyTimer>& slot);
  // Switched off and released (the window closes).
  static void StopTimer(std::shared_ptr<qyTimer>& slot, platform::Connection& tick);
  // The quiet-failure rule of the window's background work: ERR_CANCEL for
  // a window that has gone (or, with bClosingCounts, is closing), else
  // ERR_SAVE_ONLY unless the failure is a cancel already.
  void QuietFailure(PendingError& error, bool bClosingCounts) const;

  // --- Outlook's dialogs --------------------------------------------------------------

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
  std::string msCurrentSearchString_;      // provisional: built by the search work
  platform::HWND mhWndViewContainer_ = 0;  // provisional: built by the handles work

  // Members of the peers' search boxes.

  // Members of the task pane and the view.
  bool mbLoadingTaskPane_ = false;               // provisional: built by the task pane work
  bool mbRefreshingView_ = false;                // provisional: built by the view work
  office::CommandBarPopupPtr molExpandedPopup_;  // provisional: built by the view work
  std::shared_ptr<qyTimer> ExpandMenuTimer_;     // provisional: built by the view work

  // Members of the events, the switches and the reads.
  std::shared_ptr<qy::clsAddIn> moAddIn_;
  std::string msOLAutoViewSwitchStatus_;
  platform::HWND mhWndSuperGrid_ = 0;
  bool mbViewInitialized_ = false;
  bool mbOutboxFolder_ = false;
  bool mbViewSwitchEvent_ = false;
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
  // The folder and view SameFolderAndView saw last.
  std::string msLastEntryID_;
  std::string msLastStoreID_;
  std::string msLastViewName_;
  std::shared_ptr<qyTimer> LoadCETimer_;
  platform::Connection LoadCETimerTick_;
  std::shared_ptr<qyTimer> SetColumnsTimer_;
  platform::Connection SetColumnsTimerTick_;
  std::shared_ptr<qyTimer> ReadCategoriesTimer_;
  platform::Connection ReadCategoriesTimerTick_;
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
  bool mbStartupCompleted_ = false;  // provisional: built by the life work
  bool mbComboBarLoaded_ = false;    // provisional: built by the life work
};

}  // namespace qy
