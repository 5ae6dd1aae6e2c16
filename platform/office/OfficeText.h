// Text rules of Office's collections: names and captions are found without
// regard to case (Unicode case folding), and a caption's "&" (the access-key
// mark) does not count.
#pragma once
#include <string>
#include <string_view>

namespace qy::office::text {

std::string Fold(std::string_view utf8);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace qy::office::text
