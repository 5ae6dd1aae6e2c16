/*
 * Compares text without regard to case by folding both sides with utf8proc and comparing the
 * resulting bytes, with a plain ASCII fold for input that utf8proc rejects.
 */
#include "platform/office/OfficeText.h"

#include <utf8proc.h>

#include <cstdlib>

namespace qy::office::text {

std::string Fold(std::string_view utf8) {
  if (utf8.empty()) return {};
  utf8proc_uint8_t* out = nullptr;
  auto n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
                   &out, static_cast<utf8proc_option_t>(UTF8PROC_CASEFOLD | UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (n < 0 || !out) {
    // Not valid UTF-8: fold the ASCII letters only.
    std::string s(utf8);
    for (auto& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
  std::string s(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
  // utf8proc_map allocates its result with malloc, so the buffer is released with free once the
  // string holds its copy.
  std::free(out);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return Fold(a) == Fold(b);
}

}  // namespace qy::office::text
