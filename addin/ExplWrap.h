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
#include "platform/Events.h"
#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {

class frmCategories;
class qyTimer;
struct Failure;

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
  // The main window's handle, searched while it is 0 (0 when not found).
  platform::HWND hWndExplorer();
  // This window's Category Editor, created (not loaded) on first use.
  std::shared_ptr<qy::frmCategories> frmCategories();
  // The editor object when one was created, else nothing (creates none).
  const std::shared_ptr<qy::frmCategories>& ExistingCategoryEditor() const { return mfrmCategories_; }
  const std::string& Key() const { return msExplWrapKey_; }
  void Key(const std::string& sKey) { msExplWrapKey_ = sKey; }
  // Builds the window's user interface once: the toolbar and, a second
  // later, its menus (Outlook 2003 and 2007) or the task pane (2010 and
  // later); the first window to get there starts the run's update check.
  void LoadExplorer(const std::string& sSource);
  bool ExplorerLoaded() const { return mbExplorerLoaded_; }
  // The toolbar (Outlook 2003 and 2007).
  const office::CommandBarPtr& ComboBar() const { return molComboBar_; }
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

  // --- Window events, folder and view switches, reading the selection -------

  // The Explorer's Close event.
  void molExplorer_Close();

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
    void Release();
    bool Armed() const;
  };
  // Arms t with a new timer (the earlier one goes) whose Timer event runs
  // handler on this wrapper.
  void ArmTimer(WrapTimer& t, std::int32_t lInterval, void (ExplWrap::*handler)());
  // The quiet-failure rule of the window's background work: ERR_CANCEL while
  // closing or without an Explorer, else ERR_SAVE_ONLY unless already
  // ERR_CANCEL.
  void QuietFailure(Failure& failure) const;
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

  // --- Outlook's search box -------------------------------------------------------

  // --- Other add-ins' search boxes -----------------------------------------------

  // --- Task pane ---------------------------------------------------------------------
  void InitTaskPane();
  void LoadTaskPane(bool bUserLoad, bool bLockWindow);

  // --- View, icons, columns and menus ---------------------------------------------

  // --- Window events, folder and view switches, reading the selection -------
  // provisional: built by the events work
  void molExplorer_ViewSwitch();
  // provisional: built by the events work
  void TestOutboxFolder(const std::string& sSource);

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

  // Members of the peers' search boxes.

  // Members of the task pane and the view.

  // Members of the events, the switches and the reads.

  // Members of the dialog watch and the toolbar's life.
  bool mbComboBarLoaded_ = false;
  bool mbStartupCompleted_ = false;
  bool mbViewInitialized_ = false;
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
