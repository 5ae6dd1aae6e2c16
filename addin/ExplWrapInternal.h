// Helpers that the main-window wrapper's source files share: the handle
// text of the error records, the window-tree search by class and text, and
// the flags of the wrapper's blocking window messages.
#pragma once
#include <cstdint>
#include <string>

#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/win/Windows.h"

namespace qy::explwrap {

inline std::string HexHandle(platform::HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// The first window below hWndParent (depth-first) of the class, and with the
// text when one is given.
inline platform::HWND FindDescendant(platform::HWND hWndParent, const std::string& sClass, const std::string* sText) {
  platform::HWND found = 0;
  Win().EnumChildWindows(hWndParent, [&](platform::HWND hWnd) {
    if (!text::EqualsNoCase(Win().GetClassName(hWnd), sClass)) return true;
    if (sText && Win().GetWindowText(hWnd) != *sText) return true;
    found = hWnd;
    return false;
  });
  return found;
}

inline constexpr std::uint32_t kSendFlags = platform::SMTO_ABORTIFHUNG | platform::SMTO_BLOCK;

}  // namespace qy::explwrap
