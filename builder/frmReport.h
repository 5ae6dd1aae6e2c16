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

#include "categories/MenuBuilderIds.h"
#include "categories/frmColorPicker.h"
#include "core/Process.h"
#include "editor/EditorHooks.h"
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

// The Menu Builder's process-wide state besides the globals: the root
// popup of the toolbar menu whose Menu Builder entry opened the window
// (none otherwise), whether it was opened from the Word e-mail editor's
// toolbar of Outlook 2003, whether the menu is to be re-opened at the
// marked entry once the window has closed, and the six theme choices (the
// command ids of the theme and font entries).
struct MenuBuilderState {
  office::CommandBarControlPtr goEditMenuRootPopup;
  bool gbJump = false;
  bool gbExpandNode = false;
  std::int32_t glCommandBarTheme = 1149;
  std::int32_t glColumnTheme = 1148;
  std::int32_t glDockTheme = 1150;
  std::int32_t glScrollBarTheme = 1151;
  std::int32_t glFontName = 1110;
  std::int32_t glFontSize = 1111;
};
MenuBuilderState& MB();

class frmReport : public forms::Form, public hooks::editor::MenuBuilderWindow, public ColorIconsOwner {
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
  bool SaveChanges(bool bVerifyMenuLevels);
  // The menus files that loaded cleanly while the window was open, newest
  // last; Get answers the newest one still on disk that is not the file
  // being loaded ("" for none).
  void LastGoodReportLoadFileName_Add(const std::string& sFileName);
  std::string LastGoodReportLoadFileName_Get();
  void LastGoodReportLoadFileName_Remove(const std::string& sFileName);
  // Re-assigns the icons of the tree's rows and redraws the tree.
  void RefreshIcons() override;
  // Gives the input focus to the tree and notes that the tree has it
  // (glHasFocus 0).
  void ReportHasFocus() override;
  // Shows the Category Actions window modally 100 ms later.
  void ShowCatActions();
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
  // Adds the commands of the panes' context menus that the window's command
  // set lacks (the row menus "Popup" 1032 and "ClipboardPopup" 1081, the
  // header menu "FieldsPopup" 1130 and their entries).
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
  bool ReportEditing() const { return false; }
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

  // --- Controls and the Codejock objects --------------------------------------
  codejock::ReportControl Report{*this, "Report"};
  codejock::ReportControl ReportMask{*this, "ReportMask"};
  forms::PictureBox picOverlay{*this, "picOverlay"};
  forms::IconLabel iconOverlay{*this, "iconOverlay", &picOverlay};
  forms::Label lblOverlay{*this, "lblOverlay", &picOverlay};
  // The progress of a rebuild of the menus, shown while gbStatusProgressBar
  // is set (0 to 100).
  forms::ProgressBar ProgressBar{*this, "ProgressBar"};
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
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void CommandBars_Execute(std::int32_t lId);
  void ShowTimer_Timer();
  void CatActionTimer_Timer();

  // --- The Editor and Clipboard panes' members ----------------------------------
  // (kept in their own block)

  // --- The theme and font menus (builder/frmReportThemes.cpp) -------------------
  // Adds the theme popups and their entries that the window's command set
  // lacks.
  void AddThemeCommands();

protected:
  void Design() override;

private:
  void CreateCommands();
  void ToggleCommand(std::int32_t lId);
  void ToggleClipboard();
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
  void StatusText(const std::string& sText);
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
};

}  // namespace qy
