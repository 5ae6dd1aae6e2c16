// The theme choices that follow the running Office ("Current Office
// Theme"): command ids of entries of the Menu Builder's theme menus, which
// the theme manager (mThemes, whose header includes this one) answers by
// glOfficeTheme. The Category Editor always asks for these.
#pragma once
#include <cstdint>

namespace qy::mThemes {

inline constexpr std::int32_t ID_COLUMN_CURRENT_OUTLOOK = 1148;
inline constexpr std::int32_t ID_COMMANDBAR_CURRENT_OUTLOOK = 1149;
inline constexpr std::int32_t ID_DOCKINGPANE_CURRENT_OUTLOOK = 1150;
inline constexpr std::int32_t ID_SCROLLBAR_CURRENT_OUTLOOK = 1151;

}  // namespace qy::mThemes
