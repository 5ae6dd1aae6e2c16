#include <gtest/gtest.h>

#include <string>

#include "platform/Ansi.h"

namespace qy::platform {
namespace {

TEST(AnsiTest, HighControlRangeMapsToWindowsCharacters) {
  // 0x80..0x9F without the five bytes the code page leaves undefined.
  const std::string bytes =
      "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"
      "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F";
  const std::string utf8 = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
  EXPECT_EQ(ansi::ToUtf8(bytes), utf8);
  EXPECT_EQ(ansi::FromUtf8(utf8), bytes);
}

TEST(AnsiTest, UndefinedBytesMapToTheC1ControlsOfTheSameNumber) {
  for (const unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = {'\xC2', static_cast<char>(b)};  // U+0081 etc.
    EXPECT_EQ(ansi::ToUtf8(byte), expected) << std::hex << int{b};
    EXPECT_EQ(ansi::FromUtf8(expected), byte) << std::hex << int{b};
  }
}

TEST(AnsiTest, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = ansi::ToUtf8(all);
  EXPECT_EQ(ansi::FromUtf8(utf8), all);
  EXPECT_EQ(ansi::ToUtf8("Caf\xE9 \xFF"), "Café ÿ");
}

struct Conversion {
  const char* name;
  std::string utf8;
  std::string ansi;
};

void PrintTo(const Conversion& c, std::ostream* os) {
  *os << c.name;
}

class FromUtf8Test : public ::testing::TestWithParam<Conversion> {};

TEST_P(FromUtf8Test, Converts) {
  EXPECT_EQ(ansi::FromUtf8(GetParam().utf8), GetParam().ansi);
}

const Conversion kConversions[] = {
    {"Ascii", "plain text\r\n", "plain text\r\n"},
    {"EmbeddedNul", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"Latin1", "äöü ÄÖÜ ß", "\xE4\xF6\xFC \xC4\xD6\xDC \xDF"},
    {"OutsideTheCodePage", "Ā日本", "???"},
    {"OutsideTheBmp", "x😀y", "x?y"},
    {"C1ControlWithoutByte", "\xC2\x80", "?"},  // U+0080: the byte 0x80 is the euro sign
    {"StrayContinuationByte", "a\x80z", "a?z"},
    {"InvalidLeadBytes", "\xFF\xFE", "??"},
    {"TruncatedAtEnd", "ok\xC3", "ok?"},
    {"TruncatedBeforeAscii", "\xE2\x82\x41", "?A"},
    {"Overlong", "\xC0\xAF", "??"},
    {"Surrogate", "\xED\xA0\x80", "???"},
    {"AboveUnicode", "\xF4\x90\x80\x80", "????"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FromUtf8Test, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qy::platform
