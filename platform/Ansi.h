// The system's ANSI code page of the emulated Windows: Windows-1252.
// Conversions between the UTF-8 used everywhere inside and the ANSI bytes of
// logs, traces, INI files and the "A" registry calls. Characters that the code
// page cannot hold become "?", as WideCharToMultiByte's default does.
#pragma once
#include <string>
#include <string_view>

namespace qy::platform::ansi {

std::string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view ansi);

}  // namespace qy::platform::ansi
