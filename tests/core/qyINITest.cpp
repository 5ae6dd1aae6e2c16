/*
 * Runs qyINI against an Updates.ini in the application folder. The fixture ties one object to that
 * file and the section Update, and the tests write and read through it, going to the raw bytes on
 * disk where encoding or length matters. Further qyINI objects, on the same file or another, show
 * that section and file belong to the object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/qyINI.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class qyINITest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    file = AppFolder() / "Updates.ini";
    ini.FileName(file);
    ini.Section("Update");
  }
  std::filesystem::path file;
  qyINI ini;
};

TEST_F(qyINITest, WrittenKeysReadBackAndReplaceEarlierValues) {
  ini.WriteINI("Version", "2.1.200");
  ini.WriteINI("Email", "support@example.com");
  ini.WriteINI("Version", "2.2.0");
  EXPECT_EQ(ini.ReadINI("Version", "none"), "2.2.0");
  EXPECT_EQ(ini.ReadINI("Email", "none"), "support@example.com");

  // Another section of the same file keeps its own keys.
  qyINI other;
  other.FileName(file);
  other.Section("Other");
  EXPECT_EQ(other.ReadINI("Version", "none"), "none");
  other.WriteINI("Version", "9");
  EXPECT_EQ(ini.ReadINI("Version", "none"), "2.2.0");
  EXPECT_EQ(other.ReadINI("Version", "none"), "9");
}

TEST_F(qyINITest, MissingOrEmptyGivesTheDefault) {
  EXPECT_EQ(ini.ReadINI("Version", "dflt"), "dflt");  // no file
  ini.WriteINI("Empty", "");
  // An empty stored value cannot be told from a missing one: both give the caller's default.
  EXPECT_EQ(ini.ReadINI("Empty", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadINI("Missing", "dflt"), "dflt");
  qyINI otherSection;
  otherSection.FileName(file);
  otherSection.Section("Nowhere");
  EXPECT_EQ(otherSection.ReadINI("Empty", "dflt"), "dflt");
}

TEST_F(qyINITest, ValuesPassThroughTheAnsiCodePage) {
  // The UTF-8 input holds é (C3 A9) and € (E2 82 AC). In the file each is a single byte, E9 and
  // 80, as in Windows-1252.
  ini.WriteINI("Name", "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(ini.ReadINI("Name", ""), "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_THAT(ReadBytes(file), HasSubstr("Name=Caf\xE9 \x80"));
  ini.WriteINI("Greek", "\xCE\xA9");  // no place in the code page
  EXPECT_EQ(ini.ReadINI("Greek", ""), "?");
}

// An INI file saved as Unicode (UTF-16LE with its byte-order mark), as a
// support engineer's editor may leave it.
TEST_F(qyINITest, AUnicodeFileIsReadAndWrittenAsUnicode) {
  // Puts the mark FF FE first and then each unit low byte first, so € (U+20AC) becomes AC 20.
  const auto utf16 = [](std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
  };
  WriteBytes(file, utf16(u"[Update]\r\nVersion=2.1.200\r\nName=Œuvre 20€\r\nGreeting=Привет\r\n"));
  EXPECT_EQ(ini.ReadINI("Version", "none"), "2.1.200");
  EXPECT_EQ(ini.ReadINI("Name", "none"), "\xC5\x92uvre 20\xE2\x82\xAC");
  // Only the returned text loses its letters, one question mark for each of the six. The file
  // comparison below shows them intact on disk.
  EXPECT_EQ(ini.ReadINI("Greeting", "none"), "??????");  // the code page has no Cyrillic

  ini.WriteINI("Version", "2.2.0");
  ini.WriteINI("Email", "s\xC3\xA9rvice@example.com");
  EXPECT_EQ(ini.ReadINI("Version", "none"), "2.2.0");
  EXPECT_EQ(ini.ReadINI("Email", "none"), "s\xC3\xA9rvice@example.com");
  // A replaced key keeps its place and a new key goes to the end of the section.
  EXPECT_EQ(ReadBytes(file), utf16(u"[Update]\r\nVersion=2.2.0\r\nName=Œuvre 20€\r\nGreeting=Привет\r\n"
                                   u"Email=sérvice@example.com\r\n"));
}

TEST_F(qyINITest, TheBufferHolds4096Characters) {
  std::string value;
  for (int i = 0; i < 5000; ++i) value += static_cast<char>('a' + i % 26);
  ini.WriteINI("Long", value);
  // A write stores 4096 characters but a read returns 4095, since the read buffer of 4096 must
  // also hold the terminating null.
  EXPECT_THAT(ReadBytes(file), HasSubstr("Long=" + value.substr(0, 4096) + "\r\n"));
  EXPECT_THAT(ReadBytes(file), ::testing::Not(HasSubstr(value.substr(0, 4097))));
  EXPECT_EQ(ini.ReadINI("Long", ""), value.substr(0, 4095));

  // A value stored by someone else, longer than the buffer, reads cut as well.
  WriteBytes(AppFolder() / "Other.ini", "[Update]\r\nLong=" + value + "\r\n");
  qyINI other;
  other.FileName(AppFolder() / "Other.ini");
  other.Section("Update");
  EXPECT_EQ(other.ReadINI("Long", ""), value.substr(0, 4095));
}

TEST_F(qyINITest, AWriteIntoAMissingFolderFailsWithThePath) {
  const std::filesystem::path missing = AppFolder() / "NoSuchFolder" / "Updates.ini";
  ini.FileName(missing);
  try {
    ini.WriteINI("Version", "1");
    FAIL() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_THAT(e.description, HasSubstr("Error: Error writing to INI file: " + missing.string()));
    EXPECT_THAT(e.description, HasSubstr("Call Stack: qyINI.WriteINI("));
    // The failure text carries the method's local values, so lReturn=0 is the result of the
    // refused write and sBuffer the value that was not stored.
    EXPECT_THAT(e.description, HasSubstr("Env: lReturn=0, sBuffer='1', msFilename="));
    EXPECT_THAT(e.description, HasSubstr("msSection='Update'"));
  }
  // The failed write must not create the folder or the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A read there is no failure.
  EXPECT_EQ(ini.ReadINI("Version", "dflt"), "dflt");
}

}  // namespace
}  // namespace qy::test
