#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/HuntERR31.h"
#include "core/mSettings.h"
#include "tests/core/FakeOutlook.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class AppSettingsTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    outlook = MakeOutlook(*machine);
    G() = Globals();  // as after loading: nothing set yet
    G().glOutlookVersion = 15;
    G().gsOutlookExtendedVersion = "15.0.0.4420";
  }
  std::string Option(const std::string& section, const std::string& key) {
    return mSettings::GetXMLSettingText(section, key, "<none>");
  }
  std::shared_ptr<qy::outlook::Application> outlook;
};

TEST_F(AppSettingsTest, FixesPathsNamesAndVersion) {
  mSettings::InitAppSettings(outlook);
  const Globals& g = G();
  EXPECT_EQ(g.gsAppFolder, AppFolder());
  EXPECT_EQ(g.gsErrorFileName, AppFolder() / "Error.log");
  EXPECT_EQ(g.gsSettingsFileName, AppFolder() / "Settings" / "Settings.xml");
  EXPECT_EQ(g.gsThemesFolder, AppFolder() / "Themes");
  EXPECT_EQ(P().settings.msLocalizationsFileName, AppFolder() / "Settings" / "Localizations.xml");
  EXPECT_EQ(g.gsAppVersion, "2.1.197");
  EXPECT_EQ(g.gsAppTitle, "Quillory");
  EXPECT_EQ(g.ghAppInstance, 0x10000000u);
  EXPECT_FALSE(g.gsEmailAddress.empty());
  EXPECT_EQ(g.gsHelpFile, (AppFolder() / "Quillory.chm").string());
}

TEST_F(AppSettingsTest, SearchMenuComesBackAfterAnOutlookUpgrade) {
  struct Case {
    const char* stored;  // nullptr: no setting yet
    std::int32_t running;
    const char* expected;
  } cases[] = {
      {nullptr, 11, "True"},
      {"12.0.6665.5000", 15, "True"},
      {"15.0.4420.1017", 14, "False"},
      {"14.0.7015.1000", 14, "False"},
  };
  for (const auto& c : cases) {
    G().goSettingsDoc.reset();
    std::filesystem::remove_all(AppFolder() / "Settings");
    G().glOutlookVersion = c.running;
    G().gsSettingsFileName = AppFolder() / "Settings" / "Settings.xml";
    mSettings::SaveXMLSetting("Options", "SearchMenu", false);
    if (c.stored) mSettings::SaveXMLSetting("Settings", "OutlookExtendedVersion", c.stored);
    mSettings::InitAppSettings(outlook);
    EXPECT_EQ(Option("Options", "SearchMenu"), c.expected) << (c.stored ? c.stored : "none");
  }
}

TEST_F(AppSettingsTest, OutlookAddinsList) {
  EXPECT_EQ(mSettings::OutlookAddins(outlook), "");
  AddAddIn(*outlook, "Lookeen");
  AddAddIn(*outlook, "broken", true);
  AddAddIn(*outlook, "Taglocity 3");
  EXPECT_EQ(mSettings::OutlookAddins(outlook), "Lookeen,Taglocity 3");
  EXPECT_EQ(mSettings::OutlookAddins(nullptr), "");  // recorded, not passed on
  EXPECT_THAT(ReadAnsi(AppFolder() / "Error.log"), HasSubstr("    Error Name: ERR_SAVE_ONLY \r\n"));
}

TEST_F(AppSettingsTest, MisspelledLocalizationFileIsTakenOver) {
  const auto settings = AppFolder() / "Settings";
  // Only the misspelled file: it moves to the correct name.
  WriteBytes(settings / "Localizatons.xml", "old");
  WriteBytes(settings / "Backup" / "Localizatons.xml", "oldbak");
  mSettings::InitAppSettings(outlook);
  EXPECT_EQ(ReadBytes(settings / "Localizations.xml"), "old");
  EXPECT_FALSE(std::filesystem::exists(settings / "Localizatons.xml"));
  EXPECT_FALSE(std::filesystem::exists(settings / "Backup" / "Localizatons.xml"));
  // Both: the correct one stays, the misspelled one goes.
  WriteBytes(settings / "Localizatons.xml", "stale");
  mSettings::InitAppSettings(outlook);
  EXPECT_EQ(ReadBytes(settings / "Localizations.xml"), "old");
  EXPECT_FALSE(std::filesystem::exists(settings / "Localizatons.xml"));
}

TEST_F(AppSettingsTest, FolderFromTheRegistrationWhenTheModuleHasNone) {
  P().module.path = "Quillory.dll";  // no folder part
  auto& reg = machine->registry();
  platform::HKEY key = 0;
  const std::string clsid = "{6D1D2F0A-0000-4000-8000-000000000001}";
  const std::string dll = (AppFolder() / "Quillory.dll").string() + std::string(1, '\0');
  ASSERT_EQ(reg.RegCreateKeyEx(platform::HKEY_CLASSES_ROOT, "TWQuillory.dsrAddIn\\Clsid", 0x3F, &key, nullptr), 0);
  reg.RegSetValueEx(key, "", platform::REG_SZ, reinterpret_cast<const std::uint8_t*>(clsid.c_str()),
                    static_cast<std::uint32_t>(clsid.size() + 1));
  reg.RegCloseKey(key);
  ASSERT_EQ(
      reg.RegCreateKeyEx(platform::HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", 0x3F, &key, nullptr), 0);
  reg.RegSetValueEx(key, "", platform::REG_SZ, reinterpret_cast<const std::uint8_t*>(dll.data()),
                    static_cast<std::uint32_t>(dll.size()));
  reg.RegCloseKey(key);

  mSettings::InitAppSettings(outlook);
  EXPECT_EQ(G().gsAppFolder, AppFolder());
  const std::string log = ReadAnsi(AppFolder() / "Error.log");
  EXPECT_THAT(log, HasSubstr("Error: The AppFolder was not found \r\n"));
  EXPECT_THAT(log, HasSubstr("Call Stack: CheckContinue: dsrAddIn.GetAppFolder.1()"));
}

TEST_F(AppSettingsTest, WithoutAFolderTheStartStopsAndWritesNothing) {
  P().module.path = "Quillory.dll";
  std::int32_t number = 0;
  try {
    mSettings::InitAppSettings(outlook);
  } catch (const PendingError& e) {
    number = e.number;
  }
  EXPECT_EQ(number, ERR_CANCEL);
  ASSERT_EQ(machine->ui().Shown().size(), 1u);
  EXPECT_EQ(machine->ui().Shown()[0].text, "The default application path could not be found for Quillory");
  EXPECT_EQ(machine->ui().Shown()[0].caption, "Quillory Load Error");
  EXPECT_EQ(machine->ui().Shown()[0].style, platform::MB_OK | platform::MB_ICONSTOP);
  EXPECT_TRUE(G().gsSettingsFileName.empty());
  EXPECT_FALSE(std::filesystem::exists("/Error.log"));
  EXPECT_FALSE(std::filesystem::exists("/Settings"));
}

}  // namespace
}  // namespace qy::test
