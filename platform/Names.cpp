#include "platform/Names.h"

#include <utf8proc.h>

#include "platform/Ansi.h"
#include "platform/Utf8.h"

namespace qy::platform::names {

// ToUtf8 always yields valid UTF-8, so no byte is kept unmapped.
std::string Fold(std::string_view ansi) {
  return FoldUtf8(ansi::ToUtf8(ansi));
}

std::string FoldUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Step step = utf8::Decode(text, pos);
    if (step.wellFormed) {
      utf8::Append(out, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(step.cp))));
    } else {  // not UTF-8: keep the bytes as they are
      out.append(text.substr(pos, step.length));
    }
    pos += step.length;
  }
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // One byte is one character in the code page, and the mapping is one to
  // one, so names of different lengths never match.
  return a.size() == b.size() && Fold(a) == Fold(b);
}

}  // namespace qy::platform::names
