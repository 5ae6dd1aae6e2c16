// Captions of windows, buttons and menu entries: "&" marks the access key
// and "&&" shows one "&".
#pragma once
#include <string>
#include <string_view>

namespace qy::platform {

// The caption as shown, without its access-key marks ("&OK" -> "OK",
// "Save && Close" -> "Save & Close").
std::string StripAccessKey(std::string_view caption);

}  // namespace qy::platform
