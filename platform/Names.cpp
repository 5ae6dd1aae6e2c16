#include "platform/Names.h"

#include <utf8proc.h>

#include "platform/Ansi.h"

namespace qy::platform::names {

// ToUtf8 always yields valid UTF-8, so no byte is kept unmapped.
std::string Fold(std::string_view ansi) {
  return FoldUtf8(ansi::ToUtf8(ansi));
}

std::string FoldUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {  // not UTF-8: keep the byte as it is
      out.push_back(static_cast<char>(*p));
      ++p;
      --left;
      continue;
    }
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t m = utf8proc_encode_char(utf8proc_toupper(cp), encoded);
    out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(m));
    p += n;
    left -= n;
  }
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // One byte is one character in the code page, and the mapping is one to
  // one, so names of different lengths never match.
  return a.size() == b.size() && Fold(a) == Fold(b);
}

}  // namespace qy::platform::names
