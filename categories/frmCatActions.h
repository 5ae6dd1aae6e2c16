// frmCatActions: the Category Actions window, in which the user edits the
// category-action rules in one grid (Categories, Action, Value, Setting; a
// hidden fifth column carries the category choice list) and saves them to
// Actions.xml. It is shown modally by a host's timer (frmHidden, the Menu
// Builder) with the opener's window as owner, or loaded silently so that
// the Category Action Settings dialog can work on its rules.
//
// The form's units: frmCatActions.cpp (public members, load, close, save),
// frmCatActionsCommands.cpp (command bars, filter box, timers),
// frmCatActionsGrid.cpp (columns, choice lists, row commands, status text),
// frmCatActionsEdit.cpp (cell editing and the pickers behind it) and
// frmCatActionsKeys.cpp (the grid's keys, context menu and drag).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/WindowLock.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/win/Types.h"

namespace qy::frmCatActions {

// The commands of the window's command bars.
namespace cmd {
inline constexpr std::int32_t ID_TOOLBARS_MENUBAR = 1027;
inline constexpr std::int32_t ID_TOOLBARS_STANDARD = 1028;
inline constexpr std::int32_t ID_POPUP = 1032;
inline constexpr std::int32_t ID_HELP_HELP = 1034;
inline constexpr std::int32_t ID_FILTERBAR_FILTER = 2041;
inline constexpr std::int32_t ID_TOOLBARS_FILTERBAR = 2042;
inline constexpr std::int32_t ID_TOOLBARS = 2048;
inline constexpr std::int32_t ID_NEW_CATEGORY_ACTION = 2049;
inline constexpr std::int32_t ID_DELETE_CATEGORY_ACTIONS = 2051;
inline constexpr std::int32_t ID_DECREASE_PRIORITY = 2053;
inline constexpr std::int32_t ID_INCREASE_PRIORITY = 2054;
inline constexpr std::int32_t ID_EDIT_OPTIONS = 2065;
inline constexpr std::int32_t ID_FILTERBAR_CLEARFILTER = 2067;
inline constexpr std::int32_t ID_TOOLBARS_CUSTOMIZE = 35001;
inline constexpr std::int32_t ID_FILE_SAVE = 57603;
inline constexpr std::int32_t ID_APP_EXIT = 57665;
inline constexpr std::int32_t ID_VIEW_STATUS_BAR = 59393;
// The menus of the menu bar.
inline constexpr std::int32_t ID_MENU_FILE = 3101;
inline constexpr std::int32_t ID_MENU_EDIT = 3102;
inline constexpr std::int32_t ID_MENU_VIEW = 3103;
}  // namespace cmd

// The grid's item indexes.
inline constexpr std::int32_t kColCategories = 0;
inline constexpr std::int32_t kColAction = 1;
inline constexpr std::int32_t kColValue = 2;
inline constexpr std::int32_t kColSetting = 3;
inline constexpr std::int32_t kColConstraints = 4;

class Form : public forms::Form {
public:
  explicit Form(platform::Machine& machine);
  ~Form() override;

  // --- Public members ---------------------------------------------------------------
  // Marks the grid changed (or not) and enables the Save command to match.
  void Changes(bool bChanges);
  bool Changes() const { return mbChanges; }
  // The owner; notes whether it is the loaded Menu Builder's window.
  void hWndOwner(platform::HWND hWnd);
  platform::HWND hWndOwner() const { return mhWndOwner; }
  bool OwnerIsMenuBuilder() const { return mbMenuBuilder; }
  bool Loaded() const { return mbLoaded; }
  void SilentLoad(bool bSilent) { mbSilentLoad = bSilent; }
  bool SilentLoad() const { return mbSilentLoad; }
  void SetWindowLock();
  void ClearWindowLock();
  // Ends an open cell edit, writes the rules to Actions.xml, clears Changes.
  void SaveChanges();
  // Asks to save unsaved changes and unloads; false when the user cancels.
  bool CloseForm();
  // The status bar's idle text, the count of the rules.
  const std::string& IdleText() const { return msIdleText; }
  void UpdateIdleText();
  // The row operations (frmCatActionsGrid.cpp).
  void InsertNewCatActionRecord();
  bool MoveRecords(bool bUp);
  void GetFolderData(std::string& sFolderID, std::string& sFolderName);

  // --- Controls -------------------------------------------------------------------
  forms::PictureBox picCatActions{*this, "picCatActions"};
  codejock::ReportControl CatActions{*this, "CatActions", &picCatActions};
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert", &picCatActions};
  forms::Timer EditTimer{*this, "EditTimer"};
  forms::Timer ShowCatActOptTimer{*this, "ShowCatActOptTimer"};
  forms::Timer WindowLockTimer{*this, "WindowLockTimer"};
  codejock::CommandBars CommandBars;

  // --- Events (public so that the host and tests raise them as the controls do) ---
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override;
  void CommandBars_Execute(std::int32_t lControlID);
  void CommandBars_ControlNotify(std::int32_t lControlID, std::int32_t Code);
  void CommandBars_CommandBarKeyDown(std::int32_t lBar, std::int32_t& KeyCode, std::int32_t Shift);
  void CommandBars_ControlSelected(std::int32_t lControlID);
  void CommandBars_CustomizationDone();
  void CommandBars_ToolBarVisibleChanged(std::int32_t lBar);
  void CommandBars_Resize(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);
  void CatActions_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                              const codejock::ReportRecordItemPtr& Item, bool& Cancel);
  void CatActions_ValueChanging(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue,
                                bool& Cancel);
  void CatActions_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                               const codejock::ReportRecordItemPtr& Item);
  void CatActions_InplaceButtonDown(const codejock::ReportInplaceButton& Button);
  void CatActions_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel);
  void CatActions_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item);
  void CatActions_DragDropCompleted(const std::vector<codejock::ReportRecordPtr>& Records, std::int32_t dropEffect);
  void EditTimer_Timer();
  void ShowCatActOptTimer_Timer();
  void WindowLockTimer_Timer();

  // The category choice list kept with the hidden column.
  codejock::ReportConstraints& CategoryConstraints();
  std::int32_t mlEditRow = -1;
  std::int32_t mlEditColumn = -1;

protected:
  void Design() override;

private:
  void CreateCommands();
  void LoadIcons();
  void InitializeCatActions();
  void LoadCategoryConstraints(codejock::ReportConstraints& Constraints);
  std::string GetCategories(const std::string& sCurrentCategories);
  void MarkChanged();
  // The filter box's hints and the emptied filter (Clear Filter, Esc).
  void SetFilterHint(const std::string& sHint, bool bStatusPane);
  void ClearFilter();
  // Hides and shows the Filter Bar under a painting lock (the focus leaves
  // the box).
  void RefreshFilterBar();
  bool FilterBoxFocused() const;
  // The visible column of an item index (nullptr: none).
  codejock::ReportColumnPtr ColumnOf(std::int32_t lItemIndex);
  std::int32_t VisibleRowCount() const { return CatActions.RowCount(); }
  void EditCell(const codejock::ReportRowPtr& row, const codejock::ReportColumnPtr& column);
  // The adjacent visible column in display order (nullptr at the ends).
  codejock::ReportColumnPtr NeighbourColumn(const codejock::ReportColumnPtr& column, bool bNext);

  bool mbChanges = false;
  platform::HWND mhWndOwner = 0;
  bool mbMenuBuilder = false;
  bool mbLoaded = false;
  bool mbSilentLoad = false;
  bool mbLoadingConstraints = false;
  std::uint32_t miDragFormat = 0;
  std::string msIdleText;
  std::unique_ptr<WindowLock> mWindowLock;
};

// --- The window as the rest of the add-in reaches it -------------------------------
// The one instance (made, not loaded, on first use) and whether one exists.
Form& Instance();
bool Exists();
// Drops the instance (the add-in's end); a loaded window is unloaded first.
void Release();
// True from the end of the window's load to the start of its unload (reading
// it loads nothing).
bool Loaded();
void SetWindowLock();
void ClearWindowLock();
// Hides or shows the loaded window.
void Visible(bool bVisible);
// Shows the window modally, owned by the window hWndOwner names.
void Show();
void hWndOwner(platform::HWND hWnd);
void SilentLoad(bool bSilent);
void Changes(bool bChanges);
void SaveChanges();
// Loads the window without showing it / unloads it by code.
void Load();
void Unload();

}  // namespace qy::frmCatActions
