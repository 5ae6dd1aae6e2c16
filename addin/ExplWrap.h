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

namespace qy::pellwin {
class PellwinWindowHook;
}

namespace qy {

class frmCategories;
class qyTimer;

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
  // The Category Editor's task pane (Outlook 2010 and later).

  // Once per window, from LoadExplorer: the first LoadTaskPane.
  void InitTaskPane();
  // Creates the pane when it is missing, applies the saved layout and loads
  // the editor into a visible pane. bUserLoad: the user asked for the editor
  // (the pane is shown and the selection read); bLockWindow: the main window
  // does not repaint while the layout is applied.
  void LoadTaskPane(bool bUserLoad, bool bLockWindow);
  // Saves the pane's dock position, size and visibility in the layouts.
  void SaveExplorerTaskPaneLayout();
  // False while there is no pane.
  bool TaskPaneIsVisible();
  // Docks the pane at the Office dock position (0 left ... 4 floating) and
  // saves the layout.
  void PositionTaskPane(std::int32_t lCTPDockPosition);
  // A visible floating pane goes back to its saved place; the answer says
  // whether that is dealt with (false: try again at the next resize).
  bool FloatTaskPane();
  // Hides the pane (it stays; its visibility event saves the layout).
  void CloseTaskPane();
  const office::CustomTaskPanePtr& TaskPane() const { return molCTP_; }
  // True while LoadTaskPane applies the saved layout.
  bool LoadingTaskPane() const { return mbLoadingTaskPane_; }
  // The timer of the delayed editor load (armed or nothing).
  const std::shared_ptr<qyTimer>& LoadCETimer() const { return LoadCETimer_; }

  // --- View, icons, columns and menus ---------------------------------------------

  // After the category colours changed: redraws the window (Outlook 2007)
  // and the editor's colour icons.
  void RefreshExplorerIcons(bool bRedrawExplorer, bool bReloadCategoryEditor);
  // Outlook 2007: rebuilds the toolbar menus whose icons show the colours.
  void RefreshMenuIcons();
  // Outlook 2003 and 2007: applies the current view's column widths again
  // (through the editor's reading-pane watch or 100 ms later) and installs
  // or releases the watch on the item list's size.
  void SetExplViewColumns(bool bInstallSizeChangeDialog);
  // Outlook 2003 and 2007: opens a toolbar root popup again after a pick.
  void ExpandMenu(const office::CommandBarPopupPtr& oCPopup);
  // Outlook 2003 and 2007: has Outlook apply the current view again.
  void RefreshCurrentView();
  // True while RefreshCurrentView runs Outlook's refresh command.
  bool RefreshingView() const { return mbRefreshingView_; }
  const office::CommandBarPopupPtr& ExpandedPopup() const { return molExpandedPopup_; }
  const std::shared_ptr<qyTimer>& ExpandMenuTimer() const { return ExpandMenuTimer_; }
  const std::shared_ptr<qyTimer>& SetColumnsTimer() const { return SetColumnsTimer_; }

  // --- Window events, folder and view switches, reading the selection -------

  // The Explorer's Close event.
  void molExplorer_Close();

  // --- Outlook's dialogs --------------------------------------------------------------

private:
  // --- Life, loading and the toolbar --------------------------------------
  void CreateComboBar();

  // --- Window handles and the caption key -------------------------------------

  // --- Outlook's search box -------------------------------------------------------

  // --- Other add-ins' search boxes -----------------------------------------------

  // --- Task pane ---------------------------------------------------------------------
  // Arms the one delayed second attempt to create the pane.
  void ActivateLoadCETimer();
  // Steps 3 and 4 of LoadTaskPane: the window handle and the pane.
  void CreateTaskPane(const office::ICTPFactoryPtr& factory);

  // --- View, icons, columns and menus ---------------------------------------------
  void ExpandMenuTimer_Timer();
  void ReApplyCurrentView();
  // A new one-shot timer in the member: Interval, then Enabled, its Timer
  // event reaching handler on this wrapper while the wrapper lives.
  void ArmTimer(std::shared_ptr<qyTimer>& timer, platform::Connection& sink, std::int32_t lInterval,
                void (ExplWrap::*handler)());

  // --- Window events, folder and view switches, reading the selection -------
  // provisional: built by the window events work
  void LoadCETimer_Timer();
  // provisional: built by the window events work
  void SetColumnsTimer_Timer();
  // provisional: built by the window events work
  void InstallSuperGridSizeChangeDialog();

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

  // Members of the peers' search boxes.

  // Members of the task pane and the view.
  bool mbLoadingTaskPane_ = false;
  bool mbRefreshingView_ = false;
  // LoadTaskPane's one retry through LoadCETimer has been armed.
  bool mbLoadTaskPaneRetryArmed_ = false;
  office::CommandBarPopupPtr molExpandedPopup_;
  std::shared_ptr<qyTimer> ExpandMenuTimer_;
  platform::Connection ExpandMenuTimerSink_;
  std::shared_ptr<qyTimer> LoadCETimer_;
  platform::Connection LoadCETimerSink_;
  std::shared_ptr<qyTimer> SetColumnsTimer_;
  platform::Connection SetColumnsTimerSink_;

  // Members of the events, the switches and the reads.
  // provisional: built by the window events work
  std::shared_ptr<pellwin::PellwinWindowHook> moSuperGridSizeChangeDialog_;
  // provisional: built by the window events work
  platform::HWND mhWndSuperGrid_ = 0;

  // Members of the dialog watch and the toolbar's life.
};

}  // namespace qy
