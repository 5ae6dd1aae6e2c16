#include "platform/Names.h"

#include <utf8proc.h>

#include "platform/Ansi.h"
#include "platform/Utf8.h"

namespace qy::platform::names {

// ToUtf8 always yields valid UTF-8, so no byte is kept unmapped. A name of
// plain ASCII (most are) is its own UTF-8 and folds to its upper case
// without the conversion.
std::string Fold(std::string_view ansi) {
  std::string folded(ansi);
  for (char& c : folded) {
    if (static_cast<unsigned char>(c) >= 0x80) return FoldUtf8(ansi::ToUtf8(ansi));
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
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
