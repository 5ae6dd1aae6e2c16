// frmReport: the Menu Builder window, in which the user edits the user part
// of the menu document as a tree.
//
// Its life: Form_Load builds the window, restores its size, view, options,
// panes and themes and arms ShowTimer; the tick shows the window and loads
// the tree (a hidden load for the Auto Derazozade wizard loads the tree at
// once and never shows). Save writes the tree to the menus file and rebuilds
// every menu of the add-in from it (ReLoadMenus); closing asks to save
// (CloseReport) and Form_Unload stores the settings. The window's file
// handling is in frmReportFile.cpp, the rebuild in frmReportReload.cpp, the
// command icons in frmReportIcons.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "categories/MenuBuilderIds.h"
#include "categories/frmColorPicker.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/DockingPane.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/office/CommandBars.h"

namespace qy {

// The Menu Builder's commands this window knows (those that the categories
// folder's code uses, and the Clipboard pane's id, are in
// categories/MenuBuilderIds.h, included above).
inline constexpr std::int32_t ID_POPUP = 1032;
inline constexpr std::int32_t ID_FILE_JUMP_TO_MENU = 1040;
inline constexpr std::int32_t ID_FILE_NEW = 1041;
inline constexpr std::int32_t ID_FILE_OPEN = 1042;
inline constexpr std::int32_t ID_CLIPBOARD_INSERT_BEFORE = 1071;
inline constexpr std::int32_t ID_INSERT_CUSTOM_FILTER = 1075;
inline constexpr std::int32_t ID_ADD_CHILD_CUSTOM_FILTER = 1076;
inline constexpr std::int32_t ID_TOOLS_AUTO_DERAZOZADE = 1077;
inline constexpr std::int32_t ID_OPTIONS_FOLDER_ICON = 1078;
inline constexpr std::int32_t ID_CLIPBOARD_POPUP = 1081;
inline constexpr std::int32_t ID_CLIPBOARD_INCLUDE_CHILDREN = 1086;
inline constexpr std::int32_t ID_CLIPBOARD_EMPTY = 1089;
inline constexpr std::int32_t ID_FIELDS_POPUP = 1130;
inline constexpr std::int32_t ID_OPTIONS_HIGHLIGHT_ACTIVE_CAPTION = 1145;
inline constexpr std::int32_t ID_TOOLS_WARNING_MESSAGES = 1155;
inline constexpr std::int32_t ID_OPTIONS_GROUP_ICON = 1159;
inline constexpr std::int32_t ID_TOOLS_MB_CAPTION = 1185;
inline constexpr std::int32_t ID_TOOLS_COPY_ON_EXIT = 1213;
inline constexpr std::int32_t ID_CLIPBOARD_PASTE_AS_CHILD = 57637;
inline constexpr std::int32_t ID_APP_EXIT = 57665;
inline constexpr std::int32_t ID_VIEW_STATUS_BAR = 59393;
// The docking pane of the Editor.
inline constexpr std::int32_t kEditorPaneId = 1;

// Every command id of the window's command bars (menus, the toolbar
// "Standard", the three context menus and the key bindings); the ids of the
// theme and font entries are also the stored values of the theme settings.
namespace MenuBuilderCommand {
inline constexpr std::int32_t ID_OPTIONS = 1020;
inline constexpr std::int32_t ID_VIEW_REPORT_VIEW = 1024;
inline constexpr std::int32_t ID_VIEW_EXPLORER_VIEW = 1025;
inline constexpr std::int32_t ID_EDIT_ADD_SUBCATEGORY = 1029;
inline constexpr std::int32_t ID_EDIT_INSERT_CATEGORY = 1030;
inline constexpr std::int32_t ID_VIEW_CLIPBOARD = 1031;
inline constexpr std::int32_t ID_POPUP = 1032;
inline constexpr std::int32_t ID_EDIT_DELETE_SELECTION = 1033;
inline constexpr std::int32_t ID_HELP_HELP = 1034;
inline constexpr std::int32_t ID_EDIT_INSERT_CONTACT = 1035;
inline constexpr std::int32_t ID_EDIT_ADD_CHILD_CONTACT = 1037;
inline constexpr std::int32_t ID_VIEW_AUTOSORT = 1038;
inline constexpr std::int32_t ID_EDIT_EDIT_RECORD = 1039;
inline constexpr std::int32_t ID_FILE_JUMP_TO_MENU = 1040;
inline constexpr std::int32_t ID_FILE_NEW = 1041;
inline constexpr std::int32_t ID_FILE_OPEN = 1042;
inline constexpr std::int32_t ID_SAVE_AS_DESIGN = 1043;
inline constexpr std::int32_t ID_OPTIONS_COLUMN = 1045;
inline constexpr std::int32_t ID_OPTIONS_COMMANDBAR = 1046;
inline constexpr std::int32_t ID_OPTIONS_DOCKINGPANE = 1059;
inline constexpr std::int32_t ID_EDIT_PASTE_INSERT = 1071;
inline constexpr std::int32_t ID_SORT_COLUMN_POPUP = 1072;
inline constexpr std::int32_t ID_SORT_INDEX = 1073;
inline constexpr std::int32_t ID_CLEAR_SORT_INDEX = 1074;
inline constexpr std::int32_t ID_EDIT_INSERT_FILTER = 1075;
inline constexpr std::int32_t ID_EDIT_ADD_CHILD_FILTER = 1076;
inline constexpr std::int32_t ID_AUTODERAZOZADE = 1077;
inline constexpr std::int32_t ID_OPTIONS_FOLDER_ICON = 1078;
inline constexpr std::int32_t ID_CLIPBOARD_TOOLS = 1080;
inline constexpr std::int32_t ID_CLIPBOARD_POPUP = 1081;
inline constexpr std::int32_t ID_CLIPBOARD_PASTE_INCLUDE_CHILDREN = 1086;
inline constexpr std::int32_t ID_CLIPBOARD_CLEAR_CHECKBOXES = 1087;
inline constexpr std::int32_t ID_CLIPBOARD_DELETE_SELECTION = 1088;
inline constexpr std::int32_t ID_CLIPBOARD_EMPTY_CLIPBOARD = 1089;
inline constexpr std::int32_t ID_TOOLS = 1092;
inline constexpr std::int32_t ID_EDIT_INSERT_SEARCH = 1094;
inline constexpr std::int32_t ID_EDIT_ADD_CHILD_SEARCH = 1095;
inline constexpr std::int32_t ID_COMMANDBAR_RIBBON = 1101;
inline constexpr std::int32_t ID_OPTIONS_FONT = 1102;
inline constexpr std::int32_t ID_FONT_SIZE = 1103;
inline constexpr std::int32_t ID_OPTIONS_SCROLLBAR = 1120;
inline constexpr std::int32_t ID_FIELDS_CHOOSER = 1129;
inline constexpr std::int32_t ID_FIELDS_POPUP = 1130;
inline constexpr std::int32_t ID_FIELDS_COLUMNS = 1131;
inline constexpr std::int32_t ID_FIELDS_CAPTION = 1132;
inline constexpr std::int32_t ID_FIELDS_CRITERIA = 1133;
inline constexpr std::int32_t ID_FIELDS_TYPE = 1134;
inline constexpr std::int32_t ID_FIELDS_LEVEL = 1135;
inline constexpr std::int32_t ID_FIELDS_SORT = 1136;
inline constexpr std::int32_t ID_FIELDS_APPLY_ALL_VIEWS = 1137;
inline constexpr std::int32_t ID_VIEW = 1138;
inline constexpr std::int32_t ID_FIELDS_SORT_ASCENDING = 1140;
inline constexpr std::int32_t ID_FIELDS_SORT_DESCENDING = 1141;
inline constexpr std::int32_t ID_TOOLS_SORT_ASCENDING = 1142;
inline constexpr std::int32_t ID_TOOLS_SORT_DESCENDING = 1143;
inline constexpr std::int32_t ID_FIELDS_REMOVE_COLUMN = 1144;
inline constexpr std::int32_t ID_DOCKINGPANE_HIGHLIGHT = 1145;
inline constexpr std::int32_t ID_HELP_ABOUTQUILLORY = 1147;
inline constexpr std::int32_t ID_TOOLS_TO_MASTER_CATEGORIES = 1152;
inline constexpr std::int32_t ID_TOOLS_FROM_MASTER_CATEGORIES = 1153;
inline constexpr std::int32_t ID_TOOLS_ERASE_MASTER_CATEGORIES = 1154;
inline constexpr std::int32_t ID_TOOLS_WARNING_MESSAGES = 1155;
inline constexpr std::int32_t ID_TOOLS_WARN_COPY_TO = 1156;
inline constexpr std::int32_t ID_TOOLS_WARN_COPY_FROM = 1157;
inline constexpr std::int32_t ID_TOOLS_WARN_ERASE = 1158;
inline constexpr std::int32_t ID_OPTIONS_GROUP_ICON = 1159;
inline constexpr std::int32_t ID_EDIT_CATEGORY_ACTIONS = 1167;
inline constexpr std::int32_t ID_TOOLBARS = 1169;
inline constexpr std::int32_t ID_TOOLBARS_STANDARD = 1170;
inline constexpr std::int32_t ID_TOOLS_MB_CAPTION = 1185;
inline constexpr std::int32_t ID_TOOLS_ADD_RECENT_CATEGORIZATION = 1212;
inline constexpr std::int32_t ID_TOOLS_COPY_ON_EXIT = 1213;
inline constexpr std::int32_t ID_TOOLBARS_CUSTOMIZE = 35001;
inline constexpr std::int32_t ID_FILE_SAVE = 57603;
inline constexpr std::int32_t ID_FILE_SAVE_AS = 57604;
inline constexpr std::int32_t ID_EDIT_COPY = 57634;
inline constexpr std::int32_t ID_EDIT_CUT = 57635;
inline constexpr std::int32_t ID_EDIT_PASTE = 57637;
inline constexpr std::int32_t ID_APP_ABOUT = 57664;
inline constexpr std::int32_t ID_APP_EXIT = 57665;
inline constexpr std::int32_t ID_VIEW_STATUS_BAR = 59393;
// The toolbar "Standard" is the second bar of the set.
inline constexpr std::int32_t kStandardBar = 2;
}  // namespace MenuBuilderCommand

// The Menu Builder's process-wide state besides the globals: whether its
// window is loaded, closing, loading a menus file into its tree or sorting
// the tree; whether its document has unsaved changes; the grid last given
// the focus, the view shown and the sort column; whether the menu is to be
// re-opened at the marked entry once the window has closed, and the six
// theme choices (the command ids of the theme and font entries). Only the
// Menu Builder and the areas above it write it; the folders below read and
// mark it through their view of the Menu Builder. The toolbar popup the
// window was opened from and the entry the menu re-opens at are the globals
// goEditMenuRootPopup and gsExpandedNodeName (core/Process.h), which the
// toolbars set.
struct MenuBuilderState {
  bool gbReportLoaded = false;
  bool gbReportClosing = false;
  bool gbReportLoading = false;
  bool gbReportSorting = false;
  bool gbChanges = false;
  // 0 the tree, 1 the Editor, 2 the Clipboard.
  std::int32_t glHasFocus = 0;
  // 1 while the window shows its Item Editor View, else 0.
  std::int32_t glView = 0;
  // The item index of the column whose header was clicked last in one of
  // the three grids.
  std::int32_t glSortColumn = 0;
  bool gbExpandNode = false;
  // The progress of a long run is shown in the status bar instead of the
  // progress window.
  bool gbStatusProgressBar = false;
  // Code that expands a tree row itself sets gbSkipRowExpanded just before,
  // so that the tree's RowExpanded handler only clears it.
  bool gbSkipRowExpanded = false;
  // Theme and font choices: each holds the command id of the entry chosen
  // in its popup.
  std::int32_t glCommandBarTheme = 1149;
  std::int32_t glColumnTheme = 1148;
  std::int32_t glDockTheme = 1150;
  std::int32_t glScrollBarTheme = 1151;
  std::int32_t glFontName = 1110;
  std::int32_t glFontSize = 1111;
};
MenuBuilderState& MB();

class frmReport : public forms::Form, public hooks::MenuBuilderWindow, public ColorIconsOwner {
public:
  // The window's one instance, made on first use (not loaded).
  static frmReport& Instance();
  static bool Exists();

  explicit frmReport(platform::Machine& machine);

  // --- Public members -----------------------------------------------------------
  // The file whose menus ReLoadMenus rebuilds (the file the add-in's menus
  // were last built from and the file being loaded into the tree are kept
  // by mReport: CurrentComboBarMenusFileName, ReportLoadingFileName).
  std::string gsMenusReloadingFileName;

  // Saves the tree to the file it shows and rebuilds every menu. False when
  // the user declined at the ribbon's depth check (bVerifyMenuLevels).
  // Failures, the cancelled save-file window among them, pass on.
  bool SaveChanges(bool bVerifyMenuLevels) override;
  // The menus files that loaded cleanly while the window was open, newest
  // last; Get answers the newest one still on disk that is not the file
  // being loaded ("" for none).
  void LastGoodReportLoadFileName_Add(const std::string& sFileName);
  std::string LastGoodReportLoadFileName_Get();
  void LastGoodReportLoadFileName_Remove(const std::string& sFileName);
  // Outlook shuts down with the window open: the window's settings, its
  // panes' column layouts and the Field Chooser's place go into the
  // settings document, as the unload stores them, before the add-in writes
  // that document; the window itself is unloaded later. Nothing for a
  // window loaded unseen.
  void StoreSettingsAtShutdown();
  // Re-assigns the icons of the tree's rows and redraws the tree.
  void RefreshIcons() override;
  // Gives the input focus to the tree and notes that the tree has it
  // (glHasFocus 0).
  void ReportHasFocus() override;
  // Shows the Category Actions window modally 100 ms later.
  void ShowCatActions() override;
  // The focused entry's categories join the recent categorizations (command
  // 1212).
  void AddRecentCategorization();
  // Opens a fresh Field Chooser bound to the grid the focus and the view
  // name (command 1129).
  void ShowFieldChooser();
  // The file shown and edited in the tree.
  const std::string& MenusFileName() const { return msMenusFileName; }
  // The window must not be shown (a failed or a hidden load).
  bool KeepHidden() const { return mbKeepHidden; }

  // --- The Editor and Clipboard panes around the tree (builder/frmReportPanes.cpp) ---
  // A pane loaded before the window's own load finds the context menus it
  // shows (the row menus "Popup" 1032 and "ClipboardPopup" 1081, the header
  // menu "FieldsPopup" 1130): the command set is built when it is missing.
  void AddPaneCommands();
  // The tree's selection changed: one selected row reloads the Editor and
  // gives the focus back to the grid glHasFocus names.
  void Report_SelectionChanged();
  // A value typed or chosen in the tree passes the shared value check.
  void Report_ValueChanging(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                            const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue, bool& Cancel);
  // Shows or hides the column of a column command (1132 to 1136) in the
  // focused grid and turns the command's check mark.
  void ShowField(std::int32_t lActionID);
  // Copies the focused grid's column arrangement to the other two grids
  // through their saved layouts (command 1137).
  void ApplyColumnsToAllViews();
  // The docking panes: pane 1 shows frmEditor, pane 2 frmClipboard; the
  // Clipboard pane's float, close, collapse and unpin actions.
  void Dock_AttachPane(std::int32_t lPaneId);
  void Dock_Action(std::int32_t Action, std::int32_t lPaneId, bool& Cancel);
  // Keeps the Item column first in the tree.
  void Report_ColumnOrderChanged();

  // Whether an in-place edit is active in the tree grid.
  bool ReportEditing() const { return Report.EditedItem() != nullptr; }
  // The status bar's idle text: shown in its first pane now and whenever
  // the bar is idle again.
  const std::string& IdleText() const { return msIdleText_; }
  void IdleText(const std::string& sText) override;

  // --- What the grids' shared editing reaches of the window ---------------------
  forms::Form& Window() override { return *this; }
  codejock::ReportControl& TreeGrid() override { return Report; }
  forms::Control& TreeScrollBar() override { return ScrollBarVert; }
  codejock::CommandBarActionPtr SaveAction() override { return CommandBars.Action(ID_FILE_SAVE); }
  forms::StatusBar& Status() override { return StatusBar; }
  forms::Timer& ShowTick() override { return ShowTimer; }
  codejock::CommandBars& Commands() override { return CommandBars; }
  codejock::DockingPane& Panes() override { return DockingPaneManager; }

  // --- Controls and the Codejock objects --------------------------------------
  codejock::ReportControl Report{*this, "Report"};
  codejock::ReportControl ReportMask{*this, "ReportMask"};
  // The icon set of the tree's rows (the Outlook version's and screen's).
  forms::ImageManager ReportImages{*this, "ReportImages"};
  forms::PictureBox picOverlay{*this, "picOverlay"};
  forms::IconLabel iconOverlay{*this, "iconOverlay", &picOverlay};
  forms::Label lblOverlay{*this, "lblOverlay", &picOverlay};
  // The progress of a rebuild of the menus, shown while gbStatusProgressBar
  // is set (0 to 100).
  // The picture of the status bar's progress pane holds the bar.
  forms::PictureBox picProgress{*this, "picProgress"};
  forms::ProgressBar ProgressBar{*this, "ProgressBar", &picProgress};
  // The status bar (first pane: hints and the idle text) and the tree's
  // separate vertical scroll bar (Outlook 2013 and later).
  forms::StatusBar StatusBar{*this, "StatusBar"};
  codejock::ScrollBar ScrollBarVert{*this, "ScrollBarVert"};
  codejock::CommandBars CommandBars;
  codejock::DockingPane DockingPaneManager;
  // The opening tick (and the re-show after a save); the deferred in-place
  // edit; the deferred Category Actions window.
  forms::Timer ShowTimer{*this, "ShowTimer"};
  forms::Timer EditTimer{*this, "EditTimer"};
  forms::Timer CatActionTimer{*this, "CatActionTimer"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  // The bars lay themselves out in the new client area (CommandBars_Resize
  // then places the tree).
  void Form_Resize() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void CommandBars_Execute(std::int32_t lId);
  // A control of the bars was highlighted (a popup opens; 0: none): the
  // Columns popup shows the focused grid's columns, the Toolbars popup the
  // toolbar's visibility.
  void CommandBars_ControlSelected(std::int32_t lId);
  // The user ended the bars' customization: their layout is stored.
  void CommandBars_CustomizationDone();
  // The client area the bars leave free (pixels): the tree and its scroll
  // bar fill it.
  void CommandBars_Resize(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom);

  // --- Editing commands (builder/frmReportKeys.cpp) ------------------------------
  // Edit Menu Item (1039, Enter): starts the in-place edit of the focused
  // cell of the grid with the focus, or ends the edit in progress. Other
  // ids do nothing. Failures pass on.
  void ShortcutKeys(std::int32_t ControlID);
  // The Clipboard pane's commands: 1086 flips the paste option, 1033
  // deletes the selected Clipboard rows, 1089 empties the pane; then the
  // clipboard commands' enabled states are refreshed. Failures pass on.
  void ClipboardMenu(std::int32_t ControlID);
  // Sorts by the Sort index and then the column glSortColumn: the whole
  // tree while it has the focus, else the children of the entry the Editor
  // shows. Failures pass on.
  void SortReport(bool bSortAscending);
  void ShowTimer_Timer();
  void CatActionTimer_Timer();

  // --- The Editor and Clipboard panes' members ----------------------------------
  // (kept in their own block)

  // --- The tree's events (builder/frmReportGrid.cpp) ------------------------------
  // Connects the tree's events and the deferred edit's tick to the handlers
  // below (the window's constructor).
  void WireReport();
  // An in-place edit may start unless a deferred edit waits; the cell's
  // editor is set up and Ctrl+C, Ctrl+X and Ctrl+V leave the key bindings.
  void Report_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                          const codejock::ReportRecordItemPtr& Item, bool& Cancel);
  // A changed cell: the changes flag, the Item text, the criteria lists,
  // the Type warning and the icons; the edit keys are bound again.
  void Report_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                           const codejock::ReportRecordItemPtr& Item);
  void Report_EditCanceled(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                           const codejock::ReportRecordItemPtr& Item);
  // The dialog button of a cell: the dialog, then the cell's edit again 1 ms
  // later (not for a custom filter's criteria).
  void Report_InplaceButtonDown(const codejock::ReportInplaceButton& Button);
  void EditTimer_Timer();
  void Report_MouseDown(int Button, int Shift, double X, double Y);
  // A right click on a header opens the column menu; a left click on the
  // Type cell of a category row the colour picker (Outlook 2007 on).
  void Report_MouseUp(int Button, int Shift, double X, double Y);
  // Delete, Tab, Up, Down and ";" in list criteria (see the unit).
  void Report_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel);
  void Report_RowExpanded(const codejock::ReportRowPtr& Row);
  void Report_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item);
  void Report_BeginDrag(std::vector<codejock::ReportRecordPtr>& Records);
  void Report_DropRecordsEx(const codejock::ReportRecordPtr& TargetRecord,
                            std::vector<codejock::ReportRecordPtr>& Records, bool Above);
  // The progress bar fills the status bar's progress picture.
  void picProgress_Resize();
  // The deferred edit's cell (-1: none).
  std::int32_t EditRow() const { return mlEditRow; }
  std::int32_t EditColumn() const { return mlEditColumn; }

protected:
  void Design() override;

private:
  // The command set, its bars, popups, keys and events
  // (builder/frmReportCommands.cpp).
  void CreateCommands();
  void ToggleCommand(std::int32_t lId);
  void ToggleClipboard();
  void SaveAs();
  void EditorFollowUp(bool bReselect);
  void NewEntry(std::int32_t lId);
  void SwitchView(std::int32_t lView);
  void FlipIconOption(std::int32_t lId, std::int32_t lOtherId);
  void RemoveHeaderColumn();
  void CreateCategoryActions();
  void ShowHelp();
  void UpdateTreeScrollbar();
  void LoadWindow();
  void StoreSettings();
  void RestoreDockLayout();
  void ArmShowTimer(std::int32_t lInterval);
  void LoadIcons();
  // File handling (frmReportFile.cpp).
  bool CloseReport(const std::string& sAction, bool bCopyToClipboard);
  void RefreshReport();
  bool VerifyMenuLevels();
  // The focused entry's categories into the paste buffer before closing.
  bool AddMenuBuilderCategoriesToClipboard();
  void ShowFirst();
  void ChangesState(bool bChanges);
  // The add-in's menus go on with the file they were built from
  // (gsMenusFileName := CurrentComboBarMenusFileName, when known).
  void RestoreMenusFileName();
  // The rebuild of every menu after a save (frmReportReload.cpp).
  void ReLoadMenus();
  void StatusProgress(const std::string& sCaption);
  void HideStatusProgress(const std::string& sIdleText);

  std::int32_t mlEditRow = -1;
  std::int32_t mlEditColumn = -1;
  XmlDocPtr moLastFileNames;
  std::string msMenusFileName;
  bool mbKeepHidden = false;
  // The close box's close is under way (Form_QueryUnload).
  bool mbClosing = false;
  std::string msIdleText_;

  // --- Categories of the focused entry (frmReportFile.cpp) ----------------------
  // The prompt before a category command saves unsaved changes (shown
  // while sSettingKey is set and nothing else uses the prompt window);
  // false when the user cancelled it.
  bool PromptBeforeCategoriesSave(const std::string& sSettingKey, const std::string& sTitle,
                                  const std::string& sTarget);
  // The entry of the grid with the focus: the tree's focused row, or in the
  // Editor the tree's entry or its child at the Editor row; none for the
  // Clipboard.
  codejock::ReportRecordPtr FocusedEntryRecord();
  // Saves the menus file with the focused entry marked and puts the
  // categories a pick of that entry assigns into sCategories; true when
  // saved (or for the root row, which has none and saves nothing). A save
  // declined at the depth check gives false and leaves sCategories alone.
  bool CategoriesFromMenuBuilder(std::string& sCategories);
};

}  // namespace qy
