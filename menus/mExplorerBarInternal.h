// What the units of mExplorerBar share among themselves.
#pragma once
#include <string>

namespace qy::mExplorerBar::detail {

// The break a long message carries where a line may end: CR LF on Windows
// XP and older, nothing on later Windows.
std::string MessageLineBreak();

}  // namespace qy::mExplorerBar::detail
