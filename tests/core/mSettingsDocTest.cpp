/*
 * Checks how the XML settings document is built, completed, upgraded, read and changed. Most cases
 * write a settings file, let LoadSettingsDoc or the first read or save bring it into
 * G().goSettingsDoc, and then compare values read through mSettings with the pugixml tree itself.
 * The loaded document is shared state: a file written later has no effect until goSettingsDoc is
 * reset, so file and regional date settings must be in place before the load. Two cases skip the
 * file, one by placing its own document in the globals and one by working on a local document.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

// The helpers that inspect the tree bypass the mSettings getters, so a wrong getter can't hide a
// wrong document.
class mSettingsDocTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  fs::path SettingsFile() const { return G().gsSettingsFileName; }
  // Has no effect on a document already in memory; call it before the first access, or after
  // resetting goSettingsDoc.
  void WriteSettings(const std::string& xml) { WriteBytes(SettingsFile(), xml); }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
  // Needs a loaded document, as it dereferences goSettingsDoc without a check.
  pugi::xml_node Root() { return G().goSettingsDoc->document_element(); }

  // The section names below the root, in document order.
  std::vector<std::string> SectionNames() {
    std::vector<std::string> names;
    for (pugi::xml_node s : Root().children("Section")) names.push_back(s.attribute("Name").value());
    return names;
  }
  // "key=value" of each Property of a section, in document order.
  std::vector<std::string> Keys(const std::string& section) {
    std::vector<std::string> keys;
    for (pugi::xml_node s : Root().children("Section")) {
      // The loop goes on after a match, so a section present twice would show up as extra keys. An
      // unknown section and one without properties both give an empty list.
      if (section != s.attribute("Name").value()) continue;
      // A setting's key is the name of the Property's first attribute, not its value: <Property
      // Left="10"/> becomes "Left=10".
      for (pugi::xml_node p : s.child("Properties").children("Property"))
        keys.push_back(std::string(p.first_attribute().name()) + "=" + p.first_attribute().value());
    }
    return keys;
  }
  // The upgrade of old files reads their dates in this regional order, so set it before loading.
  void UseShortDate(const std::string& pattern, const std::string& separator) {
    platform::MachineConfig config = machine->config();
    config.regional.shortDate = pattern;
    config.regional.dateSeparator = separator;
    machine->SetConfig(config);
  }
};

// The order of sections in a fresh document, and also the order in which sections missing from an
// existing file are appended.
const std::vector<std::string> kOrder = {
    "Menu Builder", "Category Actions",  "Category Editor",    "WatchFolders",   "Settings",
    "Options",      "ComboBar Explorer", "ComboBar Inspector", "Outlook Addins", "Errors"};

// Reading creates the document but stores nothing in it: after four reads with defaults, the
// Properties elements are still empty and no settings file exists. An unknown section gives the
// default without raising or logging.
TEST_F(mSettingsDocTest, FirstAccessBuildsTheFreshDocumentInMemoryOnly) {
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "MaxRecentMenuItems", "20"), "20");
  EXPECT_EQ(mSettings::GetXMLSetting("Options", "SearchEngineType", 4), Variant(4));
  EXPECT_TRUE(mSettings::GetXMLSettingFlag("Options", "ContextMenu", true));
  EXPECT_EQ(mSettings::GetXMLSettingText("No Such Section", "Key", "dflt"), "dflt");

  std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n"
      "<Settings Version=\"4.0\">\r\n";
  for (const std::string& name : kOrder) {
    expected += "\t<Section Name=\"" + name + "\">\r\n\t\t<Properties/>\r\n";
    // These three sections hold a Reports element next to Properties; the other seven don't.
    if (name == "Menu Builder" || name == "Category Actions" || name == "Category Editor")
      expected += "\t\t<Reports/>\r\n";
    expected += "\t</Section>\r\n";
  }
  expected += "</Settings>\r\n";
  EXPECT_EQ(mFiles::IndentedXml(*G().goSettingsDoc), expected);
  EXPECT_FALSE(fs::exists(SettingsFile()));
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log"));

  // Loaded once: a file appearing later is not read.
  WriteSettings(
      R"(<Settings Version="4.0"><Section Name="Options"><Properties><Property X="1"/></Properties></Section></Settings>)");
  // The file now holds X="1", but the document from the first read is still in use, so the default
  // comes back.
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "X", "none"), "none");
}

// Sections already in the file keep their places, keys and versions. With Options and Category
// Editor present, the other eight follow them, beginning with Menu Builder.
TEST_F(mSettingsDocTest, MissingSectionsAreAppendedInOrder) {
  WriteSettings(
      R"(<Settings Version="4.0">)"
      R"(<Section Name="Options" Version="7"><Properties><Property AutoCatInbox="False"/></Properties></Section>)"
      R"(<Section Name="Category Editor"><Properties><Property Left="10"/></Properties></Section>)"
      R"(</Settings>)");
  mSettings::LoadSettingsDoc();
  std::vector<std::string> expected = {"Options", "Category Editor"};
  for (const std::string& name : kOrder)
    if (name != "Options" && name != "Category Editor") expected.push_back(name);
  EXPECT_EQ(SectionNames(), expected);
  EXPECT_EQ(Keys("Options"), std::vector<std::string>{"AutoCatInbox=False"});
  EXPECT_EQ(Keys("Category Editor"), std::vector<std::string>{"Left=10"});
  // The first Section child is Options, which led the file; its own version 7 is independent of
  // the document's version.
  EXPECT_STREQ(Root().child("Section").attribute("Version").value(), "7");
  // The existing window section gets its Reports; the version stays.
  EXPECT_TRUE(Root().find_child_by_attribute("Section", "Name", "Category Editor").child("Reports"));
  EXPECT_STREQ(Root().attribute("Version").value(), "4.0");
}

// Upgrading from 3.0 moves ErrorLogLastSent, ErrorGeneralTime and ReportCatStats behind the keys
// already in Errors, in their old order, and drops both OutlookAddin entries. The match is
// case-sensitive, so errorLower stays. Dates keep their form at this version: 3/7/2012 is not
// padded.
TEST_F(mSettingsDocTest, Version3MovesErrorKeysAndDropsAddins) {
  WriteSettings(R"(<Settings Version="3.0">)"
                R"(<Section Name="Settings"><Properties>)"
                R"(<Property UpdateLastCheck="3/7/2012"/>)"
                R"(<Property OutlookAddin="Lookeen"/>)"
                R"(<Property ErrorLogLastSent="2/1/2011"/>)"
                R"(<Property MenusFileName="C:\M.xml"/>)"
                R"(<Property ErrorGeneralTime="0"/>)"
                R"(<Property errorLower="x"/>)"
                R"(<Property OutlookAddin="Taglocity"/>)"
                R"(<Property ReportCatStats="True"/>)"
                R"(</Properties></Section>)"
                R"(<Section Name="Errors"><Properties><Property Diagnostics="True"/></Properties></Section>)"
                R"(</Settings>)");
  mSettings::LoadSettingsDoc();
  EXPECT_STREQ(Root().attribute("Version").value(), "4.0");
  EXPECT_EQ(Keys("Settings"),
            (std::vector<std::string>{"UpdateLastCheck=3/7/2012", "MenusFileName=C:\\M.xml", "errorLower=x"}));
  EXPECT_EQ(Keys("Errors"), (std::vector<std::string>{"Diagnostics=True", "ErrorLogLastSent=2/1/2011",
                                                      "ErrorGeneralTime=0", "ReportCatStats=True"}));
  EXPECT_EQ(Keys("Outlook Addins"), std::vector<std::string>{});
  EXPECT_EQ(mSettings::GetXMLSettingText("Errors", "ErrorLogLastSent", ""), "2/1/2011");
  EXPECT_FALSE(fs::exists(AppFolder() / "Error.log"));
}

// Versions "2.0", "1" and "abc" all get their dates rewritten to month/day/year before the keys
// move. Under d/M/yyyy, 7/3/2012 becomes 03/07/2012; a two-digit year 11 becomes 2011, and a time
// of day is cut off. Text that is no date, such as "never" or 13/40/2012, is carried over
// unchanged.
TEST_F(mSettingsDocTest, Version2RewritesDatesInTheRegionalOrderFirst) {
  const struct {
    const char* version;  // nullptr: no Version attribute, which counts as current
    const char* pattern;
    const char* separator;
    const char* lastCheck;
    const char* lastSent;
    const char* expectedCheck;
    const char* expectedSent;  // nullptr: not upgraded, the key stays in "Settings"
  } cases[] = {
      {"2.0", "M/d/yyyy", "/", "3/7/2012", "12/25/11", "03/07/2012", "12/25/2011"},
      {"2.0", "dd.MM.yyyy", ".", "07.03.2012", "25.12.2011 13:05:00", "03/07/2012", "12/25/2011"},
      {"1", "d/M/yyyy", "/", "7/3/2012", "never", "03/07/2012", "never"},
      {"abc", "M/d/yyyy", "/", "13/40/2012", "", "13/40/2012", ""},
      {nullptr, "M/d/yyyy", "/", "3/7/2012", "12/25/2011", "3/7/2012", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.lastCheck);
    // Drops the previous case's document; otherwise the load would keep it and ignore the new
    // file.
    G().goSettingsDoc.reset();
    UseShortDate(c.pattern, c.separator);
    WriteSettings(std::string("<Settings") + (c.version ? std::string(" Version=\"") + c.version + "\"" : "") +
                  "><Section Name=\"Settings\"><Properties>"
                  "<Property UpdateLastCheck=\"" +
                  c.lastCheck +
                  "\"/>"
                  "<Property ErrorLogLastSent=\"" +
                  c.lastSent +
                  "\"/>"
                  "</Properties></Section></Settings>");
    mSettings::LoadSettingsDoc();
    EXPECT_STREQ(Root().attribute("Version").value(), "4.0");
    EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "UpdateLastCheck", "?"), c.expectedCheck);
    // The fallback texts "?" and "gone" tell a missing key from an empty one, which matters for
    // the case whose moved value is "".
    if (c.expectedSent) {
      EXPECT_EQ(mSettings::GetXMLSettingText("Errors", "ErrorLogLastSent", "?"), c.expectedSent);
      EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "ErrorLogLastSent", "gone"), "gone");
    } else {
      // Without a Version attribute the file is stamped 4.0 but not upgraded, so the key is still
      // in Settings with its date as written.
      EXPECT_EQ(mSettings::GetXMLSettingText("Errors", "ErrorLogLastSent", "?"), "?");
      EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "ErrorLogLastSent", "gone"), c.lastSent);
    }
  }
}

// The upgrade needs a Settings section to take keys from. When there is none, the error goes to
// the log instead of the caller, and the version stays 3.0, so the document still counts as not
// upgraded.
TEST_F(mSettingsDocTest, FailedUpgradeIsRecordedOnlyAndKeepsTheVersion) {
  G().goSettingsDoc = std::make_shared<XmlDoc>();
  G().goSettingsDoc->load_string(R"(<Settings Version="3.0"><Section Name="Options"/></Settings>)");
  // A number of 0 means that nothing was raised.
  EXPECT_EQ(RaisedBy([&] { mSettings::UpgradeSettingsDoc(Root()); }).number, 0);
  EXPECT_STREQ(Root().attribute("Version").value(), "3.0");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error: The Settings section could not be found in the following settings file...\r\n" +
                             SettingsFile().string() + ". \r\n"))
      << log;
  EXPECT_THAT(log, HasSubstr("    Error Name: ERR_SAVE_ONLY \r\n"));
  EXPECT_THAT(log, HasSubstr("    Call Stack: mSettings.UpgradeSettingsDoc(oElement={IXMLDOMElement})"));
}

TEST_F(mSettingsDocTest, ReadingAndSavingKeys) {
  WriteSettings(R"(<Settings Version="4.0"><Section Name="Options"><Properties>)"
                R"(<Property Empty=""/><Property Twice="first"/><Property Twice="second"/>)"
                R"(</Properties></Section></Settings>)");
  // An empty value is a value; the first of two equal keys counts.
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "Empty", "dflt"), "");
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "Twice", "dflt"), "first");
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "twice", "dflt"), "dflt");  // case-sensitive
  EXPECT_EQ(mSettings::GetXMLSettingText("options", "Twice", "dflt"), "dflt");
  // Saving changes the first of two equal keys, the same one that reading finds, and leaves the
  // second alone.
  mSettings::SaveXMLSetting("Options", "Twice", "changed");
  EXPECT_EQ(Keys("Options"), (std::vector<std::string>{"Empty=", "Twice=changed", "Twice=second"}));

  // New keys go to the end in the order of the saves; values are stored as text.
  mSettings::SaveXMLSetting("Settings", "B", true);
  mSettings::SaveXMLSetting("Settings", "A", 20);
  mSettings::SaveXMLSetting("Settings", "C", 2.5);
  // Saving an existing key overwrites it in place, so B stays ahead of A and C.
  mSettings::SaveXMLSetting("Settings", "B", false);
  EXPECT_EQ(Keys("Settings"), (std::vector<std::string>{"B=False", "A=20", "C=2.5"}));
  EXPECT_FALSE(mSettings::GetXMLSettingFlag("Settings", "B", true));
  // A number stored as text works as a flag: "20" counts as true.
  EXPECT_TRUE(mSettings::GetXMLSettingFlag("Settings", "A", false));
  // A stored value comes back as text even though a number was saved, while a default keeps its
  // own type. Callers that expect a number have to convert.
  EXPECT_EQ(mSettings::GetXMLSetting("Settings", "A", 1), Variant("20"));

  // What is saved comes back after a reload.
  fs::path file = SettingsFile();
  mFiles::SaveIndentedDoc(G().goSettingsDoc, file, true, false);
  // With the document gone, the next read has to load the file just written.
  G().goSettingsDoc.reset();
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "C", ""), "2.5");
  EXPECT_EQ(Keys("Options"), (std::vector<std::string>{"Empty=", "Twice=changed", "Twice=second"}));
}

// Saving does not create sections. A misspelt name that a read would quietly answer with its
// default raises here, so the value is not lost unnoticed. No document is loaded beforehand; the
// save sees to that itself.
TEST_F(mSettingsDocTest, SavingIntoAMisspeltSectionRaises) {
  const PendingError e = RaisedBy([] { mSettings::SaveXMLSetting("Optoins", "MarkAsRead", true); });
  EXPECT_EQ(e.number, ERR_GENERAL);
  EXPECT_EQ(
      HuntERR31::ReportDescription(),
      "The Optoins section could not be found in the following settings file...\r\n" + SettingsFile().string() + ".");
  // The details are still available from HuntERR31 after the error was caught. The report lists
  // the arguments as well, with the boolean shown as True.
  EXPECT_EQ(HuntERR31::ErrMethod(), "mSettings.SaveXMLSetting");
  EXPECT_THAT(
      HuntERR31::ErrReport(),
      HasSubstr(
          "    Call Stack: mSettings.SaveXMLSetting(sSectionName='Optoins', sProperty='MarkAsRead', vValue=True)"));
}

// Section and key names are compared as plain text. Put into a query such as [@Name='...'], the
// first text would read [@Name='' or '1'='1'] and match every section; a hit would show as
// "secret" instead of the default.
TEST_F(mSettingsDocTest, NamesWithQuotesAndBracketsAreMatchedLiterally) {
  mSettings::SaveXMLSetting("Options", "Key", "secret");
  // Texts that would change a path query if they were spliced into it.
  for (const char* section : {"' or '1'='1", "x\"] | //Section[@Name=\"Options", "Options'][1", "*"}) {
    SCOPED_TRACE(section);
    EXPECT_EQ(mSettings::GetXMLSettingText(section, "Key", "dflt"), "dflt");
    // Saving under such a name must fail like a misspelt section, not write into a section that
    // happens to match.
    EXPECT_EQ(RaisedBy([&] { mSettings::SaveXMLSetting(section, "Key", "x"); }).number, ERR_GENERAL);
  }
  // As an attribute test, "*" would match whichever key comes first.
  for (const char* key : {"Key] | //Property[@Key", "*", "@Key"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(mSettings::GetXMLSettingText("Options", key, "dflt"), "dflt");
  }
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "Key", "dflt"), "secret");

  // A section whose name holds quotes and brackets works like any other.
  const std::string odd = "Odd 'one' \"two\" [3]";
  // The section has to be created first, as a save into an unknown one raises.
  mSettings::CreateXMLSection(*G().goSettingsDoc, odd, "", "", "");
  mSettings::SaveXMLSetting(odd, "Key", "odd value");
  EXPECT_EQ(mSettings::GetXMLSettingText(odd, "Key", "dflt"), "odd value");
  EXPECT_EQ(Keys(odd), std::vector<std::string>{"Key=odd value"});
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "Key", "dflt"), "secret");
}

// A stored version that differs from the asked one costs the section its keys. A missing version
// counts as the text "1.0", so asking for "1.0" keeps the keys but asking for "1" drops them,
// although the numbers are equal. An empty asked version skips the comparison and leaves the
// stored version as it is.
TEST_F(mSettingsDocTest, SectionVersionsCompareAsText) {
  const struct {
    const char* stored;  // nullptr: no Version attribute
    const char* asked;
    bool keysKept;
    const char* versionAfter;  // nullptr: no Version attribute
  } cases[] = {
      {"2.0", "2.0", true, "2.0"}, {"1.0", "2.0", false, "2.0"}, {nullptr, "1.0", true, "1.0"},
      {nullptr, "1", false, "1"},  {"1.0", "", true, "1.0"},     {nullptr, "", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + " asked " + c.asked);
    XmlDoc doc;
    pugi::xml_node section = doc.append_child("Settings").append_child("Section");
    section.append_attribute("Name").set_value("Menu Builder");
    if (c.stored) section.append_attribute("Version").set_value(c.stored);
    pugi::xml_node properties = section.append_child("Properties");
    if (c.stored) properties.append_attribute("Version").set_value(c.stored);
    properties.append_child("Property").append_attribute("Width").set_value("100");

    // The section rule, then the same rule for Properties and Reports.
    mSettings::CreateXMLSection(doc, "Menu Builder", c.asked, "", "");
    // Looked up afresh, because a version mismatch may have replaced the element that the earlier
    // handle stood for.
    pugi::xml_node s = doc.child("Settings").child("Section");
    ASSERT_TRUE(s);
    // A mismatch must not leave a second section beside the old one.
    EXPECT_FALSE(s.next_sibling());
    EXPECT_EQ(static_cast<bool>(s.child("Properties").child("Property")), c.keysKept);
    // Reports is added even when the versions match, since the section started without one.
    EXPECT_TRUE(s.child("Reports"));
    if (c.versionAfter) {
      EXPECT_STREQ(s.attribute("Version").value(), c.versionAfter);
    } else {
      EXPECT_FALSE(s.attribute("Version"));
    }
    EXPECT_STREQ(s.attribute("Name").value(), "Menu Builder");

    // The second half needs the Property to be there still, so cases that have just lost it stop
    // here.
    if (!c.keysKept) continue;
    mSettings::CreateXMLSection(doc, "Menu Builder", "", c.asked, c.asked);
    s = doc.child("Settings").child("Section");
    EXPECT_EQ(static_cast<bool>(s.child("Properties").child("Property")), c.keysKept);
    // An empty asked version stamps nothing, so there is no version to compare.
    if (*c.asked) {
      EXPECT_STREQ(s.child("Properties").attribute("Version").value(), c.asked);
      EXPECT_STREQ(s.child("Reports").attribute("Version").value(), c.asked);
    }
  }
}

}  // namespace
}  // namespace qy::test
