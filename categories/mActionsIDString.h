// The text identifier that the combo-box document gives its saved sets and
// its recent categorizations and searches.
#pragma once
#include <string>

namespace qy::mActions {

// The identifier of a text: the decimal code of each of its characters in
// the system's ANSI code page, joined without separators ("abc" gives
// "979899", "" gives ""). Failures pass to the caller.
std::string CreateIDString(const std::string& sString);

}  // namespace qy::mActions
