// Basic value types of the emulated Windows user interface: handles (32-bit
// numbers, as on a 32-bit system), message parameters, rectangles and points.
#pragma once
#include <cstdint>

namespace qy::platform {

using HWND = std::uint32_t;
using HMONITOR = std::uint32_t;
using HFONT = std::uint32_t;
using HDC = std::uint32_t;
using HANDLE = std::uint32_t;
using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;
using LRESULT = std::int64_t;

struct RECT {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

}  // namespace qy::platform
