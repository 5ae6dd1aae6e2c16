// Name comparison of the emulated Windows. Registry keys and values,
// environment variables and INI sections and keys are all found without regard
// to case; their names are ANSI (Windows-1252) byte strings.
#pragma once
#include <string>
#include <string_view>

namespace qy::platform::names {

// The form under which two names compare equal when they differ only in case:
// each character mapped to its upper case, one character for one, the way the
// system's own up-case table works (so "ß" stays distinct from "SS"). The
// result is UTF-8; ordering results bytewise orders the names by code point
// of their upper-case form, which is the order the registry lists keys in.
std::string Fold(std::string_view ansi);
// The same mapping for a UTF-8 text; a byte that is not UTF-8 is kept as it
// is.
std::string FoldUtf8(std::string_view utf8);

bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace qy::platform::names
