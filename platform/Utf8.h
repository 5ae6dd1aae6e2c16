// UTF-8 and UTF-16 code point by code point: the one place that knows how the
// two encodings lay out their bits. Counting, slicing, cutting and converting
// the characters of a UTF-8 text all walk it with these functions.
//
// A text is read as a row of steps, each one code point or one ill-formed
// piece, and every step is one character:
// - UTF-8: an ill-formed piece is the longest start of a sequence that could
//   still have become well-formed, at least one byte, and reads as U+FFFD
//   (Unicode's "substitution of maximal subparts"). So "\xE2\x82" "A" is
//   U+FFFD and "A"; a stray continuation byte, a byte that never begins a
//   sequence (C0, C1, F5..FF), an overlong form ("\xC0\xAF": two pieces), an
//   encoded surrogate ("\xED\xA0\x80": three) and a value above U+10FFFF
//   ("\xF4\x90\x80\x80": four) are ill-formed, as is a sequence cut short.
// - UTF-16: a surrogate without its partner (a high one not followed by a low
//   one, a low one on its own) reads as U+FFFD; the unit after a lone high
//   surrogate is read on its own.
// - Writing: a surrogate code point or a value above U+10FFFF is written as
//   U+FFFD, so whatever is written here is well-formed.
#pragma once
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>

namespace qy::platform::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// One step of a UTF-8 text.
struct Step {
  char32_t cp = 0;          // the code point; U+FFFD for an ill-formed piece
  std::size_t length = 0;   // bytes read: 1 to 4
  bool wellFormed = false;  // false for an ill-formed piece

  bool operator==(const Step&) const = default;
};

// The step that begins at byte pos (pos < text.size()).
Step Decode(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of cp (1 to 4 bytes) to out.
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);

// The number of steps: the code points of well-formed text.
std::size_t Count(std::string_view text);

// The byte offset of the step with 0-based index n; text.size() when the
// text has n steps or fewer.
std::size_t Offset(std::string_view text, std::size_t n);

// The byte offset of the step that holds byte pos, so that cutting the text
// there never splits a character; text.size() when pos is at or past the end.
std::size_t StepStart(std::string_view text, std::size_t pos);

// Every step's code point, in order.
std::u32string CodePoints(std::string_view text);

// UTF-8 <-> UTF-16 code units.
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

// UTF-8 <-> UTF-16 code units kept as bytes in the given order, as files and
// the clipboard hold them (no byte-order mark is written or expected). A last
// odd byte is ignored.
std::string ToUtf16Bytes(std::string_view utf8, std::endian order);
std::string FromUtf16Bytes(std::string_view bytes, std::endian order);

}  // namespace qy::platform::utf8
