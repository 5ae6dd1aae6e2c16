// The characters and names of XML 1.0, shared by the reader's checks and
// the indented writer of core/XmlFile.
#pragma once

#include <utf8proc.h>

#include <string_view>

namespace qy::xmlfile::chars {

inline constexpr char32_t kReplacement = 0xFFFD;

// XML 1.0: #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF].
inline bool IsXmlChar(char32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c < 0xD800) return true;
  if (c < 0xE000) return false;
  if (c < 0x10000) return c != 0xFFFE && c != 0xFFFF;
  return c <= 0x10FFFF;
}

inline bool IsNameStartChar(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

inline bool IsNameChar(char32_t c) {
  if (c < 0x80) return IsNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  return IsNameStartChar(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The code point at p (advanced past it): the decoding of text::ToUtf16, so
// that a byte that starts no valid sequence is one U+FFFD.
inline char32_t Decode(const unsigned char*& p, const unsigned char* end) {
  if (*p < 0x80) return *p++;
  utf8proc_int32_t c = 0;
  const utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &c);
  if (n <= 0) {
    ++p;
    return kReplacement;
  }
  p += n;
  return static_cast<char32_t>(c);
}

inline bool IsXmlName(std::string_view name) {
  if (name.empty()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const auto* end = p + name.size();
  bool first = true;
  while (p < end) {
    const unsigned char* at = p;
    const char32_t c = Decode(p, end);
    if (c == kReplacement && p - at != 3) return false;  // not UTF-8
    if (!(first ? IsNameStartChar(c) : IsNameChar(c))) return false;
    first = false;
  }
  return true;
}

// Blanks as the parser of the platform's DOM skips them between markup.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace qy::xmlfile::chars
