// The Menu Builder's theme and font menus: the popups "Command Bar Theme",
// "Column Theme", "Docking Pane Theme", "Scroll Bar Theme" and "Fonts" (with
// its submenu "Font Size") and their entries. Picking an entry stores it as
// the choice of its group; the theme manager applies the choice and moves
// the check mark (mThemes.UpdateMBThemes).
#include <array>

#include "builder/frmReport.h"

namespace qy {
namespace {

struct ThemeEntry {
  std::int32_t id;
  const char* caption;
};

struct ThemePopup {
  std::int32_t id;
  const char* caption;
  std::vector<ThemeEntry> entries;
};

const std::array<ThemePopup, 6>& ThemePopups() {
  static const std::array<ThemePopup, 6> popups = {{
      {1046,
       "Command Bar Theme",
       {{1149, "Current Office Theme"},
        {1050, "Office 2000"},
        {1048, "Office XP"},
        {1051, "Office 2003"},
        {1054, "Office 2007 Blue"},
        {1114, "Office 2007 Silver"},
        {1115, "Office 2007 Black"},
        {1160, "Office 2007 Aqua"},
        {1172, "Office 2010 Blue"},
        {1173, "Office 2010 Silver"},
        {1174, "Office 2010 Black"},
        {1194, "Office 2013 White"},
        {1195, "Office 2013 Light Gray"},
        {1196, "Office 2013 Dark Gray"},
        {1052, "Windows XP"},
        {1053, "Whidbey"}}},
      {1045,
       "Column Theme",
       {{1148, "Current Office Theme"},
        {1055, "Shaded"},
        {1056, "Explorer"},
        {1057, "Flat"},
        {1058, "Office 2003"},
        {1079, "Office 2007 Blue"},
        {1116, "Office 2007 Silver"},
        {1117, "Office 2007 Black"},
        {1161, "Office 2007 Aqua"},
        {1175, "Office 2010 Blue"},
        {1176, "Office 2010 Silver"},
        {1177, "Office 2010 Black"},
        {1193, "Office 2013"}}},
      {1059,
       "Docking Pane Theme",
       {{1150, "Current Office Theme"},
        {1060, "Windows Default"},
        {1061, "Office 2000"},
        {1062, "Office 2003"},
        {1070, "Office 2007 Blue"},
        {1118, "Office 2007 Silver"},
        {1119, "Office 2007 Black"},
        {1162, "Office 2007 Aqua"},
        {1179, "Office 2010 Blue"},
        {1180, "Office 2010 Silver"},
        {1181, "Office 2010 Black"},
        {1197, "Office 2013 White"},
        {1198, "Office 2013 Light Gray"},
        {1199, "Office 2013 Dark Gray"},
        {1063, "Windows XP"},
        {1064, "Grippered"},
        {1065, "Visio"},
        {1066, "Whidbey"},
        {1067, "ShortcutBar 2003"},
        {1068, "Explorer"},
        {1069, "VisualStudio 2005"},
        {ID_OPTIONS_HIGHLIGHT_ACTIVE_CAPTION, "&Highlight Active Caption"}}},
      {1120,
       "Scroll Bar Theme",
       {{1151, "Current Office Theme"},
        {1128, "Windows Default"},
        {1121, "Standard"},
        {1122, "Flat"},
        {1123, "Ultra Flat"},
        {1124, "Office 2000"},
        {1125, "Office XP"},
        {1126, "Office 2003"},
        {1127, "Office 2007"},
        {1178, "Office 2010"},
        {1192, "Office 2013"}}},
      {1102, "Fonts", {{1110, "Current Office Font"}, {1105, "Windows Default Font"}, {1103, "Font Size"}}},
      {1103,
       "Font Size",
       {{1111, "Current Office Size"},
        {1112, "Windows Default Size"},
        {1106, "8 pt"},
        {1107, "10 pt"},
        {1108, "12 pt"},
        {1109, "14 pt"}}},
  }};
  return popups;
}

}  // namespace

void frmReport::AddThemeCommands() {
  for (const ThemePopup& popup : ThemePopups()) {
    if (!CommandBars.Action(popup.id)) CommandBars.AddAction(popup.id, popup.caption, "Themes");
    std::vector<std::int32_t> controls;
    for (const ThemeEntry& entry : popup.entries) {
      controls.push_back(entry.id);
      if (!CommandBars.Action(entry.id)) CommandBars.AddAction(entry.id, entry.caption, "Themes");
    }
    if (!CommandBars.HasPopup(popup.id)) CommandBars.SetPopup(popup.id, std::move(controls));
  }
  // "Ribbon" belongs to the command-bar group without being an entry of
  // its menu.
  if (!CommandBars.Action(1101)) CommandBars.AddAction(1101, "Ribbon", "Themes");
}

}  // namespace qy
