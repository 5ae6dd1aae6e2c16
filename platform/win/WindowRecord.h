// What Windows keeps about each window, and helpers shared by its source
// files. Internal to platform/win.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Windows.h"

namespace qy::platform {

struct Windows::Window {
  HWND hwnd = 0;
  std::string className;
  std::string text;
  HWND parent = 0;  // the desktop for a top-level window; 0 for the desktop itself
  HWND owner = 0;
  RECT rect;        // relative to the parent's client area (screen coordinates for top-level windows)
  RECT frame;       // non-client edges
  RECT normalRect;  // where the window goes back to when restored
  bool restoreToMaximized = false;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t classStyle = 0;
  int id = 0;
  std::uint32_t pid = 0;
  HFONT font = 0;
  std::shared_ptr<WNDPROC> proc;  // shared: a procedure that runs survives its replacement
  std::vector<HWND> children;     // z-order, top first
  bool hung = false;
  bool destroying = false;
  bool unicode = true;  // false: an ANSI window
  PaintRecord paint;
};

namespace win {

// Case-blind comparison of UTF-8 texts (simple case folding per code point).
bool EqualNoCase(std::string_view a, std::string_view b);

inline std::int32_t Width(const RECT& r) {
  return r.right - r.left;
}
inline std::int32_t Height(const RECT& r) {
  return r.bottom - r.top;
}
inline RECT Offset(const RECT& r, std::int32_t dx, std::int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
inline bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline LPARAM MakeLParam(std::int32_t low, std::int32_t high) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16 |
                             (static_cast<std::uint32_t>(low) & 0xFFFFu));
}

}  // namespace win
}  // namespace qy::platform
