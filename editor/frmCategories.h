// frmCategories: the Category Editor form of one main window. It lists the
// categories of the window's selected items as rows with three-state check
// boxes (CategoryCheckState: 10 unchecked, 11 mixed, 12 checked; the value
// is also the image of the row's check box), beside the master categories
// and, when asked, the categories of the menu document.
//
// Its wrapper (ExplWrap::frmCategories) creates the instance on first use
// without loading it, binds ExplWrap, Explorer, ExplWrapKey and hWndExplorer
// (on Outlook 2010 and later also qyTaskPane) and then loads it; Selection
// and ReadCategories are used only while Loaded is True. On Outlook 2003 and
// 2007 the form's window is the content of a docking pane beside a part of
// the main window (DockPosition 0 navigation pane, 1 item list, 2 To-Do Bar;
// the form's Tag holds the position); on Outlook 2010 and later it fills the
// window's custom task pane "Categories". An ordinary load that finds no open
// pane leaves Loaded False and unloads the form at the next tick of its
// action timer.
//
// The working lists: listCategories holds, after a read, each name of the
// selection once with 11 (some items carry it) or 12 (all do), the first
// value winning; listCheckedCategories holds during a read the names every
// item merged so far carries (its item data is the entry's mark), and while
// the rows are built the names already shown.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "categories/frmColorPicker.h"
#include "core/MainWindows.h"
#include "core/WindowLock.h"
#include "editor/mDockData.h"
#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/pellwin/DialogWatcher.h"
#include "platform/pellwin/WindowHook.h"
#include "platform/win/Types.h"

namespace qy {

class ItemWrap;
struct EditorSaveRun;
class frmVDock;
class frmVClient;
struct ErrorTally;

// The check value of a category row.
inline constexpr std::int32_t kCategoryUnchecked = 10;
inline constexpr std::int32_t kCategoryMixed = 11;
inline constexpr std::int32_t kCategoryChecked = 12;

// The commands of the editor's command bars that the form addresses by id.
namespace CategoryEditorCommand {
inline constexpr std::int32_t ID_HELP_HELP = 1034;
inline constexpr std::int32_t ID_VIEW_MENU_CATEGORIES = 2020;
inline constexpr std::int32_t ID_VIEW_MASTER_CATEGORIES = 2021;
inline constexpr std::int32_t ID_VIEW_RELOAD = 2023;
inline constexpr std::int32_t ID_VIEW_RELOAD_AFTER_SAVE = 2024;
inline constexpr std::int32_t ID_VIEW_RELOAD_AFTER_SELECTION = 2025;
inline constexpr std::int32_t ID_CATEGORIES_ADDTOFILTER = 2027;
inline constexpr std::int32_t ID_CATEGORIES_ADDCHECKEDTOFILTER = 2028;
inline constexpr std::int32_t ID_CATEGORIES_ADDTOSEARCH = 2029;
inline constexpr std::int32_t ID_CATEGORIES_ADDCHECKEDTOSEARCH = 2030;
inline constexpr std::int32_t ID_CATEGORIES = 2031;
inline constexpr std::int32_t ID_CATEGORIES_MENU_FILTER = 2033;
inline constexpr std::int32_t ID_CATEGORIES_MENU_SEARCH = 2034;
inline constexpr std::int32_t ID_CATEGORIES_ADDTOFILTER_OR = 2035;
inline constexpr std::int32_t ID_CATEGORIES_ADDCHECKEDTOFILTER_OR = 2036;
inline constexpr std::int32_t ID_CATEGORIES_ADDTOSEARCH_OR = 2037;
inline constexpr std::int32_t ID_CATEGORIES_ADDCHECKEDTOSEARCH_OR = 2038;
inline constexpr std::int32_t ID_CATEGORIES_VIEW_LAYOUT = 2039;
inline constexpr std::int32_t ID_FILTERBAR_FILTER = 2041;
inline constexpr std::int32_t ID_TOOLS_EDIT_OUTLOOK_CATEGORIES = 2044;
inline constexpr std::int32_t ID_TOOLS_EDIT_CAT_ACTIONS = 2045;
inline constexpr std::int32_t ID_TOOLS_DISABLE_CAT_ACTIONS = 2046;
inline constexpr std::int32_t ID_TOOLS_APPLY_CAT_ACTIONS = 2047;
inline constexpr std::int32_t ID_TOOLS_ADD_TO_OUTLOOK_CATEGORIES = 2049;
inline constexpr std::int32_t ID_FILTERBAR_CLEARFILTER = 2051;
// Raised only by the key bindings that exist while a name is edited in place.
inline constexpr std::int32_t ID_EDIT_DELETE = 3001;
inline constexpr std::int32_t ID_EDIT_BACKSPACE = 3002;
inline constexpr std::int32_t ID_EDIT_UNDO = 3003;
inline constexpr std::int32_t ID_FILE_SAVE = 57603;
inline constexpr std::int32_t ID_VIEW_STATUS_BAR = 59393;
}  // namespace CategoryEditorCommand

// --- The editor's commands, filter box and bars (frmCategoriesCommands.cpp) --------
namespace CategoryEditorCommand {
inline constexpr std::int32_t ID_CATEGORIES_TOOLBARS = 1026;
inline constexpr std::int32_t ID_TOOLBARS_MENUBAR = 1027;
inline constexpr std::int32_t ID_TOOLBARS_STANDARD = 1028;
inline constexpr std::int32_t ID_TOOLBARS_FILTERBAR = 2042;
inline constexpr std::int32_t ID_COMMANDS_CHANGEFOCUS = 2043;
inline constexpr std::int32_t ID_TOOLBARS_CUSTOMIZE = 35001;
inline constexpr std::int32_t ID_APP_EXIT = 57665;
}  // namespace CategoryEditorCommand

class frmCategories : public forms::Form, public ColorPickerOwner {
public:
  explicit frmCategories(platform::Machine& machine);
  ~frmCategories() override;

  // --- What the owner binds before it loads the form ------------------------------
  void ExplWrap(const MainWindowPtr& oExplWrap) { mExplWrap_ = oExplWrap; }
  void Explorer(const outlook::ExplorerPtr& olExplorer) { molExplorer_ = olExplorer; }
  void qyTaskPane(const office::TaskPaneContentPtr& oTaskPane) { mqyTaskPane_ = oTaskPane; }
  void ExplWrapKey(const std::string& sKey) { msExplWrapKey_ = sKey; }
  void hWndExplorer(platform::HWND hWnd) { mhWndExplorer_ = hWnd; }

  // True while the pane is attached and the editor usable.
  bool Loaded() const { return mbLoaded_; }
  // Unloads a loaded form (its Form_Unload runs); false when it was not
  // unloaded.
  bool Unload();

  // --- Reloads other subsystems fan out to every loaded editor --------------------
  // Dresses the bars, status bar, progress bar, grid, docking hosts and
  // scroll bar for the current Office theme and gives them the Office font
  // (frmCategoriesTheme.cpp); picProgress_Resize keeps the progress bar
  // filling its host in the status bar.
  void UpdateCETheme(const std::string& sSource);
  void picProgress_Resize();
  // The theme itself; the load applies it without counting as a request.
  void ApplyCETheme(const std::string& sSource);
  void ResetDisableCatActions();
  void ReloadMasterCategories();
  void ReloadConstraints();
  // Gives every row's Categories cell its category's colour image again
  // (Outlook 2007 and later) and redraws the grid.
  void RefreshIcons();
  void RedrawLockedClientWindow();
  // Shows the progress with its caption in the status bar (the idle text
  // gives way until UpdateIdleText). Failures are passed on.
  void InitStatusProgressBar(const std::string& sCaption);

  // --- The selection and its categories -------------------------------------------
  // The current selection; decides whether it is a large one (more than 100
  // items on Outlook 2003 and 2007, more than 4000 on any version).
  void Selection(const outlook::SelectionPtr& olSelection);
  const outlook::SelectionPtr& Selection() const { return molSelection_; }
  // Reads the selection's categories into the working lists and, with
  // bLoadCategories, rebuilds the rows. Never shows a message: expected
  // stops end silently, other failures go to the error log and the editor
  // falls back to reading the items one by one.
  void ReadCategories(bool bLoadCategories, bool bForceRead, const std::string& sSource);
  // Rebuilds every row from the working list, the master list and the menu
  // categories as the view options say, in the remembered sort order.
  void LoadCategories(bool bLoadMenuCategories);
  // Sets the status bar's idle text from the number of rows.
  void UpdateIdleText();
  // Enables the commands that need rows, or checked rows.
  void EnableAddToButtons();
  // Fills the category choice list from the menu document's category
  // entries.
  void LoadCategoryConstraints(codejock::ReportConstraints* oConstraints);

  // --- Start-up, loading and the pane --------------------------------------------
  // Set before loading: the form is loaded at the window's start-up.
  void Startup(bool bStartup) { mbStartup_ = bStartup; }
  bool IsStartup() const { return mbStartup_; }
  // Arms the start-up progress of the status bar (20 ms ticks).
  void BeginStartupTimer();
  // Empties the editor's grid.
  void ClearCategoryEditor();
  // Re-reads the categories of the current selection.
  void ReloadCategories();
  // Loads the form when needed and opens its pane at its last dock position.
  void ForceLoad();
  // Saves the layout of every attached docking host into the window's
  // layout scope (before the window leaves its folder or view).
  void SaveCEDockLayouts();
  // --- Docking (frmCategoriesDock.cpp, frmCategoriesDockEvents.cpp) -------------
  // The host of a position (error 9 for a position outside 0 to 2).
  codejock::DockingPane& DockAt(std::int32_t DockPosition);
  // The windows of the dock positions, looked up again.
  void RepairDockData(mDockData::DockDataCollection& colDockData);
  const mDockData::DockDataCollection& DockData() const { return colDockData_; }
  // Resizes the attached container of the position by a pixel and back.
  void RefreshContainer(std::int32_t DockPosition);
  // Detaches the host of the position and gives Outlook its pane back.
  void UnHookDock(std::int32_t DockPosition);
  // Outlook's item list as recorded for dock position 1 (0: none).
  platform::HWND DockedItemList() const;
  // Events of the docking hosts (Index: the position).
  void Dock_Action(std::int32_t Index, std::int32_t Action, const codejock::PanePtr& Pane,
                   const codejock::PaneContainer& Container, bool& Cancel);
  void Dock_Resize(std::int32_t Index);
  void Dock_GetClientBordersWidth(std::int32_t Index, std::int32_t& Left, std::int32_t& Top, std::int32_t& Right,
                                  std::int32_t& Bottom);
  void Dock_ResizeClient(std::int32_t Index, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                         std::int32_t Bottom);
  void DockTaskPane_Resize();
  // The drag lock's timer and the reading-pane dialog's paint.
  void NoDragTimer_Timer();
  void mNoDragDialog_PaintComplete();
  bool NoDrag() const { return mbNoDrag_; }
  bool ContainerCollapsed() const { return mbContainerCollapsed_; }
  bool ClientWindowLocked() const { return mbClientWindowLocked_; }
  // Arms the timer that hooks the reading pane and re-applies the columns.
  void InstallNoDragDialog();
  // The next view switch reloads the editor's view.
  void ReloadView(bool bReload);
  bool ReloadView() const { return mbReloadView_; }
  // An apply of the editor's check boxes to the items is running.
  bool SavingCategories() const { return mbSavingCategories_; }
  void SavingCategories(bool bSaving) { mbSavingCategories_ = bSaving; }
  // One-shot: set after the editor's own save; reading it clears it.
  bool SkipReload();
  void SkipReload(bool bSkip) { mbSkipReload_ = bSkip; }
  // Selection changes reload the editor: False while Outlook's client window
  // is locked, else the option "Reload After Selection Change".
  bool ReloadSelectionEnabled() const { return !mbClientWindowLocked_ && mbViewReloadAfterSelection_; }
  // The last read found the main window behind another window and read
  // nothing: the rows are not the selection's.
  bool ReadRefusedBehind() const { return mbReadRefusedBehind_; }
  // The form is closing; a drag of its pane between dock positions runs.
  bool Closing() const { return mbClosing_; }
  bool Dragging() const { return mbDragging_; }
  void Dragging(bool bDragging) { mbDragging_ = bDragging; }
  // Outlook's client window is locked while the pane is docked.
  void ClientWindowLocked(bool bLocked) { mbClientWindowLocked_ = bLocked; }

  // The view options as the form holds them.
  bool ViewMasterCategories() const { return mbViewMasterCategories_; }
  bool ViewMenuCategories() const { return mbViewMenuCategories_; }
  bool ViewReloadAfterSave() const { return mbViewReloadAfterSave_; }
  bool LargeSelection() const { return mbLargeSelection_; }
  const std::string& IdleText() const { return msIdleText_; }
  bool CategoryDialogError() const { return mbCategoryDialogError_; }
  // The master categories the rows show.
  const std::vector<std::string>& MasterCategories() const;
  // The category choice list of the grid (hidden column 7) and the scratch
  // list of the checked rows (hidden column 8).
  const codejock::ReportConstraintsPtr& CategoryConstraints() const { return moCategoryConstraints_; }
  const codejock::ReportConstraintsPtr& CheckedConstraints() const { return moCheckedConstraints_; }

  // The members the form was asked to run while loaded, in order (names
  // without the form's prefix: "UpdateCETheme", "RefreshIcons", ...); the
  // oldest half is dropped once it holds 4,096.
  const std::vector<std::string>& Received() const;
  // How many members were noted in all, the dropped ones included: the last
  // (NotedCount() - an earlier count) entries of Received() are the members
  // noted since, as long as that is at most 2,048.
  std::uint64_t NotedCount() const { return notedCount_; }
  std::int32_t UnloadCount() const { return unloadCount_; }

  // Failures on demand (as the emulated objects have): a member named here
  // fails ("Unload", "UpdateCETheme", "ReadCategories", ...).
  platform::Faults faults;

  // --- Controls --------------------------------------------------------------------
  forms::PictureBox picFrame{*this, "picFrame"};
  forms::PictureBox picCategoryEditor{*this, "picCategoryEditor", &picFrame};
  codejock::ReportControl CategoryEditor{*this, "CategoryEditor", &picCategoryEditor};
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert", &picCategoryEditor};
  forms::PictureBox picOverlay{*this, "picOverlay"};
  forms::IconLabel iconOverlay{*this, "iconOverlay", &picOverlay};
  forms::Label lblOverlay{*this, "lblOverlay", &picOverlay};
  forms::PictureBox picProgress{*this, "picProgress"};
  forms::ProgressBar ProgressBar{*this, "ProgressBar", &picProgress};
  forms::Label lblWidth{*this, "lblWidth", &picProgress};
  forms::ListBox listCategories{*this, "listCategories"};
  forms::ListBox listCheckedCategories{*this, "listCheckedCategories"};
  // While the rows are built: the names of listCheckedCategories, to find
  // a name already shown without a walk over the list.
  std::unordered_set<std::string> mcolRowNames_;
  // The set's entries of the last fill, taken out of it and kept for the
  // next one: a refill of the rows reuses them instead of making each anew.
  std::vector<std::unordered_set<std::string>::node_type> mcolSpareRowNames_;
  // The grid's images: the report images of the Outlook version and the
  // check boxes.
  forms::ImageManager imgCategoryEditor{*this, "imgCategoryEditor"};
  // The image store of the command bars' icons.
  forms::ImageManager imgCommandBars{*this, "imgCommandBars"};
  forms::Timer ReadCategoriesTimer{*this, "ReadCategoriesTimer"};
  forms::Timer StartupTimer{*this, "StartupTimer"};
  forms::Timer ActionTimer{*this, "ActionTimer"};
  forms::Timer DragTimer{*this, "DragTimer"};
  forms::Timer MouseMoveTimer{*this, "MouseMoveTimer"};
  forms::Timer NoDragTimer{*this, "NoDragTimer"};
  codejock::CommandBars CommandBars;
  std::array<codejock::DockingPane, 3> Dock;
  codejock::DockingPane DockTaskPane;

  // --- Events ----------------------------------------------------------------------
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void StartupTimer_Timer();
  void ActionTimer_Timer();

  // --- The user in the grid (frmCategoriesChecks.cpp) ----------------------------
  // Mouse events of the grid: Button 1 left, 2 right; Shift 1 Shift, 2 Ctrl,
  // 4 Alt; x and y in the grid's client pixels. A left press on a check box
  // cycles the row, a right press in the rows shows the "Tools" menu; the
  // pointer over a check box or a colour shows its hover image.
  void CategoryEditor_MouseDown(int Button, int Shift, std::int32_t x, std::int32_t y);
  void CategoryEditor_MouseMove(int Button, int Shift, std::int32_t x, std::int32_t y);
  // A left release on a category's colour opens the colour picker over the
  // cell (Outlook 2007 and later).
  void CategoryEditor_MouseUp(int Button, int Shift, std::int32_t x, std::int32_t y);
  // The members the colour picker runs by name: "RefreshIcons" and
  // "RedrawLockedClientWindow".
  void CallByName(std::string_view sMethod) override;
  // Enter applies the rows, Tab goes to the filter box; Space cycles the
  // selected rows, Esc clears the filter, other keys find a row by the
  // first letters of its name.
  void CategoryEditor_KeyDown(int& KeyCode, int Shift);
  void CategoryEditor_KeyUp(int& KeyCode, int Shift);
  // Moves the row's check value once through its cycle: a row read as mixed
  // runs 11, 10, 12, 11, any other alternates between 10 and 12.
  void UpdateCheckBoxValue(const codejock::ReportRecordPtr& xRecord);
  // The typed text of the row search.
  const std::string& TypedText() const { return sLastValue_; }

  // --- Applying the rows to the selected items (frmCategoriesSave.cpp) -----------
  // Writes the rows' check values to every selected item: checked rows give
  // their category, mixed rows keep it where an item has it, unchecked rows
  // take it away; the category actions of the editor run on each item, one
  // undo step records the old categories. The option "ShiftReplace" (on by
  // default) makes a plain apply add (every record takes part) and an apply
  // with Shift held replace (only the rows shown take part); off, the other
  // way round.
  void SaveCategories();

  // --- The editor's commands, filter box and bars (frmCategoriesCommands.cpp) ------
  // The command bars' events: a command executed (by its id), a key down
  // while a control of the bar at the position (from 1) has the focus
  // (KeyCode 0 consumes it; Shift 1 Shift, 2 Ctrl, 4 Alt), a control's
  // notification (only the filter box's count), a control highlighted in a
  // menu, the customization dialog closed, a bar shown or hidden, and the
  // client rectangle the bars leave free (pixels of the form's client area).
  void CommandBars_Execute(std::int32_t lControlID);
  void CommandBars_CommandBarKeyDown(std::int32_t lBar, std::int32_t& KeyCode, std::int32_t Shift);
  void CommandBars_ControlNotify(std::int32_t lControlID, std::int32_t Code);
  void CommandBars_ControlSelected(std::int32_t lControlID);
  void CommandBars_CustomizationDone();
  void CommandBars_ToolBarVisibleChanged(std::int32_t lBar);
  void CommandBars_Resize(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
  // A left click near the top-left corner of the form's window, the pointer
  // put back afterwards: takes the keyboard focus out of a command-bar box.
  void HitMouseButton();
  // The item-list window Ctrl+Shift+Z from the filter box gives the focus to
  // (Outlook 2010 and later).
  platform::HWND hWndLastFocus() const { return mhWndLastFocus_; }

  // --- Sorting and editing the names in place (frmCategoriesEdit.cpp) ------------
  // A header click: a sort by another column than the names gets the names
  // as second key, the rows are repopulated and the focus goes to the first
  // row; the layout of the grid is saved in every case.
  void CategoryEditor_SortOrderChanged();
  // An edit of a name: refused on the colour image at the cell's left edge
  // (Outlook 2007 and later) and while the colour picker is open; else the
  // cell's editor gets the category list and the expand button, and the
  // edit-time key bindings are added.
  void CategoryEditor_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                  const codejock::ReportRecordItemPtr& Item, bool& Cancel);
  // The edit starts: the sort order is remembered and cleared, so that the
  // row stays in place while its name changes.
  void CategoryEditor_BeginEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                const codejock::ReportRecordItemPtr& Item);
  // A typed name is stored in the normal form of a category string (";"
  // read as ",", repeats and blanks dropped); nothing is refused.
  void CategoryEditor_ValueChanging(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                    const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue,
                                    bool& Cancel);
  // The edit ended with a new name (its colour image follows it) or without
  // one: the sort order is put back and the key bindings removed.
  void CategoryEditor_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                   const codejock::ReportRecordItemPtr& Item);
  void CategoryEditor_EditCanceled(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                   const codejock::ReportRecordItemPtr& Item);
  // The expand button of the edited name: Outlook's categories dialog for
  // the cell's text, whose answer replaces it.
  void CategoryEditor_InplaceButtonDown(const codejock::ReportInplaceButton& Button);
  // The sort order around a drag or an edit: ClearSortOrder remembers the
  // first sort column (9: none) and empties the order; RestoreSortOrder
  // appends the remembered column, when there is one, to the order.
  void ClearSortOrder();
  void RestoreSortOrder();
  // The item index of the remembered sort column (9: none).
  std::int32_t SortColumnItemIndex() const { return mlSortColumnItemIndex_; }
  // The edit-time key bindings: Delete runs 3001, Backspace 3002, Ctrl+Z
  // 3003 (added once; removing takes every binding of the three).
  void AddKeyBindings();
  void RemoveKeyBindings();
  // The edit-time commands: while a name is edited, 3001 deletes the
  // selection or the character after the caret, 3002 the selection or the
  // character before it, 3003 undoes the edit control's last change, all
  // in the edit control itself (no clipboard, no keystrokes sent); with no
  // edit open each only removes the bindings.
  void EditTimeCommand(std::int32_t lId);

  // --- Reordering the rows by dragging (frmCategoriesDrag.cpp) --------------------
  // A drag starts: the colour picker closes (Outlook 2007 and later), every
  // shown row is numbered in its Sort cell (1, 2, ... in display order) and
  // the sort order is remembered and cleared.
  void CategoryEditor_BeginDrag(std::vector<codejock::ReportRecordPtr>& Records);
  // Rows are dropped: each gets the key of the row before the drop point
  // plus its thousandths (in the dropped order), and the grid sorts by the
  // keys; a drop below the last row counts as a drop below that row.
  void CategoryEditor_DropRecordsEx(const codejock::ReportRecordPtr& TargetRecord,
                                    std::vector<codejock::ReportRecordPtr>& Records, bool Above);
  // The drag ended: the remembered sort column is the sort order again; the
  // rows stay as dropped until they are next repopulated.
  void CategoryEditor_DragDropCompleted(const std::vector<codejock::ReportRecordPtr>& Records, std::int32_t dropEffect);

protected:
  void Design() override;

private:
  // Notes the member run (a literal: the name is kept, not copied) and asks
  // for its failure on demand.
  void Note(const char* member);
  void CreateCommands();
  void LoadIcons();
  void InitializeCategoryEditor();
  // The docking of the form's window (frmCategoriesDock.cpp): the pane at
  // the first position whose stored layout has it open (Outlook 2003 and
  // 2007), or the task pane's host.
  void LoadDocks();
  void OpenCEPane();
  void ReattachPane(std::int32_t DockPosition);
  void WidenOutlookPane(std::int32_t DockPosition);
  void SaveDockLayout(std::int32_t DockPosition);
  void ConnectDockEvents();
  // The drag lock while a view's column widths are re-applied
  // (frmCategoriesNoDrag.cpp).
  void InitializeNoDragDialog();
  void EndNoDrag();
  // Unhooks the reading pane and lets the hook go (the load and the unload).
  void ReleaseNoDragHook();
  std::int32_t mlNoDragTimerCount_ = -1;
  std::shared_ptr<pellwin::PellwinWindowHook> mNoDragDialog_;
  std::shared_ptr<pellwin::PellwinWindowHook> mRetiredNoDragDialog_;
  platform::Connection mNoDragDialogPaint_;
  // The frame window of a floating editor pane (the parent of the parent of
  // the form's window).
  platform::HWND FloatingFrame() const;
  mDockData::DockDataCollection colDockData_;
  bool mbDocked_ = false;
  bool mbTaskPaneFloated_ = false;
  bool mbPaneDoubleClick_ = false;
  platform::POINT mpntDragStart_{};
  std::unique_ptr<WindowLock> mClientWindowLock_;
  // Rows.
  void AddItemCategories();
  void AddCategoriesCollection(const std::vector<std::string>* colCategories, std::int32_t lCheckState);
  void AddMenuCategories(std::int32_t lCheckValue);
  void AddCategory(const std::string& sCategory, std::int32_t& lCheckValue);
  // The names of the rows (mcolRowNames_): emptied for a new fill, and one
  // name added (false when it is there already).
  void ForgetRowNames();
  bool AddRowName(const std::string& sCategory);
  bool VerifyCheckedRows();
  // Reading.
  void ReadCategoriesNow(bool bLoadCategories, bool bForceRead, const std::string& sSource);
  void ReadItemCategories(bool& bLoadCategories, const std::string& sSource);
  void HandleReadCategoriesError(bool& bLoadCategories, bool bSaveError);
  void WriteCategories();
  void AddCategoryToList(const std::string& sCategory, std::int32_t lCheckValue);
  void AddCategoriesToList(const std::string& sCategories, bool bFirstRow);
  void AddItemCategoriesToList(const outlook::ItemPtr& oItem, bool bFirstRow);
  void ReadMasterCategories();
  // Outlook 2003: the master categories of the registry.
  void ReadRegMasterCategories();
  // Checks and the row search.
  void ResetTypedText();
  void FindRowByKey(int KeyCode);
  // Applying.
  std::int32_t CategoryEditorRowCount(bool bReplace);
  codejock::ReportRecordPtr CategoryEditorRow(bool bReplace, std::int32_t lIndex);
  // One item of the apply; run holds the rows' texts, read once per run.
  void SaveItemCategories(ItemWrap& oItemWrap, outlook::ItemPtr& oItem, const outlook::NameSpacePtr& olNameSpace,
                          EditorSaveRun& run, bool bReplace, bool bMarkAsRead, const std::string& sFolderName,
                          ErrorTally& tally, std::int32_t lItemNumber);
  void SaveRecentCECategorization(std::int32_t lCategoryEditorCount, bool bReplace);

  // The row search's typed text; the hover cell.
  std::string sLastKey_;
  std::string sLastValue_;
  std::int32_t lLastIndex_ = -1;
  std::optional<double> NowTime_;
  std::weak_ptr<codejock::ReportRecordItem> xHotItem_;

  std::weak_ptr<MainWindow> mExplWrap_;
  // The main window; the wrapper holds it, the form only refers to it.
  outlook::ExplorerPtr Explorer() const { return molExplorer_.lock(); }
  std::weak_ptr<outlook::Explorer> molExplorer_;
  office::TaskPaneContentPtr mqyTaskPane_;
  std::string msExplWrapKey_;
  platform::HWND mhWndExplorer_ = 0;
  platform::HWND mhWndFolderBar_ = 0;
  outlook::SelectionPtr molSelection_;

  bool mbLoaded_ = false;
  bool mbForceLoading_ = false;
  bool mbUnload_ = false;
  bool mbAddToOutlookCategories_ = false;
  bool mbResizeDockingHolder_ = false;
  bool mbHighlightCE_ = false;
  bool mbDragging_ = false;
  bool mbNoDrag_ = false;
  bool mbContainerCollapsed_ = false;
  bool mbClientWindowLocked_ = false;
  bool mbStartup_ = false;
  bool mbReloadView_ = false;
  bool mbSkipReload_ = false;
  bool mbSavingCategories_ = false;
  bool mbClosing_ = false;
  bool mbViewMasterCategories_ = true;
  bool mbViewReloadAfterSave_ = true;
  bool mbViewReloadAfterSelection_ = true;
  bool mbViewMenuCategories_ = false;
  bool mbLargeSelection_ = false;
  bool mbLoadingConstraints_ = false;
  std::int32_t mlSortColumnItemIndex_ = 9;
  std::int32_t mlCategoryDialogErrorCount_ = 0;
  bool mbCategoryDialogError_ = false;
  std::string msIdleText_;
  std::string msMasterCategories_;
  // Outlook's master categories as last read: the list the categories'
  // cache hands out is shared, not copied at every read.
  std::shared_ptr<const std::vector<std::string>> mcolMasterCategories_;
  codejock::ReportConstraintsPtr moCategoryConstraints_;
  codejock::ReportConstraintsPtr moCheckedConstraints_;
  // The dock position the pane was last attached at (Outlook 2003 and 2007).
  std::int32_t mlLastDockPosition_ = 1;
  std::int32_t mlClockCount_ = 0;

  // --- The item scan and the folder-table read (frmCategoriesScan.cpp) ------------
  // One read of the selection (ReadCategoriesNow serves the requests one at
  // a time through it).
  void ReadCategoriesOnce(bool bLoadCategories, bool bForceRead, const std::string& sSource);
  // Reads the category column of the current folder's table (Outlook 2007
  // and later): every item the folder lists counts, selected or not.
  void ReadTableCategories(bool& bLoadCategories);
  // The error number a failed scan ends with: ERR_CANCEL when the window or
  // either selection is gone; a cancel asks the wrapper to read again; any
  // other failure is kept for the log only.
  std::int32_t CheckReadCategoriesError(std::int32_t lNumber);
  void RestartReadCategoriesTimer();
  // Merges one item's categories; false when they could not be read (the
  // item is skipped).
  bool AddReadableItemCategories(const outlook::ItemPtr& oItem, bool bFirstRow);
  // Fails with ERR_CANCEL when the window's selection is no longer the one
  // the scan started on: another selection object, a SelectionChange since
  // (lSelectionGeneration), or another count.
  void CheckScanSelection(const outlook::SelectionPtr& olScanSelection, std::uint64_t lSelectionGeneration);
  // The machine clock's milliseconds, and the seconds elapsed since a
  // reading of it.
  std::uint64_t Ticks() const;
  double SecondsSince(std::uint64_t lStartTicks) const;
  // Counts the window's SelectionChange events from the load on (a change
  // of the window the form serves counts as one too).
  std::uint64_t mlSelectionGeneration_ = 0;

  // --- Which selection the rows stand for (frmCategoriesRead.cpp) ------------------
  // Follows the SelectionChange events of the form's main window.
  void WatchSelection();
  // Takes the window's selection for the next read, noting its generation.
  void TakeSelection(const outlook::SelectionPtr& olSelection);
  // The working list now holds the categories of the selection taken: the
  // rows stand for the window's selection while it has not changed since.
  void NoteListRead();
  // The rows were read from the window's current selection; an apply
  // writes only such rows.
  bool RowsReadFromSelection();
  // The window's selection now holds only items of the selection the rows
  // were read from (some left it, none came in): the rows are exact for
  // it, a mixed row leaving each item as it is.
  bool SelectionLeftItemsOnly(const outlook::SelectionPtr& olCurrent);
  // A row was checked, unchecked or renamed since the rows were built (or
  // last stood as read).
  bool RowsCarryChange();
  // Whether the read asked for by a selection change waits: the rows carry
  // a change not yet applied and items only left the selection they were
  // read from. The apply then writes them to the items left and reads; Esc
  // reads at once (ServeWaitingRead).
  bool SelectionReadWaits(const std::string& sSource);
  void ServeWaitingRead();
  platform::Connection mSelectionWatch_;
  // A selection change's read waits for the rows' change to be applied.
  bool mbReadWaiting_ = false;
  // The selection the working list was read from was a large one.
  bool mbReadLargeSelection_ = false;
  // The selection the working list was read from.
  outlook::SelectionPtr molReadSelection_;
  bool mbReadRefusedBehind_ = false;
  std::weak_ptr<outlook::Explorer> mWatchedExplorer_;
  std::uint64_t mlSelectionTaken_ = 0;
  std::optional<std::uint64_t> mlListGeneration_;
  // A read runs; a request meanwhile waits in mPendingRead_ and is served
  // when it ends.
  bool mbReadingCategories_ = false;
  struct PendingRead {
    bool bLoadCategories;
    bool bForceRead;
    std::string sSource;
  };
  std::optional<PendingRead> mPendingRead_;

  // The members noted, as the names the form's code gives (texts that live
  // as long as the program); their texts are made when asked for.
  std::vector<const char*> notes_;
  mutable std::vector<std::string> received_;
  mutable bool mbReceivedStale_ = false;
  std::uint64_t notedCount_ = 0;
  std::int32_t unloadCount_ = 0;

  // --- The editor's commands, filter box and bars (frmCategoriesCommands.cpp) ------
  void ConnectCommandBarEvents();
  // Repaints Outlook's locked client window when the pane is docked beside
  // the item list (Outlook 2003 and 2007).
  void RedrawDockedClientWindow();
  // Inverts the command's check mark, sets the flag to it and keeps it
  // under the key of the "Category Editor" settings; answers the new state.
  bool ToggleViewSetting(std::int32_t lControlID, bool& bFlag, const char* sKey);
  // The filter box's text becomes the grid's filter; the hint texts follow.
  void ApplyFilterBoxText(const std::string& sText);
  void SetFilterBoxHint(const std::string& sHint, bool bStatusPane);
  void ClearFilterBox();
  void SwitchFocus();
  void DisableAllCatActions();
  void CloseEditorPane();
  // The window that had the keyboard focus when Switch Focus last moved it
  // into the editor; the item-list window found for Ctrl+Shift+Z.
  platform::HWND mhWndSwitchFocus_ = 0;
  platform::HWND mhWndLastFocus_ = 0;

  // --- Outlook's category picker, reloads and the deferred actions
  // (frmCategoriesDeferred.cpp); the command states, colour icons and the
  // category choice list (frmCategoriesState.cpp) -------------------------------------
public:
  // Command 2044: Outlook's categories dialog; the names chosen categorize
  // the window's selection (Ctrl removes them, Shift replaces or adds as the
  // option ShiftReplace says), the pick becomes a recent categorization, the
  // colours (or the master list on Outlook 2003) are refreshed and this
  // editor is reloaded; the keyboard focus goes back where it was.
  void AssignPickerCategories();
  // A docking pane was resized with the left button down: its holders are
  // re-fitted 100 ms later.
  void DeferResizeDockingHolder();
  // The deferred requests the action timer has still to serve, and the
  // ticks the running highlight flash has counted.
  bool UnloadPending() const { return mbUnload_; }
  bool AddToOutlookCategoriesPending() const { return mbAddToOutlookCategories_; }
  bool HighlightPending() const { return mbHighlightCE_; }
  bool ResizeDockingHolderPending() const { return mbResizeDockingHolder_; }
  std::int32_t HighlightTicks() const { return lCount_; }

private:
  // ForceLoad with the pane already shown: the pane's caption lights up and
  // flashes from the next tick on.
  void HighlightShownPane();
  // The docking-pane control of the form's Tag (nullptr: none).
  codejock::DockingPane* TaggedDock();
  void ArmActionTimer(std::int32_t lInterval);
  // Arms the timer again while a request waits.
  void RearmActionTimer();
  void ServeDeferredAction();
  void ReloadCategoriesBody();
  // A reload asked for while a read ran, served once the read has ended.
  void ServeQueuedReload();
  bool mbReloadQueued_ = false;
  std::int32_t lCount_ = 0;

  // --- Reading through Outlook's Categories dialog (frmCategoriesDialog.cpp) ------
public:
  // The watchdog of a dialog read: the dialog is still open a second after
  // Outlook's command ran. Counts and stores the time-out (two switch the
  // road off at the next load), logs it and has the watcher close the
  // dialog.
  void ReadCategoriesTimer_Timer();

private:
  // The road of Outlook 2003 and 2007 for several items: Outlook's
  // Categories command runs on the selection while the watcher reads the
  // dialog (not for a large selection, which Outlook 2007 reads from the
  // folder table and Outlook 2003 not at all); then the master list and,
  // with bLoadCategories, the rows. A disabled command reads nothing.
  // bSaveError: whether the dialog took longer than 0.4 seconds.
  void ReadCategoriesDialog(bool& bLoadCategories, bool& bSaveError);
  // Adds the checked and mixed entries of a dialog read, in its order.
  void AddCollectionToList(const pellwin::CategoryStates& colCategories);
  // The watcher of the dialog read running now.
  std::shared_ptr<pellwin::DialogWatcher> moCategoriesDialog_;

  // --- Moving the pane between dock positions (Outlook 2003 and 2007):
  // the float that starts a drag, the caption menu and the form's resize
  // (frmCategoriesDockEvents.cpp), the virtual docks (frmCategoriesVDock.cpp)
  // and the drag itself (frmCategoriesDragPane.cpp) -----------------------------
public:
  // A pane action of the virtual dock of a position: a dock there (Docked,
  // Attached) moves the editor into the real host of that position and
  // takes every virtual dock down; Docking beside the client pane (a
  // splitter) is refused at positions 0 and 2.
  void VDockAction(std::int32_t DockPosition, std::int32_t Action, const codejock::PaneContainer& Container,
                   bool& Cancel);
  // Takes the virtual docks of all three positions down (their forms of an
  // action still running stay until it returns).
  void ShutDownVDocks();
  // The drag's polling tick and the focus tracking while the client window
  // is locked.
  void DragTimer_Timer();
  void MouseMoveTimer_Timer();
  // The caption's menu: the editor's Tools menu, nothing during a drag or
  // while drags are refused.
  void Dock_PanePopupMenu(std::int32_t Index, const codejock::PanePtr& Pane, std::int32_t x, std::int32_t y,
                          bool& Handled);
  void Form_Resize() override;
  // What the drag has reached, for the host and tests.
  bool PaneDocked() const { return mbDocked_; }
  bool PaneDoubleClick() const { return mbPaneDoubleClick_; }
  std::int32_t CurrentDockPosition() const { return mCurrentDockPosition_; }
  std::int32_t InitialDockPosition() const { return mInitialDockPosition_; }
  const std::shared_ptr<frmVDock>& VDock(std::int32_t DockPosition) const;
  codejock::DockingPane* VDockHost(std::int32_t DockPosition) const;

private:
  // The float action's part: the drag start (when nothing blocks it) and
  // the double-click test on the monotonic clock.
  void FloatAction(std::int32_t DockPosition);
  bool SwapPanes(const codejock::PanePtr& oFromPane, const codejock::PanePtr& oToPane, codejock::DockingPane& oToDock,
                 bool bInitialSwap);
  void FloatInitialDragPane();
  // The steps of one tick that end the drag, a click and both.
  void BeginPaneDrag();
  void EndPaneDrag();
  void EndPaneClick();
  void EndPaneCommon();
  void ArmDragTimer(std::int32_t lInterval);
  std::array<std::shared_ptr<frmVDock>, 3> mfrmVDock_;
  std::array<std::shared_ptr<frmVClient>, 3> mfrmVClient_;
  std::array<codejock::DockingPane*, 3> mxVDock_{};
  std::array<codejock::PanePtr, 3> mxVCEPane_;
  // Virtual docks taken down while one of their actions ran.
  std::vector<std::shared_ptr<frmVDock>> mRetiredVDocks_;
  std::vector<std::shared_ptr<frmVClient>> mRetiredVClients_;
  std::int32_t mlVDockActions_ = 0;
  std::int32_t mInitialDockPosition_ = 0;
  std::int32_t mCurrentDockPosition_ = 0;
  std::int32_t mHookedDockPosition_ = 0;
  std::int32_t mlMouseButtonStateCounter_ = 0;
  std::int32_t mlButtonDoubleClickCounter_ = 0;
  platform::HWND mhWndDragFrame_ = 0;
  platform::RECT mrectDragFrame_{};
  std::shared_ptr<pellwin::PellwinWindowHook> mFloatHook_;
  std::shared_ptr<pellwin::PellwinWindowHook> oDragHook_;
  bool bDragging_ = false;
  std::int32_t lSwapErrorCount_ = 0;
  std::int32_t lHoldOffCount_ = 0;
  std::int32_t SwapToDockPosition_ = 0;
  // The monotonic tick count of the last float action (none yet).
  std::optional<std::uint64_t> mlLastFloatTicks_;
};

}  // namespace qy
