// mGraphics: screen metrics and pictures of the add-in's windows.
#pragma once
#include <cstdint>

namespace qy::mGraphics {

// The screen's horizontal pixels per logical inch as a percentage of 96.
std::int32_t ScreenDPI();

}  // namespace qy::mGraphics
