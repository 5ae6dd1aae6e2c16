#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace qy::platform {
namespace utf8 {

void PrintTo(const Step& s, std::ostream* os) {
  *os << "{U+" << std::hex << static_cast<std::uint32_t>(s.cp) << std::dec << ", " << s.length << " bytes, "
      << (s.wellFormed ? "well-formed" : "ill-formed") << "}";
}

}  // namespace utf8

namespace {

using ::testing::ElementsAreArray;

// --- Decoding: one table of texts and the steps they read as ----------------

struct DecodeCase {
  const char* name;
  std::string utf8;
  std::vector<utf8::Step> steps;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr utf8::Step Ok(char32_t cp, std::size_t length) {
  return {cp, length, true};
}
// An ill-formed piece of `length` bytes.
constexpr utf8::Step Bad(std::size_t length) {
  return {utf8::kReplacement, length, false};
}

const DecodeCase kDecodeCases[] = {
    {"Ascii", std::string("Az\0~", 4), {Ok('A', 1), Ok('z', 1), Ok(0, 1), Ok('~', 1)}},
    {"TwoBytes", "\xC3\xA9", {Ok(0xE9, 2)}},
    {"ThreeBytes", "\xE2\x82\xAC", {Ok(0x20AC, 3)}},
    {"FourBytes", "\xF0\x9F\x98\x80", {Ok(0x1F600, 4)}},
    {"EdgesOfEachLength",
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     {Ok(0x7F, 1), Ok(0x80, 2), Ok(0x7FF, 2), Ok(0x800, 3), Ok(0xFFFF, 3), Ok(0x10000, 4), Ok(0x10FFFF, 4)}},
    {"ReplacementCharacterItselfIsWellFormed", "\xEF\xBF\xBD", {Ok(0xFFFD, 3)}},
    {"StrayContinuationByte", "a\x80z", {Ok('a', 1), Bad(1), Ok('z', 1)}},
    {"BytesThatNeverBeginASequence", "\xC0\xC1\xF5\xFF", {Bad(1), Bad(1), Bad(1), Bad(1)}},
    {"TruncatedAtEnd", "ok\xC3", {Ok('o', 1), Ok('k', 1), Bad(1)}},
    {"FourByteTruncatedAtEnd", "\xF0\x9F\x98", {Bad(3)}},
    {"TruncatedBeforeAscii", "\xE2\x82\x41", {Bad(2), Ok('A', 1)}},
    {"TruncatedBeforeAnotherLead", "\xE2\xC3\xA9", {Bad(1), Ok(0xE9, 2)}},
    {"OneContinuationTooMany", "\xC3\xA9\xA9", {Ok(0xE9, 2), Bad(1)}},
    {"OverlongTwoBytes", "\xC0\xAF", {Bad(1), Bad(1)}},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {Bad(1), Bad(1), Bad(1)}},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {Bad(1), Bad(1), Bad(1), Bad(1)}},
    {"EncodedSurrogate", "\xED\xA0\x80", {Bad(1), Bad(1), Bad(1)}},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", {Ok(0xD7FF, 3)}},
    {"AboveUnicode", "\xF4\x90\x80\x80", {Bad(1), Bad(1), Bad(1), Bad(1)}},
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, ReadsTheExpectedSteps) {
  const DecodeCase& c = GetParam();
  std::vector<utf8::Step> steps;
  for (std::size_t pos = 0; pos < c.utf8.size(); pos += steps.back().length) steps.push_back(utf8::Decode(c.utf8, pos));
  EXPECT_THAT(steps, ElementsAreArray(c.steps));
}

TEST_P(Utf8DecodeTest, CountsAndListsOneCharacterPerStep) {
  const DecodeCase& c = GetParam();
  std::u32string expected;
  for (const utf8::Step& s : c.steps) expected += s.cp;
  EXPECT_EQ(utf8::CodePoints(c.utf8), expected);
  EXPECT_EQ(utf8::Count(c.utf8), c.steps.size());
}

TEST_P(Utf8DecodeTest, OffsetsAndStepStartsFallOnTheSteps) {
  const DecodeCase& c = GetParam();
  std::size_t begin = 0;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_EQ(utf8::Offset(c.utf8, i), begin) << "step " << i;
    for (std::size_t pos = begin; pos < begin + c.steps[i].length; ++pos)
      EXPECT_EQ(utf8::StepStart(c.utf8, pos), begin) << "byte " << pos << " lies in step " << i;
    begin += c.steps[i].length;
  }
  EXPECT_EQ(utf8::Offset(c.utf8, c.steps.size()), c.utf8.size());
  EXPECT_EQ(utf8::Offset(c.utf8, c.steps.size() + 5), c.utf8.size()) << "an index past the end answers the end";
  EXPECT_EQ(utf8::StepStart(c.utf8, c.utf8.size()), c.utf8.size());
}

TEST_P(Utf8DecodeTest, ConvertsToUtf16WithOneReplacementPerIllFormedPiece) {
  const DecodeCase& c = GetParam();
  std::u16string expected;
  for (const utf8::Step& s : c.steps) {
    if (s.cp >= 0x10000) {
      expected += static_cast<char16_t>(0xD800 + ((s.cp - 0x10000) >> 10));
      expected += static_cast<char16_t>(0xDC00 + ((s.cp - 0x10000) & 0x3FF));
    } else {
      expected += static_cast<char16_t>(s.cp);
    }
  }
  EXPECT_EQ(utf8::ToUtf16(c.utf8), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Encoding ------------------------------------------------------------------

TEST(Utf8Test, EncodesEachLengthAndReplacesWhatIsNoCharacter) {
  struct Case {
    char32_t cp;
    std::string utf8;
  };
  const Case cases[] = {
      {'A', "A"},
      {0, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},  // surrogates are no characters: U+FFFD
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode: U+FFFD
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::Encode(c.cp), c.utf8) << "U+" << std::hex << static_cast<std::uint32_t>(c.cp);
    std::string appended = "x";
    utf8::Append(appended, c.cp);
    EXPECT_EQ(appended, "x" + c.utf8) << "U+" << std::hex << static_cast<std::uint32_t>(c.cp);
  }
}

TEST(Utf8Test, EveryCodePointSurvivesRoundTripsThroughUtf8AndUtf16) {
  std::u32string all;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) all += cp;  // surrogates are no characters
  }
  std::string text;
  for (const char32_t cp : all) utf8::Append(text, cp);
  EXPECT_EQ(text.size(), 0x80 * 1 + 0x780 * 2 + (0x10000 - 0x800 - 0x800) * 3 + 0x100000 * 4);
  EXPECT_EQ(utf8::Count(text), all.size());
  EXPECT_TRUE(utf8::CodePoints(text) == all) << "a code point read back differs from the one written";
  const std::u16string units = utf8::ToUtf16(text);
  EXPECT_EQ(units.size(), all.size() + 0x100000) << "one unit each, two above U+FFFF";
  EXPECT_TRUE(utf8::FromUtf16(units) == text) << "the text read back from UTF-16 differs";
}

// --- UTF-16 ------------------------------------------------------------------------

TEST(Utf8Test, ReadsUtf16PairsAndReplacesLoneSurrogates) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {"Bmp", u"A\u00E9\u20AC", "A\xC3\xA9\xE2\x82\xAC"},
      {"Pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {"HighAtEnd", {'a', 0xD83D}, "a\xEF\xBF\xBD"},
      {"HighBeforeAscii",
       {0xD83D, 'A'},
       "\xEF\xBF\xBD"
       "A"},
      {"LowAlone",
       {0xDE00, 'A'},
       "\xEF\xBF\xBD"
       "A"},
      {"PairReversed", {0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"HighBeforeAPair", {0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"EmbeddedNul", {'a', 0, 'b'}, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::FromUtf16(c.utf16), c.utf8) << c.name;
}

TEST(Utf8Test, Utf16BytesFollowTheByteOrder) {
  const std::string text = "\xC3\xA9\xF0\x9F\x98\x80";  // U+00E9 U+1F600
  const std::string little("\xE9\x00\x3D\xD8\x00\xDE", 6);
  const std::string big("\x00\xE9\xD8\x3D\xDE\x00", 6);
  EXPECT_EQ(utf8::ToUtf16Bytes(text, std::endian::little), little);
  EXPECT_EQ(utf8::ToUtf16Bytes(text, std::endian::big), big);
  EXPECT_EQ(utf8::FromUtf16Bytes(little, std::endian::little), text);
  EXPECT_EQ(utf8::FromUtf16Bytes(big, std::endian::big), text);
  EXPECT_EQ(utf8::FromUtf16Bytes(little + "\x41", std::endian::little), text) << "a last odd byte is no unit";
  EXPECT_EQ(utf8::FromUtf16Bytes(std::string("\x3D\xD8", 2), std::endian::little), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace qy::platform
