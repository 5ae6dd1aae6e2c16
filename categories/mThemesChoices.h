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

}  // namespace qy::mThemes
