// mTools: tools shared by the add-in's windows and start-up code.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/win/Types.h"

namespace qy::mTools {

// Writes the add-in's resource DataName (names compare without regard to
// case) into FileName as a new binary file, unless FileName already exists.
// In text mode every 16-bit NUL code unit of the (UTF-16) content is left out.
void LoadDataIntoFile(const std::string& DataName, const std::filesystem::path& FileName, bool bTextFile);

// The text-mode filter of LoadDataIntoFile: the bytes without their 16-bit
// NUL code units (pairs of zero bytes at even offsets); an odd last byte stays.
std::string WithoutNulCodeUnits(std::string_view bytes);

// The face name and point size of the font that window hWnd uses (asked
// with WM_GETFONT, 1000 ms at most). False when they could not be read: a
// window that does not answer or uses the system font ends silently, any
// other failure is logged (sSource names the caller in the record).
bool GetWindowFont(platform::HWND hWnd, std::string& sFontName, float& sngFontSize, const std::string& sSource);

}  // namespace qy::mTools
