#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mActions.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/qyRegistry.h"
#include "platform/Registry.h"
#include "platform/Win32.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace platform;

constexpr const char* kBranch = "Software\\Tarnwick\\Quillory";

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

class RegistryBranchTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    Globals& g = G();
    g.glOutlookVersion = 14;
    g.gsOutlookExtendedVersion = "14.0.7015.1000";
    g.gsOutlookAddins = "Quillory,Other Tool";
    g.gsEmailAddress = "help@mail.tarnwick.example";
  }

  // A value of the run-time branch; "<none>" when missing.
  Variant Reg(const std::string& section, const std::string& key) {
    return mShared::GetRegSetting(section, key, "<none>");
  }
  std::string Xml(const std::string& section, const std::string& key) {
    return mSettings::GetXMLSettingText(section, key, "<none>");
  }
  bool KeyExists(const std::string& key) {
    qyRegistry r;
    r.ClassKey(HKEY_CURRENT_USER);
    r.SectionKey(key);
    return r.KeyExists();
  }
  void MakeKey(const std::string& key) {
    HKEY h = 0;
    ASSERT_EQ(machine->registry().RegCreateKeyEx(HKEY_CURRENT_USER, key, KEY_ALL_ACCESS_LEGACY, &h, nullptr),
              ERROR_SUCCESS);
    machine->registry().RegCloseKey(h);
  }
  // The OutlookAddin properties of the section "Outlook Addins".
  std::vector<std::string> AddinProperties() {
    std::vector<std::string> out;
    for (pugi::xml_node s : G().goSettingsDoc->document_element().children("Section")) {
      if (std::string_view(s.attribute("Name").value()) != "Outlook Addins") continue;
      for (pugi::xml_node p : s.child("Properties").children("Property")) {
        if (pugi::xml_attribute a = p.attribute("OutlookAddin")) out.push_back(a.value());
      }
    }
    return out;
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
  std::string Trace() { return ReadAnsi(AppFolder() / "DebugCurrent.log"); }
};

TEST_F(RegistryBranchTest, FirstStartCreatesTheBranch) {
  mSettings::SaveXMLSetting("Settings", "MenusFileName", "C:\\Menus\\My Menus.xml");
  ASSERT_FALSE(KeyExists("Software\\Tarnwick"));

  mSettings::RestoreRegSettings();

  EXPECT_EQ(Reg("Settings", "StartupCount"), Variant("1"));
  EXPECT_EQ(Reg("Settings", "AppFolder"), Variant(AppFolder().string()));
  EXPECT_EQ(Reg("Settings", "Version"), Variant("1.0"));
  EXPECT_EQ(Reg("Settings", "OutlookExtendedVersion"), Variant("14.0.7015.1000"));
  EXPECT_EQ(Reg("Settings", "OutlookAddins"), Variant("Quillory,Other Tool"));

  EXPECT_EQ(Xml("Settings", "RestartCount"), "<none>");
  EXPECT_EQ(Xml("Settings", "RestartTime"), "<none>");
  EXPECT_EQ(Xml("Settings", "AppFolder"), AppFolder().string());
  EXPECT_EQ(Xml("Settings", "Version"), "2.1.197");
  EXPECT_EQ(Xml("Settings", "OutlookExtendedVersion"), "14.0.7015.1000");

  EXPECT_EQ(G().gsMenusFileName, "C:\\Menus\\My Menus.xml");
  EXPECT_EQ(G().gsEmailAddress, "help@mail.tarnwick.example");
  EXPECT_EQ(Log(), "");
}

TEST_F(RegistryBranchTest, SettingsOfTheDocumentOverrideTheEmailAddress) {
  mSettings::SaveXMLSetting("Settings", "EmailAddress", "help@desk.tarnwick.example");
  mSettings::SaveXMLSetting("Settings", "Version", "2.0.150");
  mSettings::RestoreRegSettings();
  EXPECT_EQ(G().gsEmailAddress, "help@desk.tarnwick.example");
  EXPECT_EQ(G().gsMenusFileName, "");
  EXPECT_EQ(Reg("Settings", "Version"), Variant("2.0.150"));  // the previous start's version
  EXPECT_EQ(Xml("Settings", "Version"), "2.1.197");
}

// A handed settings file cannot send the support mail, with the logs and
// data files, elsewhere: an address outside the maker's mail domains is
// refused at every start and the built-in one used; the refusal is
// recorded the first time only.
TEST_F(RegistryBranchTest, ASupportAddressOutsideTheMakersDomainsIsRefusedAndRecordedOnce) {
  struct Case {
    const char* setting;
    const char* used;
  };
  const Case cases[] = {
      {"help@evil.test", "support@tarnwick.example"},
      {"help@tarnwick.example.evil.test", "support@tarnwick.example"},
      {"help@tarnwick.example?cc=x@evil.test", "support@tarnwick.example"},
      {"Help <help@evil.test>", "support@tarnwick.example"},
      {"help@desk.tarnwick.example", "help@desk.tarnwick.example"},
  };
  for (const Case& c : cases) {
    mSettings::SaveXMLSetting("Settings", "EmailAddress", c.setting);
    for (int start = 0; start < 2; ++start) {
      mSettings::RestoreRegSettings();
      EXPECT_EQ(G().gsEmailAddress, c.used) << c.setting;
      EXPECT_EQ(mActions::SupportAddress(), c.used) << c.setting;
    }
  }
  const std::string log = Log();
  for (const Case& c : cases) {
    std::size_t count = 0;
    const std::string recorded = std::string("sAddress='") + c.setting + "'";
    for (std::size_t at = log.find(recorded); at != std::string::npos; at = log.find(recorded, at + 1)) ++count;
    EXPECT_EQ(count, std::string(c.used) == c.setting ? 0u : 1u) << c.setting << "\n" << log;
  }
  // Whatever set the address in memory, the mail goes only to the maker.
  G().gsEmailAddress = "help@evil.test";
  EXPECT_EQ(mActions::SupportAddress(), "support@tarnwick.example");
}

TEST_F(RegistryBranchTest, UncleanEndsAreCountedAndTheStaleBranchGoes) {
  mSettings::RestoreRegSettings();
  mShared::SaveRegSetting("Dialog", "Result", "6");  // left behind by the run that ended badly

  clock->Advance(60 * 60 * 1000);  // an hour later
  mSettings::RestoreRegSettings();
  EXPECT_EQ(Reg("Settings", "StartupCount"), Variant("2"));
  EXPECT_EQ(Xml("Settings", "RestartCount"), "1");
  EXPECT_EQ(Xml("Settings", "RestartTime"), "3/7/2012 3:30:15 PM");
  EXPECT_FALSE(KeyExists(std::string(kBranch) + "\\Dialog"));
  EXPECT_EQ(Reg("Settings", "Version"), Variant("2.1.197"));

  clock->Advance(24 * 60 * 60 * 1000);
  mSettings::RestoreRegSettings();
  EXPECT_EQ(Reg("Settings", "StartupCount"), Variant("3"));
  EXPECT_EQ(Xml("Settings", "RestartCount"), "2");
  EXPECT_EQ(Xml("Settings", "RestartTime"), "3/8/2012 3:30:15 PM");
  EXPECT_EQ(Log(), "");
}

// A start-up count that gives no number of starts is recorded and taken as
// one start that ended badly: the stale branch goes, the restart is noted and
// the start-up goes on. A number of another type still counts.
TEST_F(RegistryBranchTest, AStartupCountThatIsNoCountIsTakenAsOneUncleanEnd) {
  struct Case {
    const char* name;
    std::uint32_t type;
    std::string data;      // the stored bytes (a text without its terminator)
    std::string restarts;  // RestartCount afterwards
    std::string startups;  // StartupCount afterwards
    bool recorded;
  } cases[] = {
      {"text", REG_SZ, "many", "1", "2", true},
      {"empty text", REG_SZ, "", "1", "2", true},
      {"negative", REG_SZ, "-3", "1", "2", true},
      {"too large", REG_SZ, "99999999999", "1", "2", true},
      {"largest number", REG_SZ, "2147483647", "1", "2", true},
      {"binary", REG_BINARY, std::string("\x01\x02", 2), "1", "2", true},
      {"several texts", REG_MULTI_SZ, std::string("one\0two\0", 8), "1", "2", true},
      {"negative number", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4), "1", "2", true},
      {"number", REG_DWORD, std::string("\x04\0\0\0", 4), "4", "5", false},
      {"text number", REG_SZ, "7", "7", "8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(AppFolder() / "Error.log");
    mSettings::SaveXMLSetting("Settings", "RestartCount", "<none>");
    mShared::SaveRegSetting("Dialog", "Result", "6");  // left behind by the run that ended badly
    MakeKey(std::string(kBranch) + "\\Settings");
    HKEY h = 0;
    ASSERT_EQ(machine->registry().RegOpenKeyEx(HKEY_CURRENT_USER, std::string(kBranch) + "\\Settings",
                                               KEY_ALL_ACCESS_LEGACY, &h),
              ERROR_SUCCESS);
    std::string bytes = c.data;
    if (c.type == REG_SZ) bytes.push_back('\0');
    ASSERT_EQ(machine->registry().RegSetValueEx(h, "StartupCount", c.type,
                                                reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                static_cast<std::uint32_t>(bytes.size())),
              ERROR_SUCCESS);
    machine->registry().RegCloseKey(h);

    EXPECT_NO_THROW(mSettings::RestoreRegSettings());

    EXPECT_EQ(Reg("Settings", "StartupCount"), Variant(c.startups));
    EXPECT_EQ(Xml("Settings", "RestartCount"), c.restarts);
    EXPECT_FALSE(KeyExists(std::string(kBranch) + "\\Dialog"));
    EXPECT_EQ(Reg("Settings", "AppFolder"), Variant(AppFolder().string()));  // the rest of the step ran
    const std::string log = Log();
    EXPECT_EQ(Count(log, "The start-up count of the run-time registry branch cannot be read"), c.recorded ? 1u : 0u)
        << log;
    if (c.recorded) {
      EXPECT_THAT(log, HasSubstr("    Error Name: ERR_SAVE_ONLY \r\n"));
      EXPECT_THAT(log, HasSubstr("    Call Stack: CheckContinue: mSettings.RestoreRegSettings"));
    }
    mSettings::RemoveRegSettings();  // a clean end: the next case starts without a branch
  }
}

TEST_F(RegistryBranchTest, DiagnosticsKeepTheTraceOfTheRunThatEndedBadly) {
  G().gbDiagnostics = true;
  mSettings::RestoreRegSettings();  // first start: nothing to keep, nothing fails
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "DebugRestart.log"));
  EXPECT_EQ(Log(), "");

  WriteBytes(AppFolder() / "DebugPrevious.log", "old trace\r\n");
  WriteBytes(AppFolder() / "DebugCurrent.log", "");
  mSettings::RestoreRegSettings();
  EXPECT_EQ(ReadBytes(AppFolder() / "DebugRestart.log"), "old trace\r\n");
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "DebugPrevious.log"));

  const std::string trace = Trace();
  EXPECT_THAT(trace, HasSubstr("Time: 03/07/12 14:30:15.00, Source: mSettings.RestoreRegSettings\r\n"));
  EXPECT_THAT(trace,
              HasSubstr("Source: mShared.ReadRegistry Software\\Tarnwick\\Quillory\\Settings\\StartupCount\r\n"));
  EXPECT_THAT(
      trace, HasSubstr("Source: mShared.WriteRegistry Software\\Tarnwick\\Quillory\\Settings\\StartupCount\\ = 2\r\n"));
  EXPECT_THAT(trace, HasSubstr("Source: mShared.WriteRegistry Software\\Microsoft\\Office\\14.0\\Outlook\\Preferences"
                               "\\AcceptCategories\\ = 1\r\n"));
  EXPECT_EQ(Log(), "");
}

TEST_F(RegistryBranchTest, WithoutDiagnosticsNoTraceFileIsTouched) {
  mSettings::RestoreRegSettings();
  WriteBytes(AppFolder() / "DebugPrevious.log", "old trace\r\n");
  mSettings::RestoreRegSettings();
  EXPECT_EQ(Xml("Settings", "RestartCount"), "1");
  EXPECT_EQ(ReadBytes(AppFolder() / "DebugPrevious.log"), "old trace\r\n");
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "DebugRestart.log"));
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "DebugCurrent.log"));
}

TEST_F(RegistryBranchTest, OutlooksOwnValuesByVersion) {
  struct Case {
    std::int32_t version;
    bool preferences;
    bool doNotDisable;
  } cases[] = {{11, false, false}, {12, true, false}, {14, true, false}, {15, true, true}, {16, true, true}};
  for (const Case& c : cases) {
    G().glOutlookVersion = c.version;
    mSettings::RestoreRegSettings();
    const std::string office = "Software\\Microsoft\\Office\\" + std::to_string(c.version) + ".0\\Outlook\\";
    const auto read = [&](const std::string& key, const std::string& name) {
      qyRegistry r;
      r.ClassKey(HKEY_CURRENT_USER);
      r.SectionKey(office + key);
      r.ValueKey(name);
      r.Default(Variant("<none>"));
      Variant v = r.RegValue();
      if (r.ValueExists()) {
        EXPECT_EQ(r.ValueType(), 4) << c.version << " " << name;
      }
      return v;
    };
    const Variant on = c.preferences ? Variant(std::int32_t{1}) : Variant("<none>");
    EXPECT_EQ(read("Preferences", "AcceptCategories"), on) << c.version;
    EXPECT_EQ(read("Preferences", "SendPersonalCategories"), on) << c.version;
    EXPECT_EQ(read("Resiliency\\DoNotDisableAddinList", "TWQuillory.dsrAddIn"),
              c.doNotDisable ? Variant(std::int32_t{1}) : Variant("<none>"))
        << c.version;
    if (c.version == 11) {
      EXPECT_FALSE(KeyExists("Software\\Microsoft\\Office\\11.0"));
    }
  }
}

TEST_F(RegistryBranchTest, TheOutlookAddinsSectionIsRebuilt) {
  struct Case {
    const char* addins;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {}},
      {"Quillory", {"Quillory"}},
      {"Quillory, Other Tool ,  Third", {"Quillory", "Other Tool", "Third"}},
      {"Maker, Inc. Add-in", {"Maker", "Inc. Add-in"}},
      {"A,,B", {"A", "", "B"}},
  };
  for (const Case& c : cases) {
    G().gsOutlookAddins = c.addins;
    mSettings::RestoreRegSettings();
    EXPECT_EQ(AddinProperties(), c.expected) << c.addins;
    EXPECT_EQ(Reg("Settings", "OutlookAddins"), Variant(c.addins));
  }
}

TEST_F(RegistryBranchTest, OtherPropertiesOfTheAddinsSectionStay) {
  mSettings::RestoreRegSettings();
  pugi::xml_node properties;
  for (pugi::xml_node s : G().goSettingsDoc->document_element().children("Section")) {
    if (std::string_view(s.attribute("Name").value()) == "Outlook Addins") properties = s.child("Properties");
  }
  ASSERT_TRUE(properties);
  properties.append_child("Property").append_attribute("Keep").set_value("yes");
  G().gsOutlookAddins = "New One";
  mSettings::RestoreRegSettings();
  EXPECT_EQ(AddinProperties(), std::vector<std::string>{"New One"});
  EXPECT_STREQ(properties.find_child_by_attribute("Property", "Keep", "yes").attribute("Keep").value(), "yes");
}

TEST_F(RegistryBranchTest, AMissingAddinsSectionStopsTheStartUp) {
  mSettings::GetXMLSetting("Settings", "Version", "1.0");  // loads the document
  pugi::xml_node root = G().goSettingsDoc->document_element();
  for (pugi::xml_node s = root.child("Section"); s; s = s.next_sibling("Section")) {
    if (std::string_view(s.attribute("Name").value()) == "Outlook Addins") {
      root.remove_child(s);
      break;
    }
  }
  G().glOutlookVersion = 15;
  try {
    mSettings::RestoreRegSettings();
    FAIL() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_THAT(e.description, HasSubstr("Error: The Outlook Addins section could not be found in the following "
                                         "settings file...\r\n" +
                                         G().gsSettingsFileName.string() + "."));
  }
  // The registry part before it is done; Outlook's values come after it.
  EXPECT_EQ(Reg("Settings", "OutlookAddins"), Variant("Quillory,Other Tool"));
  EXPECT_FALSE(KeyExists("Software\\Microsoft\\Office\\15.0"));
}

TEST_F(RegistryBranchTest, DeleteHKCUBranchRemovesTheWholeTree) {
  for (const char* k : {"Software\\Tarnwick\\X\\A\\A1", "Software\\Tarnwick\\X\\A\\A2", "Software\\Tarnwick\\X\\B",
                        "Software\\Tarnwick\\Y"})
    MakeKey(k);
  mShared::WriteRegistry(1, HKEY_CURRENT_USER, "Software\\Tarnwick\\X\\A\\A1", "V", "x", false);
  mSettings::DeleteHKCUBranch("Software\\Tarnwick\\X");
  EXPECT_FALSE(KeyExists("Software\\Tarnwick\\X"));
  EXPECT_TRUE(KeyExists("Software\\Tarnwick\\Y"));
  EXPECT_EQ(Log(), "");
}

TEST_F(RegistryBranchTest, DeleteHKCUBranchGoesDeepestFirstAndGoesOnPastAKeyThatStays) {
  for (const char* k : {"Software\\Tarnwick\\X\\A\\A1", "Software\\Tarnwick\\X\\A\\A2", "Software\\Tarnwick\\X\\B"})
    MakeKey(k);
  ASSERT_EQ(machine->registry().DenyWrite(HKEY_CURRENT_USER, "Software\\Tarnwick\\X\\A"), ERROR_SUCCESS);
  mSettings::DeleteHKCUBranch("Software\\Tarnwick\\X");

  // Below the protected key everything went; beside it too; it and its parent stay.
  EXPECT_FALSE(KeyExists("Software\\Tarnwick\\X\\A\\A1"));
  EXPECT_FALSE(KeyExists("Software\\Tarnwick\\X\\A\\A2"));
  EXPECT_FALSE(KeyExists("Software\\Tarnwick\\X\\B"));
  EXPECT_TRUE(KeyExists("Software\\Tarnwick\\X\\A"));
  const std::string log = Log();
  EXPECT_EQ(Count(log, "Error: Failed to delete a registry Key"), 2u) << log;
  EXPECT_EQ(Count(log, "Error: Failed to delete the registry key"), 2u) << log;
  EXPECT_EQ(Count(log, "Error Name: ERR_SAVE_ONLY"), 4u) << log;
  EXPECT_THAT(log, HasSubstr("Call Stack: mSettings.DeleteHKCUBranch(sRegPath='Software\\Tarnwick\\X\\A')"));
  EXPECT_THAT(log, HasSubstr("Env: Key='A2', sKey={Array}, lKeyCount=2"));
}

TEST_F(RegistryBranchTest, DeleteHKCUBranchOfAMissingKeyDeletesNothing) {
  MakeKey("Software\\Tarnwick\\Y");
  mSettings::DeleteHKCUBranch("Software\\Tarnwick\\Nowhere");
  EXPECT_THAT(Log(), HasSubstr("Error: A registry key failed to open."));
  EXPECT_THAT(Log(), Not(HasSubstr("Failed to delete")));
  EXPECT_TRUE(KeyExists("Software\\Tarnwick\\Y"));
}

TEST_F(RegistryBranchTest, CleanShutDownRemovesTheBranchAndTheEmptyMakerKey) {
  mSettings::RestoreRegSettings();
  mShared::SaveRegSetting("Progress Bar", "Value", "-2");
  G().gsMenusFileName = "C:\\Menus\\Other.xml";

  mSettings::RemoveRegSettings();
  EXPECT_FALSE(KeyExists("Software\\Tarnwick"));
  EXPECT_TRUE(KeyExists("Software"));
  EXPECT_EQ(Xml("Settings", "MenusFileName"), "C:\\Menus\\Other.xml");
  EXPECT_EQ(Log(), "");

  // The next start is a clean one.
  mSettings::RestoreRegSettings();
  EXPECT_EQ(Reg("Settings", "StartupCount"), Variant("1"));
  EXPECT_EQ(Xml("Settings", "RestartCount"), "<none>");
}

TEST_F(RegistryBranchTest, OtherProductsOfTheMakerKeepTheirKeys) {
  mShared::WriteRegistry(1, HKEY_CURRENT_USER, "Software\\Tarnwick\\OtherProduct\\Settings", "Path", "C:\\Other",
                         false);
  mSettings::RestoreRegSettings();
  mSettings::RestoreRegSettings();  // an unclean restart
  EXPECT_EQ(Xml("Settings", "RestartCount"), "1");
  EXPECT_EQ(
      mShared::ReadRegistry(HKEY_CURRENT_USER, "Software\\Tarnwick\\OtherProduct\\Settings", "Path", "<none>", false),
      Variant("C:\\Other"));

  mSettings::RemoveRegSettings();
  EXPECT_FALSE(KeyExists(kBranch));
  EXPECT_EQ(
      mShared::ReadRegistry(HKEY_CURRENT_USER, "Software\\Tarnwick\\OtherProduct\\Settings", "Path", "<none>", false),
      Variant("C:\\Other"));
  EXPECT_EQ(Log(), "");
}

TEST_F(RegistryBranchTest, AValueOnTheMakerKeyKeepsIt) {
  mShared::WriteRegistry(1, HKEY_CURRENT_USER, "Software\\Tarnwick", "InstallDir", "C:\\Tarnwick", false);
  mSettings::RestoreRegSettings();
  mSettings::RemoveRegSettings();
  EXPECT_FALSE(KeyExists(kBranch));
  EXPECT_EQ(mShared::ReadRegistry(HKEY_CURRENT_USER, "Software\\Tarnwick", "InstallDir", "<none>", false),
            Variant("C:\\Tarnwick"));
}

TEST_F(RegistryBranchTest, AProtectedKeyInTheBranchIsReportedAndTheShutDownGoesOn) {
  mSettings::RestoreRegSettings();
  mShared::SaveRegSetting("Dialog", "Result", "1");
  ASSERT_EQ(machine->registry().DenyWrite(HKEY_CURRENT_USER, std::string(kBranch) + "\\Dialog"), ERROR_SUCCESS);
  G().gsMenusFileName = "C:\\m.xml";
  EXPECT_NO_THROW(mSettings::RemoveRegSettings());
  EXPECT_EQ(Xml("Settings", "MenusFileName"), "C:\\m.xml");
  EXPECT_FALSE(KeyExists(std::string(kBranch) + "\\Settings"));
  EXPECT_TRUE(KeyExists(std::string(kBranch) + "\\Dialog"));
  const std::string log = Log();
  // The protected key and the branch above it, each reported twice; the maker's key is left alone.
  EXPECT_EQ(Count(log, "Error: Failed to delete a registry Key"), 2u) << log;
  EXPECT_EQ(Count(log, "Error: Failed to delete the registry key"), 2u) << log;
}

TEST_F(RegistryBranchTest, RegistrySettingsAreTextAndReadBackUnchanged) {
  machine->system().SetEnvironmentVariable("TEMP", "C:\\Tmp");
  mShared::SaveRegSetting("Settings", "MenusFileName", "C:\\x\\%TEMP%\\m.xml");
  mShared::SaveRegSetting("Settings", "Count", std::int32_t{12});
  EXPECT_EQ(Reg("Settings", "MenusFileName"), Variant("C:\\x\\%TEMP%\\m.xml"));
  EXPECT_EQ(Reg("Settings", "Count"), Variant("12"));
  // A missing value answers the default as it was given.
  EXPECT_EQ(mShared::GetRegSetting("Settings", "Missing", std::int32_t{0}), Variant(std::int32_t{0}));
  // Written anywhere else with the expandable type, it is expanded.
  mShared::WriteRegistry(2, HKEY_CURRENT_USER, "Software\\Tarnwick\\Test", "P", "%TEMP%\\x", false);
  EXPECT_EQ(mShared::ReadRegistry(HKEY_CURRENT_USER, "Software\\Tarnwick\\Test", "P", "", false),
            Variant("C:\\Tmp\\x"));
}

TEST_F(RegistryBranchTest, TraceLinesOnlyWithTheDebugFlagAndDiagnostics) {
  mShared::SaveRegSetting("Settings", "A", "1");
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "DebugCurrent.log"));
  G().gbDiagnostics = true;
  mShared::WriteRegistry(3, HKEY_CURRENT_USER, "Software\\Tarnwick\\Test", "Bin", Variant(ByteArray{'h', 0, 'i', 0}),
                         true);
  mShared::WriteRegistry(1, HKEY_CURRENT_USER, "Software\\Tarnwick\\Test", "Quiet", "q", false);
  mShared::ReadRegistry(HKEY_CURRENT_USER, "Software\\Tarnwick\\Test", "Quiet", "", false);
  mShared::GetRegSetting("Settings", "A", "");
  const std::string trace = Trace();
  EXPECT_THAT(trace, HasSubstr("Source: mShared.WriteRegistry Software\\Tarnwick\\Test\\Bin\\ = hi\r\n"));
  EXPECT_THAT(trace, HasSubstr("Source: mShared.ReadRegistry Software\\Tarnwick\\Quillory\\Settings\\A\r\n"));
  EXPECT_THAT(trace, Not(HasSubstr("Quiet")));
}

TEST_F(RegistryBranchTest, AFailedWriteIsRecordedAtEachLevelAndPassedOn) {
  try {
    mShared::WriteRegistry(4, HKEY_CURRENT_USER, "Software\\Tarnwick\\Test", "D", "7", false);
    FAIL() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_THAT(e.description, HasSubstr("Error: The registry value was not a valid data type."));
    EXPECT_THAT(e.description, HasSubstr("Call Stack: qyRegistry.RegValue("));
    EXPECT_THAT(e.description, HasSubstr("Call Stack: mShared.WriteRegistry("));
  }
  try {
    mShared::SaveRegSetting("Settings", "N", Variant(VNull{}));
    FAIL() << "no failure";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, VBERR_TYPE_MISMATCH);
    EXPECT_THAT(e.description, HasSubstr("Call Stack: mShared.SaveRegSetting("));
    EXPECT_THAT(e.description, HasSubstr("Env: gsAppTitle='Quillory'"));
  }
}

}  // namespace
}  // namespace qy::test
