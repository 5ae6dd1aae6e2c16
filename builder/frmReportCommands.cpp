// The Menu Builder window's command set: every command with its texts, the
// menu bar with its popups, the toolbar "Standard", the three context menus
// and the key bindings; the dispatcher that carries out a chosen command;
// the check marks of the popups that refresh when they open; the stored
// layout after a customization; and the placement of the tree in the area
// the bars leave free.
#include <array>
#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmMBCaption.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "categories/frmCatActions.h"
#include "categories/frmDerazozade.h"
#include "categories/mCategories.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "editor/mEventsEdit.h"
#include "menus/CBar.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy {
namespace {

namespace cmd = MenuBuilderCommand;

constexpr const char* kSection = "Menu Builder";
constexpr const char* kExecuteSource = "frmReport.CommandBars_Execute";

struct CommandDesign {
  std::int32_t id;
  const char* caption;
  const char* tooltip;
  const char* description;
  const char* category;
};

// The window's 151 command definitions.
constexpr auto kCommands = std::to_array<CommandDesign>({
    {1020, "&Options", "Options", "", "Options"},
    {1024, "&Menu Editor View", "Menu Editor View", "Show the menu tree with its data columns", "View"},
    {1025, "&Item Editor View", "Item Editor View", "Show the menu tree with the Editor pane", "View"},
    {1029, "&Add Child Category Tag", "Add Child Category Tag",
     "Add a new Child Category Tag below the selected location", "Edit"},
    {1030, "&Insert Category Tag", "Insert Category Tag", "Insert a new Cagtegory Tag below the selected location",
     "Edit"},
    {1031, "Show &Clipboard", "Show Clipboard", "Show or hide the Clipboard pane", "View"},
    {1032, "Popup", "Popup", "", ""},
    {1033, "&Delete Row(s)", "Delete Row(s)", "Delete the selected rows", "Edit"},
    {1034, "Quillory &Help", "Quillory Help", "Open the help file", "Help"},
    {1035, "Insert Email Address", "Insert Email Address", "Insert a new Email Address below the selected location",
     "Edit"},
    {1037, "Add Child Email Address", "Add Child Email Address",
     "Add a new Child Email Address below the selected location", "Edit"},
    {1038, "&Enable Auto Sort", "Enable Auto Sort", "", "View"},
    {1039, "&Edit Menu Item", "Edit Menu Item", "Edit the selected menu item", "Edit"},
    {1040, "&Jump to Menu", "Jump to Menu", "Exits the Menu Builder and then jumps to the selected menu item", "File"},
    {1041, "&New", "New", "Create a new menu file", "File"},
    {1042, "&Open...", "Open", "Open another menu file", "File"},
    {1043, "Save &As...", "Save As", "", "File"},
    {1045, "Column Theme", "Column Theme", "", "Options"},
    {1046, "Command Bar Theme", "Command Bar Theme", "", "Options"},
    {1048, "Office XP", "Office XP", "", "CommandBar"},
    {1050, "Office 2000", "Office 2000", "", "CommandBar"},
    {1051, "Office 2003", "Office 2003", "", "CommandBar"},
    {1052, "Windows XP", "Windows XP", "", "CommandBar"},
    {1053, "Whidbey", "Whidbey", "", "CommandBar"},
    {1054, "Office 2007 Blue", "Office 2007 Blue", "", "CommandBar"},
    {1055, "Shaded", "Shaded", "", "Column"},
    {1056, "Explorer", "Explorer", "", "Column"},
    {1057, "Flat", "Flat", "", "Column"},
    {1058, "Office 2003", "Office 2003", "", "Column"},
    {1059, "Docking Pane Theme", "Docking Pane Theme", "", "Options"},
    {1060, "Windows Default", "Windows Default", "", "DockingPane"},
    {1061, "Office 2000", "Office 2000", "", "DockingPane"},
    {1062, "Office 2003", "Office 2003", "", "DockingPane"},
    {1063, "Windows XP", "Windows XP", "", "DockingPane"},
    {1064, "Grippered", "Grippered", "", "DockingPane"},
    {1065, "Visio", "Visio", "", "DockingPane"},
    {1066, "Whidbey", "Whidbey", "", "DockingPane"},
    {1067, "ShortcutBar 2003", "ShortcutBar 2003", "", "DockingPane"},
    {1068, "Explorer", "Explorer", "", "DockingPane"},
    {1069, "VisualStudio 2005", "VisualStudio 2005", "", "DockingPane"},
    {1070, "Office 2007 Blue", "Office 2007 Blue", "", "DockingPane"},
    {1071, "Insert &Before", "Insert Before", "Insert the checked Clipboard rows before the selected row", "Clipboard"},
    {1072, "SortColumnPopup", "SortColumnPopup", "", "SortColumnPopup"},
    {1073, "&Resequence Sort Index", "Resequence Sort Index",
     "Generate a new consecutive numbered sequence for the sort index", "Fields"},
    {1074, "Clear Sort &Index", "Clear Sort Index", "Reset every item in the sort index to '1'", "Fields"},
    {1075, "Insert Custom Filter", "Insert Custom Filter", "Insert a new Custom Filter below the selected location",
     "Edit"},
    {1076, "Add Child Custom Filter", "Add Child Custom Filter",
     "Add a new Child Custom Filter below the selected location", "Edit"},
    {1077, "Auto &Derazozade Wizard...", "Auto Derazozade Wizard",
     "Run a Wizard that automatically categorizes all items in a folder", "Tools"},
    {1078, "&Folder Icon", "Folder Icon", "Show a folder icon for menus", "View"},
    {1079, "Office 2007 Blue", "Office 2007 Blue", "", "Column"},
    {1080, "Clipboard &Tools", "Clipboard Tools", "", "Clipboard"},
    {1081, "ClipboardPopup", "ClipboardPopup", "", ""},
    {1086, "Include Children when Pasting", "Include Children when Pasting",
     "Paste the children of the Clipboard rows along with them", "Clipboard"},
    {1087, "Clear Checkboxes for All Clipboard Items", "Clear Checkboxes for All Clipboard Items", "",
     "ClipboardPopup"},
    {1088, "Delete Selection", "Delete Selection", "", "ClipboardPopup"},
    {1089, "Empty Clipboard", "Empty Clipboard", "Remove every row of the Clipboard pane", "Clipboard"},
    {1092, "&Tools", "Tools", "", "Menu Bar"},
    {1094, "Insert Custom Search", "Insert Custom Search", "Insert a new Custom Search below the selected location",
     "Edit"},
    {1095, "Add Child Custom Search", "Add Child Custom Search",
     "Add a new Child Custom Search below the selected location", "Edit"},
    {1101, "Ribbon", "Ribbon", "", "CommandBar"},
    {1102, "Fonts", "Fonts", "", "Options"},
    {1103, "Font Size", "Font Size", "", "Fonts"},
    {1104, "Office 2007", "Office 2007", "", "CommandBar"},
    {1105, "Windows Default Font", "Windows Default Font", "", "Fonts"},
    {1106, "8 pt", "8 pt", "", "Fonts"},
    {1107, "10 pt", "10 pt", "", "Fonts"},
    {1108, "12 pt", "12 pt", "", "Fonts"},
    {1109, "14 pt", "14 pt", "", "Fonts"},
    {1110, "Current Office Font", "Current Office Font", "", "Fonts"},
    {1111, "Current Office Size", "Current Office Size", "", "Fonts"},
    {1112, "Windows Default Size", "Windows Default Size", "", "Fonts"},
    {1114, "Office 2007 Silver", "Office 2007 Silver", "", "CommandBar"},
    {1115, "Office 2007 Black", "Office 2007 Black", "", "CommandBar"},
    {1116, "Office 2007 Silver", "Office 2007 Silver", "", "Column"},
    {1117, "Office 2007 Black", "Office 2007 Black", "", "Column"},
    {1118, "Office 2007 Silver", "Office 2007 Silver", "", "DockingPane"},
    {1119, "Office 2007 Black", "Office 2007 Black", "", "DockingPane"},
    {1120, "Scroll Bar Theme", "Scroll Bar Theme", "", "Options"},
    {1121, "Standard", "Standard", "", "ScrollBar"},
    {1122, "Flat", "Flat", "", "ScrollBar"},
    {1123, "Ultra Flat", "Ultra Flat", "", "ScrollBar"},
    {1124, "Office 2000", "Office 2000", "", "ScrollBar"},
    {1125, "Office XP", "Office XP", "", "ScrollBar"},
    {1126, "Office 2003", "Office 2003", "", "ScrollBar"},
    {1127, "Office 2007", "Office 2007", "", "ScrollBar"},
    {1128, "Windows Default", "Windows Default", "", "ScrollBar"},
    {1129, "Field &Chooser", "Field Chooser", "Choose the columns the grid shows", "Fields"},
    {1130, "FieldsPopup", "FieldsPopup", "", ""},
    {1131, "Col&umns", "Columns", "", "Fields"},
    {1132, "&Caption", "Caption", "Show or hide the Caption column", "Fields"},
    {1133, "Cr&iteria", "Criteria", "Show or hide the Criteria column", "Fields"},
    {1134, "&Type", "Type", "Show or hide the Type column", "Fields"},
    {1135, "&Level", "Level", "Show or hide the Level column", "Fields"},
    {1136, "S&ort", "Sort", "Show or hide the Sort column", "Fields"},
    {1137, "Apply to All &Views", "Apply to All Views", "Give the other grids this grid's columns", "Fields"},
    {1138, "&View", "View", "", "Menu Bar"},
    {1140, "Sort &Ascending", "Sort Ascending", "Sort the items by this column in ascending order", "Fields"},
    {1141, "Sort &Descending", "Sort Descending", "Sort the items by this column in descending order", "Fields"},
    {1142, "Sort All &Ascending", "Sort All Ascending", "Sort all menu items in ascending order", "Tools"},
    {1143, "Sort All &Descending", "Sort All Descending", "Sort all menu items in descending order", "Tools"},
    {1144, "&Remove This Column", "Remove This Column", "Hide this column", "Fields"},
    {1145, "&Highlight Active Caption", "Highlight Active Caption", "Highlight the caption of the active pane",
     "DockingPane"},
    {1147, "&About Quillory", "About Quillory", "", "Help"},
    {1148, "Current Office Theme", "Current Office Theme", "", "Column"},
    {1149, "Current Office Theme", "Current Office Theme", "", "CommandBar"},
    {1150, "Current Office Theme", "Current Office Theme", "", "DockingPane"},
    {1151, "Current Office Theme", "Current Office Theme", "", "ScrollBar"},
    {1152, "Copy to Outlook Categories", "Copy to Outlook Categories",
     "Append the menu's categories to Outlook's master category list", "Tools"},
    {1153, "Copy from Outlook Categories", "Copy from Outlook Categories",
     "Replace the Clipboard with Outlook's master categories", "Tools"},
    {1154, "Erase Outlook Categories List", "Erase Outlook Categories List",
     "Remove the master categories the menu file does not hold", "Tools"},
    {1155, "Warning Messages", "Warning Messages", "", "Tools"},
    {1156, "Warn Before Copy To", "Warn Before Copy To", "", "Tools"},
    {1157, "Warn Before Copy From", "Warn Before Copy From", "", "Tools"},
    {1158, "Warn Before Erase", "Warn Before Erase", "", "Tools"},
    {1159, "&Group Icon", "Group Icon", "Show a group icon for menus", "View"},
    {1160, "Office 2007 Aqua", "Office 2007 Aqua", "", "CommandBar"},
    {1161, "Office 2007 Aqua", "Office 2007 Aqua", "", "Column"},
    {1162, "Office 2007 Aqua", "Office 2007 Aqua", "", "DockingPane"},
    {1167, "Create Category Actions...", "Create Category Actions",
     "Create Category Actions for the categories of the menu", "Tools"},
    {1169, "Toolbars", "Toolbars", "", "Toolbars"},
    {1170, "&Standard", "Standard", "Show or hide the Standard toolbar", "Toolbars"},
    {1172, "Office 2010 Blue", "Office 2010 Blue", "", "CommandBar"},
    {1173, "Office 2010 Silver", "Office 2010 Silver", "", "CommandBar"},
    {1174, "Office 2010 Black", "Office 2010 Black", "", "CommandBar"},
    {1175, "Office 2010 Blue", "Office 2010 Blue", "", "Column"},
    {1176, "Office 2010 Silver", "Office 2010 Silver", "", "Column"},
    {1177, "Office 2010 Black", "Office 2010 Black", "", "Column"},
    {1178, "Office 2010", "Office 2010", "", "ScrollBar"},
    {1179, "Office 2010 Blue", "Office 2010 Blue", "", "DockingPane"},
    {1180, "Office 2010 Silver", "Office 2010 Silver", "", "DockingPane"},
    {1181, "Office 2010 Black", "Office 2010 Black", "", "DockingPane"},
    {1185, "&Edit Menu Builder Caption...", "Edit Menu Builder Caption", "Edit the caption of the Menu Builder entries",
     "Tools"},
    {1192, "Office 2013", "Office 2013", "", "ScrollBar"},
    {1193, "Office 2013", "Office 2013", "", "Column"},
    {1194, "Office 2013 White", "Office 2013 White", "", "CommandBar"},
    {1195, "Office 2013 Light Gray", "Office 2013 Light Gray", "", "CommandBar"},
    {1196, "Office 2013 Dark Gray", "Office 2013 Dark Gray", "", "CommandBar"},
    {1197, "Office 2013 White", "Office 2013 White", "", "DockingPane"},
    {1198, "Office 2013 Light Gray", "Office 2013 Light Gray", "", "DockingPane"},
    {1199, "Office 2013 Dark Gray", "Office 2013 Dark Gray", "", "DockingPane"},
    {1212, "Add to Recent Categorizations", "Add to Recent Categorizations",
     "Add the categories of the selected item to the recent categorizations", "Tools"},
    {1213, "Add to Paste and Exit", "Add to Paste and Exit",
     "Exit the Menu Builder with the categories of the selected item ready to paste", "Tools"},
    {35001, "&Customize...", "Customize", "Customize the toolbars", "Toolbars"},
    {57603, "&Save", "Save Menu File", "Save the menu file", "File"},
    {57604, "Save &As...", "Save As", "Save the menu under a new file name", "File"},
    {57634, "&Copy Row(s)", "Copy Row(s)", "Copy the selected rows to the Clipboard", "Edit"},
    {57635, "Cu&t Row(s)", "Cut Row(s)", "Move the selected rows to the Clipboard", "Edit"},
    {57637, "&Paste as Child", "Paste as Child", "Paste the checked Clipboard rows as children of the selected row",
     "Clipboard"},
    {57664, "&About Quillory", "About Quillory", "Show the about box", "Help"},
    {57665, "E&xit", "Exit", "Close the Menu Builder", "File"},
    {59393, "&Status Bar", "Status Bar", "Show or hide the status bar", "View"},
});

// The popups of the menu bar that carry no command of their own ("&File",
// "&Edit", "&Help"): the bars know them by these ids only.
constexpr std::int32_t kFileMenu = 1;
constexpr std::int32_t kEditMenu = 2;
constexpr std::int32_t kHelpMenu = 3;

// The key bindings: modifiers (FSHIFT 4, FCONTROL 8), key, command, and the
// shortcut text the menus show beside the command.
constexpr std::int32_t FSHIFT = 4;
constexpr std::int32_t FCONTROL = 8;
struct KeyDesign {
  std::int32_t flags;
  std::int32_t key;
  std::int32_t command;
  const char* text;
};
constexpr auto kKeys = std::to_array<KeyDesign>({
    {FCONTROL, 'C', cmd::ID_EDIT_COPY, "Ctrl+C"},
    {FCONTROL, 'X', cmd::ID_EDIT_CUT, "Ctrl+X"},
    {FCONTROL, 'V', cmd::ID_EDIT_PASTE_INSERT, "Ctrl+V"},
    {FCONTROL, platform::VK_SPACE, cmd::ID_EDIT_PASTE, "Ctrl+Space"},
    {FSHIFT, platform::VK_SPACE, cmd::ID_CLIPBOARD_PASTE_INCLUDE_CHILDREN, "Shift+Space"},
    {0, platform::VK_RETURN, cmd::ID_EDIT_EDIT_RECORD, "Enter"},
    {FCONTROL, platform::VK_RETURN, cmd::ID_EDIT_INSERT_CATEGORY, "Ctrl+Enter"},
    {FCONTROL | FSHIFT, platform::VK_RETURN, cmd::ID_EDIT_ADD_SUBCATEGORY, "Ctrl+Shift+Enter"},
    {FCONTROL, platform::VK_DELETE, cmd::ID_EDIT_DELETE_SELECTION, "Ctrl+Del"},
    {FSHIFT, platform::VK_DELETE, cmd::ID_CLIPBOARD_EMPTY_CLIPBOARD, "Shift+Del"},
    {FCONTROL, 'S', cmd::ID_FILE_SAVE, "Ctrl+S"},
    {FCONTROL, 'J', cmd::ID_FILE_JUMP_TO_MENU, "Ctrl+J"},
    {FCONTROL, 'E', cmd::ID_TOOLS_COPY_ON_EXIT, "Ctrl+E"},
    {FCONTROL, 'R', cmd::ID_TOOLS_ADD_RECENT_CATEGORIZATION, "Ctrl+R"},
    {FCONTROL, 'A', cmd::ID_EDIT_CATEGORY_ACTIONS, "Ctrl+A"},
    {FCONTROL, 'M', cmd::ID_VIEW_REPORT_VIEW, "Ctrl+M"},
    {FCONTROL, 'I', cmd::ID_VIEW_EXPLORER_VIEW, "Ctrl+I"},
    {FCONTROL, 'B', cmd::ID_VIEW_CLIPBOARD, "Ctrl+B"},
    {FCONTROL, 'F', cmd::ID_OPTIONS_FOLDER_ICON, "Ctrl+F"},
    {FCONTROL, 'G', cmd::ID_OPTIONS_GROUP_ICON, "Ctrl+G"},
});

// The popups and what they hold, in order.
// In the designed lists kSep stands before a control that begins a group
// (a separator line before it).
constexpr std::int32_t kSep = 0;
struct PopupDesign {
  std::int32_t id;
  std::vector<std::int32_t> controls;
};
std::vector<PopupDesign> Popups() {
  return {
      {kFileMenu, {1041, 1042, 57603, 57604, 1040, kSep, 1213, 57665}},
      {kEditMenu, {57635, 57634, 1071, 57637, 1086, kSep, 1039, kSep, 1030, 1029, kSep,
                   1035,  1037,  kSep, 1075,  1076, kSep, 1094, 1095, kSep, 1033}},
      {cmd::ID_VIEW, {1024, 1025, kSep, 1031, kSep, 1078, 1159, kSep, 1131, 1129,
                      kSep, 1046, 1045, 1059, 1120, 1102, kSep, 1169, kSep, 59393}},
      {cmd::ID_FIELDS_COLUMNS, {1132, 1133, 1134, 1135, 1136, kSep, 1137}},
      {cmd::ID_OPTIONS_COMMANDBAR,
       {1149, kSep, 1050, 1048, 1051, 1054, 1114, 1115, 1160, 1172, 1173, 1174, 1194, 1195, 1196, 1052, 1053}},
      {cmd::ID_OPTIONS_COLUMN, {1148, kSep, 1055, 1056, 1057, 1058, 1079, 1116, 1117, 1161, 1175, 1176, 1177, 1193}},
      {cmd::ID_OPTIONS_DOCKINGPANE, {1150, kSep, 1060, 1061, 1062, 1070, 1118, 1119, 1162, 1179, 1180, 1181,
                                     1197, 1198, 1199, 1063, 1064, 1065, 1066, 1067, 1068, 1069, kSep, 1145}},
      {cmd::ID_OPTIONS_SCROLLBAR, {1151, kSep, 1128, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1178, 1192}},
      {cmd::ID_OPTIONS_FONT, {1110, kSep, 1105, 1103}},
      {cmd::ID_FONT_SIZE, {1111, kSep, 1112, 1106, 1107, 1108, 1109}},
      {cmd::ID_TOOLBARS, {1170, kSep, 35001}},
      {cmd::ID_TOOLS, {1142, 1143, kSep, 1185, kSep, 1077, 1167, kSep, 1212, kSep, 1152, 1153, 1154, 1155, kSep, 1089}},
      {cmd::ID_TOOLS_WARNING_MESSAGES, {1156, 1157, 1158}},
      {kHelpMenu, {1034, 57664}},
      {cmd::ID_POPUP, {57634, 57635, 57637, 1071, 1086, kSep, 1039, 1212, 1213, 1040, kSep,
                       1030,  1029,  kSep,  1035, 1037, kSep, 1075, 1076, kSep, 1033}},
      {cmd::ID_FIELDS_POPUP, {1140, 1141, kSep, 1073, 1074, kSep, 1131, 1144, 1129}},
      {cmd::ID_CLIPBOARD_POPUP, {1086, kSep, 1033, 1089}},
  };
}

// The controls of a designed list, without the separators.
std::vector<std::int32_t> DesignedControls(const std::vector<std::int32_t>& design) {
  std::vector<std::int32_t> controls;
  for (const std::int32_t lId : design)
    if (lId != kSep) controls.push_back(lId);
  return controls;
}

// The groups of a designed list: each control after a separator begins one.
void DesignGroups(codejock::CommandBar& bar, const std::vector<std::int32_t>& design) {
  bar.BeginGroups.clear();
  for (std::size_t i = 1; i < design.size(); ++i)
    if (design[i - 1] == kSep && design[i] != kSep) bar.BeginGroup(design[i], true);
  bar.DesignedBeginGroups = bar.BeginGroups;
}

// The theme and font entries: the popup each belongs to and the global
// that keeps the choice.
struct ThemeGroup {
  std::int32_t popup;
  std::int32_t MenuBuilderState::*global;
};
constexpr std::array<ThemeGroup, 6> kThemeGroups = {{
    {cmd::ID_OPTIONS_COMMANDBAR, &MenuBuilderState::glCommandBarTheme},
    {cmd::ID_OPTIONS_COLUMN, &MenuBuilderState::glColumnTheme},
    {cmd::ID_OPTIONS_DOCKINGPANE, &MenuBuilderState::glDockTheme},
    {cmd::ID_OPTIONS_SCROLLBAR, &MenuBuilderState::glScrollBarTheme},
    {cmd::ID_OPTIONS_FONT, &MenuBuilderState::glFontName},
    {cmd::ID_FONT_SIZE, &MenuBuilderState::glFontSize},
}};

// The theme group of an entry (nullptr: not a theme or font entry). The
// docking-pane popup's Highlight Active Caption is an option, not a choice;
// 1101 "Ribbon" is a command-bar theme that no stored menu shows.
const ThemeGroup* ThemeGroupOf(std::int32_t lId) {
  if (lId == cmd::ID_COMMANDBAR_RIBBON) return &kThemeGroups[0];
  if (lId == cmd::ID_DOCKINGPANE_HIGHLIGHT) return nullptr;
  const std::vector<PopupDesign> popups = Popups();
  for (const ThemeGroup& group : kThemeGroups)
    for (const PopupDesign& popup : popups)
      if (popup.id == group.popup)
        for (const std::int32_t lEntry : popup.controls)
          if (lEntry == lId && lEntry != cmd::ID_FONT_SIZE) return &group;
  return nullptr;
}

// The Type of a new entry of a command (0: not a new-entry command) and
// whether it becomes a child.
struct NewEntryDesign {
  std::int32_t id;
  std::int32_t lMenuType;  // 0: the search type of SearchEngineType
  bool bChild;
};
constexpr std::array<NewEntryDesign, 8> kNewEntries = {{
    {cmd::ID_EDIT_INSERT_CATEGORY, 1, false},
    {cmd::ID_EDIT_ADD_SUBCATEGORY, 1, true},
    {cmd::ID_EDIT_INSERT_CONTACT, 2, false},
    {cmd::ID_EDIT_ADD_CHILD_CONTACT, 2, true},
    {cmd::ID_EDIT_INSERT_FILTER, 3, false},
    {cmd::ID_EDIT_ADD_CHILD_FILTER, 3, true},
    {cmd::ID_EDIT_INSERT_SEARCH, 0, false},
    {cmd::ID_EDIT_ADD_CHILD_SEARCH, 0, true},
}};

// The search type of the search engine in use: 5 for 8, 6 for 16, else 4.
std::int32_t SearchMenuType(std::int32_t lSearchEngineType) {
  switch (lSearchEngineType) {
    case 8:
      return 5;
    case 16:
      return 6;
    default:
      return 4;
  }
}

// The grid glHasFocus names (nullptr: none, or its pane is not there).
codejock::ReportControl* FocusedGrid(frmReport& form) {
  switch (MB().glHasFocus) {
    case 0:
      return &form.Report;
    case 1:
      return frmEditor::Loaded() ? &frmEditor::Instance().Editor : nullptr;
    case 2:
      return frmClipboard::Exists() && frmClipboard::Instance().IsLoaded() ? &frmClipboard::Instance().Clipboard
                                                                           : nullptr;
    default:
      return nullptr;
  }
}

// The grid whose columns the Columns popup shows: the tree in the Menu
// Editor View, the Editor when the tree has the focus in the Item Editor
// View or the Editor has it, the Clipboard when it has it.
codejock::ReportControl* ColumnsPopupGrid(frmReport& form) {
  if (MB().glHasFocus == 0 && MB().glView == 0) return &form.Report;
  if ((MB().glHasFocus == 0 && MB().glView == 1) || MB().glHasFocus == 1)
    return frmEditor::Loaded() ? &frmEditor::Instance().Editor : nullptr;
  if (MB().glHasFocus == 2)
    return frmClipboard::Exists() && frmClipboard::Instance().IsLoaded() ? &frmClipboard::Instance().Clipboard
                                                                         : nullptr;
  return nullptr;
}

}  // namespace

// --- The command set -----------------------------------------------------------

void frmReport::CreateCommands() {
  CommandBars.DeleteAllActions();
  CommandBars.DeleteAll();
  for (const CommandDesign& c : kCommands) {
    const codejock::CommandBarActionPtr action = CommandBars.AddAction(c.id, c.caption, c.category);
    action->TooltipText(c.tooltip);
    action->DescriptionText(c.description);
  }
  for (const PopupDesign& popup : Popups()) {
    CommandBars.SetPopup(popup.id, DesignedControls(popup.controls));
    DesignGroups(*CommandBars.PopupBar(popup.id), popup.controls);
  }
  CommandBars.SetPopupCaption(kFileMenu, "&File");
  CommandBars.SetPopupCaption(kEditMenu, "&Edit");
  CommandBars.SetPopupCaption(kHelpMenu, "&Help");
  CommandBars.AddBar("Menu Bar", {kFileMenu, kEditMenu, cmd::ID_VIEW, cmd::ID_TOOLS, kHelpMenu, cmd::ID_POPUP,
                                  cmd::ID_FIELDS_POPUP, cmd::ID_CLIPBOARD_POPUP});
  const std::vector<std::int32_t> standard = {1041, 1042, 57603, 1213, 1040, kSep, 57635, 57634, 1071, 1033, kSep, 1030,
                                              1029, kSep, 1035,  1037, kSep, 1075, 1076,  kSep,  1094, 1095, kSep, 1167,
                                              kSep, 1024, 1025,  kSep, 1031, kSep, 1142,  1143,  kSep, 1034};
  DesignGroups(CommandBars.AddBar("Standard", DesignedControls(standard)), standard);
  // Paste on the toolbar is a split button: its drop-down offers the
  // three paste commands.
  CommandBars.SetSplitPopup(cmd::kStandardBar, cmd::ID_EDIT_PASTE_INSERT,
                            {cmd::ID_EDIT_PASTE_INSERT, cmd::ID_EDIT_PASTE, cmd::ID_CLIPBOARD_PASTE_INCLUDE_CHILDREN});
  CommandBars.Action(cmd::ID_TOOLBARS_STANDARD)->Checked(true);
  std::vector<codejock::KeyBinding>& bindings = CommandBars.KeyBindings();
  bindings.clear();
  for (const KeyDesign& k : kKeys) {
    bindings.push_back({k.flags, k.key, k.command});
    CommandBars.Action(k.command)->ShortcutText(k.text);
  }
  CommandBars.Execute = [this](std::int32_t lId) { CommandBars_Execute(lId); };
  CommandBars.ControlSelected = [this](std::int32_t lId) { CommandBars_ControlSelected(lId); };
  CommandBars.CustomizationDone = [this] { CommandBars_CustomizationDone(); };
  CommandBars.Resize = [this](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    CommandBars_Resize(l, t, r, b);
  };
}

// --- The dispatcher --------------------------------------------------------------

void frmReport::CommandBars_Execute(std::int32_t lId) {
  const codejock::CommandBarActionPtr control = CommandBars.Action(lId);
  TopLevel({"frmReport.CommandBars_Execute(Control)",
            [&] { return Values{Variant::Object("CommandBarControl", control != nullptr)}; },
            "Control.Caption,Control.DescriptionText,Control.ID",
            [&] {
              return control ? Values{control->Caption(), control->DescriptionText(), lId}
                             : Values{std::string(), std::string(), lId};
            }},
           [&] {
             Globals& g = G();
             MenuBuilderState& mb = MB();
             if (const ThemeGroup* group = ThemeGroupOf(lId)) {
               mb.*(group->global) = lId;
               hooks::SettingsUi().UpdateMBThemes(kExecuteSource, group->popup);
               return;
             }
             switch (lId) {
               // File
               case cmd::ID_FILE_NEW:
                 g.gsActionNode = "Node";
                 CloseReport("Save New File", false);
                 break;
               case cmd::ID_FILE_OPEN:
                 g.gsActionNode = "Node";
                 CloseReport("Open New File", false);
                 break;
               case cmd::ID_FILE_SAVE:
                 Report.Populate();
                 if (frmEditor::Loaded()) frmEditor::Instance().Editor.Populate();
                 SaveChanges(true);
                 break;
               case cmd::ID_FILE_SAVE_AS:
                 SaveAs();
                 break;
               case cmd::ID_FILE_JUMP_TO_MENU:
                 mb.gbExpandNode = true;
                 if (const codejock::ReportRowPtr row = Report.FocusedRow(); row && row->Record())
                   row->Record()->Tag(mReport::kExpandNodeTag);
                 CloseReport("Unload", false);
                 break;
               case cmd::ID_TOOLS_COPY_ON_EXIT:
                 CloseReport("Unload", true);
                 break;
               case cmd::ID_APP_EXIT:
                 CloseReport("Unload", false);
                 break;
               // Edit
               case cmd::ID_EDIT_CUT:
                 if (MB().glHasFocus < 0 || MB().glHasFocus > 2) break;
                 mClipboard::CopyToClipboard(true);
                 mClipboard::DeleteSelection();
                 EditorFollowUp(true);
                 UpdateTreeScrollbar();
                 break;
               case cmd::ID_EDIT_COPY:
                 mClipboard::CopyToClipboard(true);
                 break;
               case cmd::ID_EDIT_PASTE_INSERT:
               case cmd::ID_EDIT_PASTE:
                 mClipboard::PasteFromClipboard(lId == cmd::ID_EDIT_PASTE_INSERT);
                 UpdateTreeScrollbar();
                 break;
               case cmd::ID_CLIPBOARD_PASTE_INCLUDE_CHILDREN:
               case cmd::ID_CLIPBOARD_EMPTY_CLIPBOARD:
                 ClipboardMenu(lId);
                 break;
               case cmd::ID_EDIT_EDIT_RECORD:
                 ShortcutKeys(lId);
                 break;
               case cmd::ID_EDIT_DELETE_SELECTION:
                 if (MB().glHasFocus == 2) {
                   ClipboardMenu(lId);
                 } else if (MB().glHasFocus == 0 || MB().glHasFocus == 1) {
                   mClipboard::DeleteSelection();
                   EditorFollowUp(false);
                   UpdateTreeScrollbar();
                 }
                 break;
               case cmd::ID_EDIT_INSERT_CATEGORY:
               case cmd::ID_EDIT_ADD_SUBCATEGORY:
               case cmd::ID_EDIT_INSERT_CONTACT:
               case cmd::ID_EDIT_ADD_CHILD_CONTACT:
               case cmd::ID_EDIT_INSERT_FILTER:
               case cmd::ID_EDIT_ADD_CHILD_FILTER:
               case cmd::ID_EDIT_INSERT_SEARCH:
               case cmd::ID_EDIT_ADD_CHILD_SEARCH:
                 NewEntry(lId);
                 break;
               // View
               case cmd::ID_VIEW_REPORT_VIEW:
                 SwitchView(0);
                 break;
               case cmd::ID_VIEW_EXPLORER_VIEW:
                 SwitchView(1);
                 break;
               case cmd::ID_VIEW_CLIPBOARD:
                 ToggleClipboard();
                 break;
               case cmd::ID_OPTIONS_FOLDER_ICON:
                 FlipIconOption(cmd::ID_OPTIONS_FOLDER_ICON, cmd::ID_OPTIONS_GROUP_ICON);
                 break;
               case cmd::ID_OPTIONS_GROUP_ICON:
                 FlipIconOption(cmd::ID_OPTIONS_GROUP_ICON, cmd::ID_OPTIONS_FOLDER_ICON);
                 break;
               case cmd::ID_FIELDS_CHOOSER:
                 ShowFieldChooser();
                 break;
               case cmd::ID_FIELDS_CAPTION:
               case cmd::ID_FIELDS_CRITERIA:
               case cmd::ID_FIELDS_TYPE:
               case cmd::ID_FIELDS_LEVEL:
               case cmd::ID_FIELDS_SORT:
                 ShowField(lId);
                 break;
               case cmd::ID_FIELDS_APPLY_ALL_VIEWS:
                 ApplyColumnsToAllViews();
                 break;
               case cmd::ID_TOOLBARS_STANDARD: {
                 ToggleCommand(lId);
                 CommandBars.ShowBar(cmd::kStandardBar, CommandBars.Action(lId)->Checked());
                 break;
               }
               case cmd::ID_VIEW_STATUS_BAR: {
                 const bool bVisible = !CommandBars.GetStatusBar().Visible();
                 CommandBars.GetStatusBar().Visible(bVisible);
                 StatusBar.Visible(bVisible);
                 CommandBars.Action(lId)->Checked(bVisible);
                 CommandBars.RecalcLayout();
                 break;
               }
               // Sorting and columns
               case cmd::ID_FIELDS_SORT_ASCENDING:
               case cmd::ID_FIELDS_SORT_DESCENDING:
                 SortReport(lId == cmd::ID_FIELDS_SORT_ASCENDING);
                 break;
               case cmd::ID_TOOLS_SORT_ASCENDING:
               case cmd::ID_TOOLS_SORT_DESCENDING:
                 MB().glSortColumn = mReport::kColItem;
                 ReportHasFocus();
                 SortReport(lId == cmd::ID_TOOLS_SORT_ASCENDING);
                 break;
               case cmd::ID_SORT_INDEX:
               case cmd::ID_CLEAR_SORT_INDEX:
                 mEditor::SortIndex(lId == cmd::ID_CLEAR_SORT_INDEX);
                 break;
               case cmd::ID_FIELDS_REMOVE_COLUMN:
                 RemoveHeaderColumn();
                 break;
               case cmd::ID_DOCKINGPANE_HIGHLIGHT:
                 ToggleCommand(lId);
                 hooks::SettingsUi().UpdateMBThemes(kExecuteSource, cmd::ID_OPTIONS_DOCKINGPANE);
                 break;
               // Tools
               case cmd::ID_TOOLS_MB_CAPTION:
                 frmMBCaption::Instance().Show(forms::vbModal);
                 CommandBars.Action(ID_FILE_SAVE)->Enabled(MB().gbChanges);
                 break;
               case cmd::ID_AUTODERAZOZADE:
                 frmDerazozade::ShowWizard(hWnd());
                 break;
               case cmd::ID_EDIT_CATEGORY_ACTIONS:
                 CreateCategoryActions();
                 break;
               case cmd::ID_TOOLS_ADD_RECENT_CATEGORIZATION:
                 AddRecentCategorization();
                 break;
               case cmd::ID_TOOLS_TO_MASTER_CATEGORIES:
               case cmd::ID_TOOLS_FROM_MASTER_CATEGORIES:
               case cmd::ID_TOOLS_ERASE_MASTER_CATEGORIES:
                 mCategories::OLMasterCategoriesCommands(lId);
                 break;
               case cmd::ID_TOOLS_WARN_COPY_TO:
               case cmd::ID_TOOLS_WARN_COPY_FROM:
               case cmd::ID_TOOLS_WARN_ERASE:
                 ToggleCommand(lId);
                 break;
               // Help
               case cmd::ID_HELP_HELP:
                 ShowHelp();
                 break;
               case cmd::ID_APP_ABOUT:
                 hooks::SettingsUi().ShowAbout();
                 break;
               default:
                 break;
             }
           });
}

// --- The commands' steps -------------------------------------------------------------

void frmReport::ToggleCommand(std::int32_t lId) {
  const codejock::CommandBarActionPtr action = CommandBars.Action(lId);
  action->Checked(!action->Checked());
}

void frmReport::UpdateTreeScrollbar() {
  mEvents::UpdateScrollbar(Report, ScrollBarVert);
}

// Save As: the tree as it is now, unsaved edits included, is written under
// the name chosen in the file window; the window then edits that file. With
// unsaved changes the add-in's menus keep their file (and Save stays
// enabled, so that the next Save rebuilds them from the chosen one);
// without, the chosen file becomes the menus' file too. A file that cannot
// be written fails the command and no name changes.
void frmReport::SaveAs() {
  Globals& g = G();
  const std::string sMenusFileName = g.gsMenusFileName;
  const mShared::WindowObject objOwner = mShared::WindowObject::OfForm(*this, "frmReport");
  const std::int32_t lResult = mTools::DialogBox("Save File As", 64, "", objOwner);
  if (lResult == -1) {
    g.gsMenusFileName = sMenusFileName;
    HuntERR31::Check(false, ERR_CANCEL, "Canceled by User");
  }
  const std::string sChosen = g.gsMenusFileName;
  g.gsMenusFileName = sMenusFileName;
  mReport::SaveReportAs(sChosen);
  g.gsMenusFileName = sChosen;
  CBar::SetStatusFileNamePane();
  msMenusFileName = sChosen;
  if (MB().gbChanges) {
    g.gsMenusFileName = mReport::CurrentComboBarMenusFileName();
  } else {
    g.gsMenusFileName = sChosen;
    mReport::CurrentComboBarMenusFileName(sChosen);
  }
}

// After Cut and Delete in the Editor pane: the focused row (set again after
// a Cut) is edited in place in the first visible column, when its Caption
// may be edited.
void frmReport::EditorFollowUp(bool bReselect) {
  if (MB().glHasFocus != 1 || !frmEditor::Loaded()) return;
  codejock::ReportControl& editor = frmEditor::Instance().Editor;
  const codejock::ReportRowPtr row = editor.FocusedRow();
  if (!row || row->GroupRow()) return;
  if (bReselect) editor.FocusedRow(row);
  const codejock::ReportRecordPtr& record = row->Record();
  if (!record->Item(mReport::kColCaption)->Editable()) return;
  mPanes::OpenCellEdit(editor, row, mReport::FirstVisibleColumn(editor.Columns()));
}

// A new entry of the command's type in the grid with the focus.
void frmReport::NewEntry(std::int32_t lId) {
  const Globals& g = G();
  const NewEntryDesign* design = nullptr;
  for (const NewEntryDesign& d : kNewEntries)
    if (d.id == lId) design = &d;
  if (!design) return;
  const std::int32_t lMenuType = design->lMenuType != 0 ? design->lMenuType : SearchMenuType(g.gSearchEngineType);
  bool bAddChild = design->bChild;
  switch (MB().glHasFocus) {
    case 0:
      if (bAddChild)
        mReport::AddNewReportChild(lMenuType);
      else
        mReport::InsertNewReportRecord(lMenuType);
      break;
    case 1:
      mEditor::AddNewEditorRecord(lMenuType, bAddChild);
      break;
    case 2:
      if (bAddChild)
        mClipboard::AddNewClipboardChild(lMenuType);
      else
        mClipboard::InsertNewClipboardRecord(lMenuType);
      break;
    default:
      break;
  }
}

// Menu Editor View (0) or Item Editor View (1): the layouts of the view
// left are stored, the view applied and the focus handed to the tree as
// from the Editor. Choosing the view shown does nothing.
void frmReport::SwitchView(std::int32_t lView) {
  if (MB().glView == lView) return;
  if (lView == 0) {
    if (MB().glView != 1) return;
    mSettings::SaveReportLayout(Report, kSection, 1);
    if (frmEditor::Loaded()) mSettings::SaveReportLayout(frmEditor::Instance().Editor, kSection, -1);
  } else {
    if (MB().glView != 0) return;
    mSettings::SaveReportLayout(Report, kSection, 0);
  }
  MB().glView = lView;
  mReport::SetView();
  MB().glHasFocus = 1;
  ReportHasFocus();
}

// Folder Icon and Group Icon: at most one of the two is ticked.
void frmReport::FlipIconOption(std::int32_t lId, std::int32_t lOtherId) {
  CommandBars.Action(lOtherId)->Checked(false);
  ToggleCommand(lId);
  RefreshIcons();
  if (frmClipboard::Exists() && frmClipboard::Instance().IsLoaded()) frmClipboard::Instance().RefreshIcons();
}

// Remove This Column: the column of the header last right-clicked is
// hidden in the grid with the focus.
void frmReport::RemoveHeaderColumn() {
  codejock::ReportControl* grid = FocusedGrid(*this);
  if (!grid) return;
  const codejock::ReportColumnPtr column = grid->Columns().Find(MB().glSortColumn);
  if (!column) return;
  column->Visible(false);
  grid->Populate();
}

void frmReport::ToggleClipboard() {
  const codejock::PanePtr pane = DockingPaneManager.FindPane(kClipboardPaneId);
  if (!pane) return;
  if (pane->Hidden()) {
    DockingPaneManager.ShowPane(kClipboardPaneId);
    CommandBars.Action(cmd::ID_VIEW_CLIPBOARD)->Checked(true);
    if (pane->Floating() && frmClipboard::Exists()) {
      platform::Windows& win = machine().windows();
      const platform::HWND hFrame = win.GetParent(win.GetParent(frmClipboard::Instance().hWnd()));
      if (hFrame) mShared::CenterWindowToSelf(hFrame, -1, 532);
    }
    return;
  }
  pane->Close();
  if (MB().glHasFocus == 2)
    ReportHasFocus();
  else
    mClipboard::FocusActiveReport();
  CommandBars.Action(cmd::ID_VIEW_CLIPBOARD)->Checked(false);
}

// Create Category Actions: the category actions window takes the Menu
// Builder's looks (not its docking theme) and opens over it 100 ms later.
void frmReport::CreateCategoryActions() {
  const MenuBuilderState& mb = MB();
  mSettings::SaveXMLSetting(kSection, "ThemeCommandBar", mb.glCommandBarTheme);
  mSettings::SaveXMLSetting(kSection, "ThemeColumn", mb.glColumnTheme);
  mSettings::SaveXMLSetting(kSection, "ThemeScrollBar", mb.glScrollBarTheme);
  mSettings::SaveXMLSetting(kSection, "ThemeFontName", mb.glFontName);
  mSettings::SaveXMLSetting(kSection, "ThemeFontSize", mb.glFontSize);
  frmCatActions::hWndOwner(hWnd());
  ShowCatActions();
}

void frmReport::ShowHelp() {
  const std::string sHelp = (G().gsAppFolder / "Quillory.chm").string() + "::/html\\Menu Designer Overview.htm";
  HuntERR31::Check(mShared::ShellEx(hWnd(), "hh.exe", sHelp, "", "open", 1, false), ERR_SAVE_ONLY,
                   "Error opening Help file");
}

// --- The bars' other events --------------------------------------------------------

void frmReport::CommandBars_ControlSelected(std::int32_t lId) {
  if (lId == 0 || !CommandBars.Action(lId)) return;
  TopLevel({"frmReport.CommandBars_ControlSelected(Control)",
            [&] { return Values{Variant::Object("CommandBarControl", true)}; }},
           [&] {
             if (lId == cmd::ID_FIELDS_COLUMNS) {
               if (codejock::ReportControl* grid = ColumnsPopupGrid(*this))
                 CBar::UpdateColumnsCheckedStatus(grid->Columns(), CommandBars);
             } else if (lId == cmd::ID_TOOLBARS) {
               CommandBars.Action(cmd::ID_TOOLBARS_STANDARD)->Checked(CommandBars.Bar(cmd::kStandardBar).Visible);
             }
           });
}

void frmReport::CommandBars_CustomizationDone() {
  TopLevel({"frmReport.CommandBars_CustomizationDone"},
           [&] { mSettings::SaveCommandBarLayout(CommandBars, kSection); });
}

void frmReport::Form_Resize() {
  IgnoreErrors([&] {
    platform::Windows& win = machine().windows();
    CommandBars.RecalcLayout(static_cast<std::int32_t>(ScaleWidth() / win.TwipsPerPixelX()),
                             static_cast<std::int32_t>(ScaleHeight() / win.TwipsPerPixelY()));
  });
}

// The tree and its scroll bar fill the free rectangle: the scroll bar its
// strip at the right, the tree the rest (one pixel taller, so that its
// bottom border hides under the status bar). Each step that fails is
// skipped.
void frmReport::CommandBars_Resize(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  platform::Windows& win = machine().windows();
  const double dTwipsX = win.TwipsPerPixelX();
  const double dTwipsY = win.TwipsPerPixelY();
  const double dLeft = Left * dTwipsX;
  const double dTop = Top * dTwipsY;
  const double dWidth = (Right - Left) * dTwipsX;
  const double dHeight = (Bottom - Top) * dTwipsY;
  double dBarWidth = 255;
  IgnoreErrors([&] {
    dBarWidth = static_cast<std::int32_t>(255 / dTwipsX) * dTwipsX;
    ScrollBarVert.Width(dBarWidth);
  });
  IgnoreErrors([&] {
    if (G().glOutlookVersion > 14) ScrollBarVert.Visible(false);
  });
  IgnoreErrors([&] { ScrollBarVert.Move(dLeft + dWidth - dBarWidth, dTop, dBarWidth, dHeight); });
  const double dGridWidth = dWidth - dBarWidth < 0 ? 0 : dWidth - dBarWidth;
  IgnoreErrors([&] { Report.Move(dLeft, dTop, dGridWidth, dHeight + dTwipsY); });
  IgnoreErrors([&] { ReportMask.Move(dLeft, dTop, dGridWidth, dHeight + dTwipsY); });
  IgnoreErrors([&] {
    if (Report.Visible()) {
      Report.Visible(false);
      Report.Visible(true);
    }
    if (ReportMask.Visible()) {
      ReportMask.Visible(false);
      ReportMask.Visible(true);
    }
  });
  IgnoreErrors([&] { UpdateTreeScrollbar(); });
}

}  // namespace qy
