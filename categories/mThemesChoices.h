// The "Current Office Theme" choices of mThemes: the command ids of the
// entries of the Menu Builder's theme menus that follow the Office theme in
// force. The theme manager (settings_ui/mThemes.h) includes them; the
// Category Actions window takes them as the defaults of the Menu Builder's
// saved choices.
#pragma once
#include <cstdint>

namespace qy::mThemes {

// The "Current Office Theme" choices.
inline constexpr std::int32_t ID_COLUMN_CURRENT_OUTLOOK = 1148;
inline constexpr std::int32_t ID_COMMANDBAR_CURRENT_OUTLOOK = 1149;
inline constexpr std::int32_t ID_DOCKINGPANE_CURRENT_OUTLOOK = 1150;
inline constexpr std::int32_t ID_SCROLLBAR_CURRENT_OUTLOOK = 1151;

// The docking panes' style file of an Office theme code (the file in the
// themes folder), or none for the control's own look.
inline const char* OfficeDockFile(std::int32_t lOfficeTheme) {
  switch (lOfficeTheme) {
    case 1:
    case 11:
      return "qyBlueDock.dll";
    case 2:
      return "qySilverDock.dll";
    case 3:
      return "qyBlackDock.dll";
    case 4:
      return "qyAquaDock.dll";
    case 5:
      return "qyBlueDock2010.dll";
    case 6:
    case 15:
      return "qySilverDock2010.dll";
    case 7:
      return "qyBlackDock2010.dll";
    case 8:
    case 19:
      return "qyWhiteDock2013.dll";
    case 9:
      return "qyLightDock2013.dll";
    case 10:
      return "qyDarkDock2013.dll";
    default:
      return nullptr;
  }
}

}  // namespace qy::mThemes
