// The embedded resources, the resource writer and the form of the
// localization template.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Text.h"
#include "core/mHardware.h"
#include "core/mTools.h"
#include "resources/Resources.h"
#include "tests/BuildPaths.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(qy::test::SourceDir());

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Localizations() {
  const auto data = resources::Find("LOCALIZATIONS.XML");
  return data ? std::string(*data) : std::string();
}

// The UTF-16LE bytes after the byte-order mark as UTF-8 text.
std::string DecodeUtf16(const std::string& bytes) {
  std::u16string wide;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    wide +=
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text::FromUtf16(wide);
}

TEST(ResourcesTest, FindsByFileNameWithoutRegardToCaseAndKeepsEveryByte) {
  const std::string onDisk = FileBytes(kSourceRoot / "resources" / "LOCALIZATIONS.XML");
  ASSERT_FALSE(onDisk.empty());
  for (const char* name : {"LOCALIZATIONS.XML", "Localizations.xml", "localizations.XML"}) {
    const auto data = resources::Find(name);
    ASSERT_TRUE(data.has_value()) << name;
    // UTF-16 content: the NUL bytes must come through as well.
    EXPECT_EQ(std::string(*data), onDisk) << name;
  }
  for (const char* name :
       {"", "LOCALIZATIONS", "LOCALIZATIONS.XM", "LOCALIZATIONS.XML ", "CMakeLists.txt", "Resources.h"})
    EXPECT_FALSE(resources::Find(name).has_value()) << name;
}

// --- The resource writer -------------------------------------------------------------

class LoadDataIntoFileTest : public CoreTest {};

TEST_F(LoadDataIntoFileTest, WritesTheResourceOnlyWhenTheFileIsMissing) {
  const fs::path file = AppFolder() / "Localizations.xml";
  mTools::LoadDataIntoFile("Localizations.xml", file, true);
  EXPECT_EQ(ReadBytes(file), Localizations());

  // An existing file is left as it is, whatever its content.
  WriteBytes(file, "user's own");
  mTools::LoadDataIntoFile("LOCALIZATIONS.XML", file, false);
  EXPECT_EQ(ReadBytes(file), "user's own");
}

TEST_F(LoadDataIntoFileTest, TextModeLeavesOutAlignedNulCodeUnitsOnly) {
  using namespace std::string_literals;
  struct Case {
    std::string in, out;
  } cases[] = {
      {""s, ""s},
      {"A\0\0\0B\0"s, "A\0B\0"s},  // the code unit 0x0000 goes
      {"A\0\0B"s, "A\0\0B"s},      // 0x0041 0x4200: zero bytes across units stay
      {"\0\0\0\0"s, ""s},          //
      {"\0A\0\0\0"s, "\0A\0"s},    // an odd last byte stays
      {"\xFF\xFE<\0\0\0/\0"s, "\xFF\xFE<\0/\0"s},
  };
  for (const Case& c : cases) EXPECT_EQ(mTools::WithoutNulCodeUnits(c.in), c.out);
  // The template holds no NUL code unit: text mode writes it unchanged.
  EXPECT_EQ(mTools::WithoutNulCodeUnits(Localizations()), Localizations());
}

TEST_F(LoadDataIntoFileTest, FailuresAreRecordedAndPassedOn) {
  const fs::path file = AppFolder() / "Menus.xml";
  try {
    mTools::LoadDataIntoFile("NoSuchResource.xml", file, true);
    FAIL() << "a missing resource must fail";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_THAT(e.description, HasSubstr("'NoSuchResource.xml' could not be found"));
    EXPECT_THAT(e.description, HasSubstr("Call Stack: mTools.LoadDataIntoFile(DataName='NoSuchResource.xml'"))
        << e.description;
  }
  EXPECT_FALSE(fs::exists(file));

  const fs::path noFolder = AppFolder() / "Missing" / "Localizations.xml";
  try {
    mTools::LoadDataIntoFile("Localizations.xml", noFolder, true);
    FAIL() << "a missing folder must fail";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, VBERR_PATH_NOT_FOUND);
    EXPECT_THAT(e.description, HasSubstr("mTools.LoadDataIntoFile("));
  }
  EXPECT_FALSE(fs::exists(noFolder));
}

// --- The localization template ----------------------------------------------------------

TEST(LocalizationResourceTest, FileForm) {
  const std::string bytes = Localizations();
  ASSERT_GE(bytes.size(), 2u);
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  ASSERT_EQ(bytes.size() % 2, 0u);
  const std::string xml = DecodeUtf16(bytes);

  // CR LF after every line, the last one included, and nowhere else.
  ASSERT_TRUE(text::EndsWith(xml, "\r\n"));
  EXPECT_EQ(text::Replace(text::Replace(xml, "\r\n", ""), "\r", "").size(), text::Replace(xml, "\r\n", "").size());
  EXPECT_THAT(text::Replace(xml, "\r\n", ""), Not(HasSubstr("\n")));

  std::vector<std::string> lines = text::Split(xml, "\r\n");
  ASSERT_FALSE(lines.empty());
  lines.pop_back();  // after the last CR LF
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>)");
  EXPECT_EQ(lines[1], R"(<Localizations Version="2.0">)");
  EXPECT_EQ(lines.back(), "</Localizations>");

  // One element per line, each nesting level one tab deeper, empty elements
  // in the short form without a blank before "/>".
  std::size_t depth = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t tabs = line.find_first_not_of('\t');
    ASSERT_NE(tabs, std::string::npos) << i;
    const std::string tag = line.substr(tabs);
    const bool closing = text::StartsWith(tag, "</");
    const bool empty = text::EndsWith(tag, "/>");
    if (closing) --depth;
    EXPECT_EQ(tabs, depth) << "line " << i + 1 << ": " << line;
    EXPECT_EQ(std::count(tag.begin(), tag.end(), '<'), 1) << line;
    EXPECT_FALSE(text::EndsWith(tag, " />")) << line;
    EXPECT_TRUE(text::EndsWith(tag, ">")) << line;
    if (!closing && !empty) ++depth;
  }
  EXPECT_EQ(depth, 0u);
  // The size comparisons of the keywords are written as entities.
  EXPECT_THAT(xml, HasSubstr(R"(<Property SizeTiny="size:&lt;10kb"/>)"));
  EXPECT_THAT(xml, HasSubstr(R"(<Property SizeEnormous="nachrichtengröße:&gt;=5mb"/>)"));
}

TEST(LocalizationResourceTest, LanguagesHoldTheSameKeysInTheSameOrder) {
  pugi::xml_document doc;
  const std::string bytes = Localizations();
  ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto));
  const pugi::xml_node languages = doc.child("Localizations").child("Languages");

  const std::vector<std::string> keys = {"Category",
                                         "NoCategory",
                                         "From",
                                         "To",
                                         "CC",
                                         "BCC",
                                         "IsRead",
                                         "HasAttachments",
                                         "SizeTiny",
                                         "SizeSmall",
                                         "SizeMedium",
                                         "SizeLarge",
                                         "SizeVeryLarge",
                                         "SizeEnormous",
                                         "TaskNotStarted",
                                         "TaskInProgress",
                                         "TaskCompleted",
                                         "TaskNotCompleted",
                                         "TaskWaiting",
                                         "TaskDeferred",
                                         "FlaggedForFollowup",
                                         "FollowupFlagCompleted",
                                         "NotFlagged",
                                         "SensitivityNormal",
                                         "SensitivityPersonal",
                                         "SensitivityPrivate",
                                         "SensitivityConfidential",
                                         "ImportanceHigh",
                                         "ImportanceNormal",
                                         "ImportanceLow",
                                         "DateReceived",
                                         "DateSent",
                                         "DateCreated",
                                         "DateModified",
                                         "DateCompleted",
                                         "DateDue",
                                         "DateStart",
                                         "Today",
                                         "Tomorrow",
                                         "Yesterday",
                                         "ThisWeek",
                                         "NextWeek",
                                         "LastWeek",
                                         "ThisMonth",
                                         "NextMonth",
                                         "LastMonth"};
  const std::vector<std::string> names = {"(Universal)", "English - US", "German - Germany"};

  std::vector<std::string> seen;
  for (pugi::xml_node language : languages.children()) {
    ASSERT_STREQ(language.name(), "Language");
    seen.push_back(language.attribute("Name").value());
    const pugi::xml_node section = language.child("Section");
    EXPECT_STREQ(section.attribute("Name").value(), "Search Syntax");
    EXPECT_EQ(std::distance(language.children().begin(), language.children().end()), 1);
    std::vector<std::string> found;
    for (pugi::xml_node property : section.child("Properties").children()) {
      ASSERT_STREQ(property.name(), "Property");
      const pugi::xml_attribute only = property.first_attribute();
      ASSERT_TRUE(only);
      EXPECT_FALSE(only.next_attribute()) << "one attribute per Property";
      found.push_back(only.name());
    }
    EXPECT_EQ(found, keys) << seen.back();
  }
  EXPECT_EQ(seen, names);

  // A few texts of each language, entities decoded.
  const auto keyword = [&](const char* language, const char* key) {
    for (pugi::xml_node l : languages.children("Language"))
      if (std::string(l.attribute("Name").value()) == language)
        for (pugi::xml_node p : l.child("Section").child("Properties").children("Property"))
          if (p.attribute(key)) return std::string(p.attribute(key).value());
    return std::string("(missing)");
  };
  EXPECT_EQ(keyword("English - US", "Category"), "category:");
  EXPECT_EQ(keyword("(Universal)", "Category"), "System.Category:");
  EXPECT_EQ(keyword("German - Germany", "Category"), "kategorie:");
  EXPECT_EQ(keyword("English - US", "SizeTiny"), "size:<10kb");
  EXPECT_EQ(keyword("(Universal)", "SizeEnormous"), "System.Size:>=5mb");
  EXPECT_EQ(keyword("German - Germany", "TaskDeferred"), "aufgabenstatus:zurückgestellt");
  EXPECT_EQ(keyword("English - US", "TaskNotCompleted"), "NOT taskstatus:complete");
  EXPECT_EQ(keyword("(Universal)", "IsRead"), "System.IsRead:=System.StructuredQueryType.Boolean#True");
  EXPECT_EQ(keyword("German - Germany", "ThisWeek"), "diese woche");
}

TEST(LocalizationResourceTest, OSLanguagesAreTheLanguageTableRowForRow) {
  pugi::xml_document doc;
  const std::string bytes = Localizations();
  ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto));

  std::size_t count = 0;
  const mHardware::LanguageRow* table = mHardware::LanguageTable(count);
  ASSERT_EQ(count, 241u);

  const std::set<std::string> english = {"9",     "1033",  "2057",  "3081",  "4105",  "5129",  "6153",
                                         "7177",  "8201",  "9225",  "10249", "11273", "12297", "13321",
                                         "14345", "15369", "16393", "17417", "18441"};
  const std::set<std::string> german = {"1031", "2055", "3079", "4103", "5127"};

  std::size_t i = 0;
  for (pugi::xml_node row : doc.child("Localizations").child("OSLanguages").children()) {
    ASSERT_LT(i, count);
    EXPECT_STREQ(row.name(), "OSLanguage");
    EXPECT_STREQ(row.attribute("ID").value(), table[i].id) << "row " << i;
    EXPECT_STREQ(row.attribute("Name").value(), table[i].name) << "row " << i;
    const std::string id = table[i].id;
    const char* language = english.count(id) ? "English - US" : german.count(id) ? "German - Germany" : "Undefined";
    EXPECT_STREQ(row.attribute("Language").value(), language) << "id " << id;
    ++i;
  }
  EXPECT_EQ(i, count);
}

}  // namespace
}  // namespace qy::test
