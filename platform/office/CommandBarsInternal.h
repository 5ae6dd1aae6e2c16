// What the files of the command bars (CommandBar*.cpp) share; not part of
// their interface.
#pragma once
#include <cstdint>

namespace qy::office::detail {

// A control's height when none was set, in pixels.
inline constexpr std::int32_t kControlHeight = 22;

}  // namespace qy::office::detail
