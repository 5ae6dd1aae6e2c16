// The search-syntax localization file, its cache and the language facts of
// Windows and Outlook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "platform/ComError.h"
#include "platform/outlook/Application.h"
#include "resources/Resources.h"
#include "tests/core/FakeOutlook.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

// Counts matches that do not overlap, because each search resumes behind the last match: "aa"
// occurs once in "aaa". `what` must not be empty, since the search advances by its length.
std::size_t Count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + what.size())) ++n;
  return n;
}

class LocalizationTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Points the settings at the path the tests read and write, so that the code under test and
    // the checks deal with the same file.
    P().settings.msLocalizationsFileName = File();
  }

  fs::path File() const { return AppFolder() / "Settings" / "Localizations.xml"; }
  fs::path Backup() const { return AppFolder() / "Settings" / "Backup" / "Localizations.xml"; }
  static std::string Resource() { return std::string(*resources::Find("LOCALIZATIONS.XML")); }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }

  // Takes the whole configuration, changes two facts and puts it back, so the rest of the machine
  // stays as it was. Facts the settings have already read are not dropped here; a test that
  // changes the machine midway has to clear them itself to see the change.
  void SetMachine(std::uint16_t uiLanguage, std::uint32_t major, std::uint32_t minor, std::uint32_t build) {
    auto c = machine->config();
    c.uiLanguage = uiLanguage;
    c.version = {major, minor, build, platform::VER_PLATFORM_WIN32_NT, ""};
    machine->SetConfig(c);
  }

  // A small localization file of our own: the given root attributes, an
  // "English - US" language whose Category is "custom:", and OSLanguages rows.
  void WriteOwnFile(const std::string& rootAttributes, const std::string& languages = "") {
    // `rootAttributes` is pasted right behind the element name, so it must be empty or begin with
    // a blank. "custom:" does not occur as a Category in the resource, which lets a lookup tell
    // which file is in use. German has an OSLanguage row here but no Language element, so choosing
    // it finds nothing in this file.
    WriteBytes(File(), "<?xml version=\"1.0\"?>\r\n<Localizations" + rootAttributes +
                           "><Languages>"
                           "<Language Name=\"English - US\"><Section Name=\"Search Syntax\"><Properties>"
                           "<Property Category=\"custom:\"/></Properties></Section></Language>" +
                           languages +
                           "</Languages><OSLanguages>"
                           "<OSLanguage ID=\"1033\" Name=\"English - United States\" Language=\"English - US\"/>"
                           "<OSLanguage ID=\"1031\" Name=\"German - Germany\" Language=\"German - Germany\"/>"
                           "</OSLanguages></Localizations>");
  }

  // The default equals the English text of the resource, so the answer alone does not tell a found
  // value from the default. A missing key would leave a warning in the log, which is why several
  // tests also expect an empty log.
  static std::string Category() { return mSettings::GetLocalization("Search Syntax", "Category", "category:"); }

  // Runs a keyword request that must fail; answers the error it raised.
  static PendingError Failing(const std::string& section, const std::string& key, const std::string& dflt) {
    try {
      mSettings::GetLocalization(section, key, dflt);
    } catch (const PendingError& e) {
      return e;
    }
    // Reached only when nothing was thrown. ADD_FAILURE marks the test as failed but lets it run
    // on, so the caller gets an empty error and its own checks fail too. An ASSERT macro cannot be
    // used in a function that returns a value.
    ADD_FAILURE() << "no failure for " << section << "/" << key;
    return {};
  }
};

TEST_F(LocalizationTest, FirstStartWritesTheFileFromTheResourceAndBacksItUpAtTheNextBuild) {
  ASSERT_FALSE(fs::exists(File()));
  EXPECT_EQ(Category(), "category:");
  EXPECT_EQ(ReadBytes(File()), Resource());
  // There was no earlier file to keep, so the build that creates the file makes no backup.
  EXPECT_FALSE(fs::exists(Backup()));

  // The language facts were read and noted in the settings.
  EXPECT_EQ(P().settings.msOSLanguageID, "1033");
  EXPECT_EQ(P().settings.msOSLanguageName, "English - United States");
  EXPECT_EQ(P().settings.msSearchLanguageName, "(System Default)");
  // The empty default makes sure that a match comes from the saved setting and not from the
  // fallback.
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "OSLanguageID", ""), "1033");
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "OSLanguageName", ""), "English - United States");

  // The cache stays until it is reset; the next build copies the file.
  EXPECT_EQ(mSettings::GetLocalization("Search Syntax", "IsRead", "read:true"), "read:true");
  EXPECT_FALSE(fs::exists(Backup()));
  mSettings::ResetLocalizationDoc();
  EXPECT_EQ(Category(), "category:");
  EXPECT_EQ(ReadBytes(Backup()), Resource());
  EXPECT_EQ(Log(), "");
}

TEST_F(LocalizationTest, AnotherVersionIsReplacedByTheResource) {
  // "2", "2.00" and " 2.0" would equal 2.0 as numbers but are replaced all the same, so the
  // version has to match as text. An empty attribute counts as another version, while a missing
  // one does not; see ARootWithoutVersionStaysInUse.
  for (const char* version : {"1.0", "2.00", "2", "", " 2.0"}) {
    // Without the reset the cache of the previous round would answer, and the file written next
    // would not be looked at.
    mSettings::ResetLocalizationDoc();
    WriteOwnFile(std::string(" Version=\"") + version + "\"");
    EXPECT_EQ(Category(), "category:") << version;
    EXPECT_EQ(ReadBytes(File()), Resource()) << version;
  }
}

TEST_F(LocalizationTest, AFileThatCannotBeDeletedStaysInUse) {
  WriteOwnFile(" Version=\"1.0\"");
  const std::string own = ReadBytes(File());
  // Version 1.0 would normally be replaced by the resource. The lock prevents the deletion, so the
  // lookup goes on with the old file and answers its "custom:", without an entry in the log.
  machine->files().Lock(File());
  EXPECT_EQ(Category(), "custom:");
  machine->files().Unlock(File());
  EXPECT_EQ(ReadBytes(File()), own);
  EXPECT_EQ(Log(), "");
}

TEST_F(LocalizationTest, ARootWithoutVersionStaysInUse) {
  WriteOwnFile("");
  const std::string own = ReadBytes(File());
  EXPECT_EQ(Category(), "custom:");
  EXPECT_EQ(ReadBytes(File()), own);
  // The file existed before this first build, so it is backed up at once, unlike on a first start.
  EXPECT_EQ(ReadBytes(Backup()), own);
  // The language list comes from the file as it is.
  const mSettings::ElementRef languages = mSettings::GetLanguagesElement();
  ASSERT_TRUE(languages.node);
  std::vector<std::string> names;
  for (pugi::xml_node l : languages.node.children("Language")) names.push_back(l.attribute("Name").value());
  // German is missing from the list although the file has an OSLanguage row for it: the names come
  // from the Languages element alone.
  EXPECT_EQ(names, std::vector<std::string>{"English - US"});
}

// The Windows language is first mapped to a search language, so Austrian German (3079) gets the
// German words. French (1036) has none of its own and depends on the version: 6.1 and later give
// the universal "System.Category:", while 6.0 and 5.1 give the English "category:".
TEST_F(LocalizationTest, LanguageFollowsWindowsLanguageAndVersion) {
  struct Case {
    std::uint16_t ui;
    std::uint32_t major, minor, build;
    const char* category;
  } cases[] = {
      {1031, 6, 1, 7601, "kategorie:"},          // German
      {3079, 5, 1, 2600, "kategorie:"},          // German (Austria), on XP as well
      {2057, 6, 2, 9200, "category:"},           // English (United Kingdom)
      {1036, 6, 1, 7601, "System.Category:"},    // French: Windows 7
      {1036, 6, 2, 9200, "System.Category:"},    // Windows 8
      {1036, 10, 0, 19045, "System.Category:"},  // unknown to the version table: later
      {1036, 6, 0, 6002, "category:"},           // Vista
      {1036, 5, 1, 2600, "category:"},           // XP
  };
  for (const Case& c : cases) {
    // Three things outlive a lookup: the cached document, the language ID and the Windows version.
    // All three are dropped before the machine changes, or a later case would be answered with the
    // facts of an earlier one.
    mSettings::ResetLocalizationDoc();
    P().settings.msOSLanguageID.clear();
    P().hardware.mlOSVersion = 0;
    SetMachine(c.ui, c.major, c.minor, c.build);
    EXPECT_EQ(Category(), c.category) << c.ui << " on " << c.major << "." << c.minor;
  }
  // An ID without an OSLanguage row would have logged a warning, so the empty log shows that
  // French is a known language that merely lacks its own search syntax.
  EXPECT_EQ(Log(), "");
}

TEST_F(LocalizationTest, TheOptionChoosesTheLanguage) {
  mSettings::SaveXMLSetting("Options", "SearchLanguageName", std::string("(Universal)"));
  EXPECT_EQ(Category(), "System.Category:");
  EXPECT_EQ(mSettings::SearchLanguageName(), "(Universal)");

  // A changed option shows after the next build only.
  mSettings::SaveXMLSetting("Options", "SearchLanguageName", std::string("German - Germany"));
  EXPECT_EQ(Category(), "System.Category:");
  // SearchLanguageName answers the language the cache was built with, not the option just saved.
  // Both move on together after ResetLocalizationDoc.
  EXPECT_EQ(mSettings::SearchLanguageName(), "(Universal)");
  mSettings::ResetLocalizationDoc();
  EXPECT_EQ(Category(), "kategorie:");
  EXPECT_EQ(mSettings::SearchLanguageName(), "German - Germany");
}

TEST_F(LocalizationTest, AnUnknownWindowsLanguageIsLoggedOnceAndFallsBack) {
  // 1147 has no OSLanguage row. The fallback then depends on the Windows version: universal names
  // on 6.1, English ones on 5.1 further down.
  SetMachine(1147, 6, 1, 7601);
  mSettings::SaveXMLSetting("Options", "SearchLanguageName", std::string("German - Germany"));
  EXPECT_EQ(Category(), "System.Category:");  // the option does not count then
  // This second lookup is served from the cache, so the warning must still be counted once below.
  EXPECT_EQ(mSettings::GetLocalization("Search Syntax", "From", "from:"), "System.Message.FromName:");
  const std::string log = Log();
  EXPECT_EQ(Count(log, "The localized 'OSLanguage' element could not be found."), 1u) << log;
  EXPECT_THAT(log, HasSubstr("mSettings.GetLocalizationLanguage"));
  EXPECT_THAT(log, HasSubstr("Error Number: " + std::to_string(ERR_SAVE_ONLY)));

  mSettings::ResetLocalizationDoc();
  // Only the version has to be read anew, as the language ID is 1147 on both machines. The new
  // build logs its own warning, which brings the total to two.
  P().hardware.mlOSVersion = 0;
  SetMachine(1147, 5, 1, 2600);
  EXPECT_EQ(Category(), "category:");
  EXPECT_EQ(Count(Log(), "The localized 'OSLanguage' element could not be found."), 2u);
}

TEST_F(LocalizationTest, AFileWithoutTheChosenLanguageIsRewritten) {
  mSettings::SaveXMLSetting("Options", "SearchLanguageName", std::string("German - Germany"));
  // Version 2.0 passes the version check, so the rewrite is caused by the missing German element
  // alone. The second attempt finds German in the resource's text, hence a single log entry and a
  // normal answer.
  WriteOwnFile(" Version=\"2.0\"");
  EXPECT_EQ(Category(), "kategorie:");
  EXPECT_EQ(ReadBytes(File()), Resource());
  const std::string log = Log();
  EXPECT_EQ(Count(log, "The 'German - Germany' element could not be found in the localization file."), 1u) << log;
  EXPECT_THAT(log, HasSubstr("CheckContinue: mSettings.LoadLocalizationDoc.1"));
}

TEST_F(LocalizationTest, AnOptionNamingAnUnknownLanguageFailsQuietly) {
  // Quotes of both kinds: the name is data and must not break the lookup.
  const std::string name = "Elvish \"Sindarin\" - Middle'earth";
  mSettings::SaveXMLSetting("Options", "SearchLanguageName", name);
  WriteOwnFile("");  // rewritten all the same
  // The lookup fails in the own file, the file is rewritten from the resource, and the name is
  // missing there too. Only then is the error raised, so the file ends up as the resource although
  // the request failed.
  const PendingError e = Failing("Search Syntax", "Category", "category:");
  EXPECT_EQ(e.number, ERR_SAVE_ONLY);
  EXPECT_THAT(e.description,
              HasSubstr("The '" + name + "' element could not be found in the following localization file..."))
      << e.description;
  EXPECT_THAT(e.description, HasSubstr("Call Stack: mSettings.LoadLocalizationDoc"));
  EXPECT_THAT(e.description, HasSubstr("Call Stack: mSettings.GetLocalization(sSectionName='Search Syntax'"));
  EXPECT_EQ(ReadBytes(File()), Resource());
  // No cache is left behind by the failed build, so a later request starts over instead of using a
  // document without a language.
  EXPECT_FALSE(P().settings.moLocalizationDoc);
  // The option is left as the user chose it.
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "SearchLanguageName", ""), name);
}

TEST_F(LocalizationTest, AMissingKeyWithDefaultIsReportedOnceUntilTheCacheIsDropped) {
  const std::string warning = "The property element could not be found in the following localization file...";
  EXPECT_EQ(mSettings::GetLocalization("Search Syntax", "NoSuchKey", "nosuch:"), "nosuch:");
  EXPECT_EQ(Count(Log(), warning), 1u);
  const std::string errorText = ReadAnsi(AppFolder() / "Error.txt");
  EXPECT_THAT(errorText, HasSubstr("Source: mSettings.GetLocalization.2")) << errorText;
  EXPECT_THAT(errorText, HasSubstr("<Localization><Section Name=\"Search Syntax\">")) << errorText;

  // The default of the first call was put into the cache under this key. The second call finds
  // "nosuch:" there, ignores its own "other:" and has nothing to report.
  EXPECT_EQ(mSettings::GetLocalization("Search Syntax", "NoSuchKey", "other:"), "nosuch:");  // remembered
  EXPECT_EQ(Count(Log(), warning), 1u);

  mSettings::ResetLocalizationDoc();
  EXPECT_EQ(mSettings::GetLocalization("Search Syntax", "NoSuchKey", "nosuch:"), "nosuch:");
  EXPECT_EQ(Count(Log(), warning), 2u);
  // The file itself is never changed by it.
  EXPECT_EQ(ReadBytes(File()), Resource());
}

// Unlike the default of a missing key, the default for a missing section is not remembered, so two
// equal calls leave two warnings.
TEST_F(LocalizationTest, AMissingSectionWithDefaultIsReportedEveryTime) {
  const std::string warning =
      "The section element could not be found in the following localization file...\r\n" + File().string() + ".";
  EXPECT_EQ(mSettings::GetLocalization("Other Syntax", "Category", "category:"), "category:");
  EXPECT_EQ(mSettings::GetLocalization("Other Syntax", "Category", "category:"), "category:");
  EXPECT_EQ(Count(Log(), warning), 2u) << Log();
  EXPECT_THAT(Log(), HasSubstr("CheckContinue: mSettings.GetLocalization.1"));
  EXPECT_THAT(ReadAnsi(AppFolder() / "Error.txt"), HasSubstr("Source: mSettings.GetLocalization.1"));
}

TEST_F(LocalizationTest, AMissingKeyOrSectionWithoutDefaultFails) {
  // Names must match exactly, including case: "category" is not "Category". The last section name
  // contains XPath syntax and must be taken as plain data that matches no section, not as part of
  // a query.
  struct Case {
    const char* section;
    const char* key;
    const char* text;
  } cases[] = {
      {"Search Syntax", "Someday", "The property element could not be found in the following localization file..."},
      {"Search Syntax", "category", "The property element could not be found in the following localization file..."},
      {"search syntax", "Category", "The section element could not be found in the following localization file..."},
      {"Search Syntax']|//*|x['", "Category",
       "The section element could not be found in the following localization file..."},
  };
  for (const Case& c : cases) {
    // The empty default makes the value a required one: the same gaps that only warn when a
    // default is given raise ERR_GENERAL here.
    const PendingError e = Failing(c.section, c.key, "");
    EXPECT_EQ(e.number, ERR_GENERAL) << c.section << "/" << c.key;
    EXPECT_THAT(e.description, HasSubstr(std::string(c.text) + "\r\n" + File().string() + ".")) << e.description;
  }
  EXPECT_EQ(Log(), "");  // the caller's central handler reports it
}

TEST_F(LocalizationTest, SaveLocalizationChangesTheCacheOnly) {
  try {
    // Saving does not build the cache by itself. Before the first lookup there is no section to
    // change, so the call fails.
    mSettings::SaveLocalization("Search Syntax", "Category", "x:");
    ADD_FAILURE() << "no cache: must fail";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_GENERAL);
    EXPECT_THAT(e.description,
                HasSubstr("The Search Syntax section could not be found in the following localizations file..."))
        << e.description;
  }
  EXPECT_EQ(Category(), "category:");
  mSettings::SaveLocalization("Search Syntax", "Category", "cat:");
  mSettings::SaveLocalization("Search Syntax", "Brand New", "new:");
  EXPECT_EQ(Category(), "cat:");
  // With an empty default a missing key would raise an error, so this answer proves that saving
  // added the new key to the cache.
  EXPECT_EQ(mSettings::GetLocalization("Search Syntax", "Brand New", ""), "new:");
  EXPECT_EQ(ReadBytes(File()), Resource());
  mSettings::ResetLocalizationDoc();
  EXPECT_EQ(Category(), "category:");
}

TEST_F(LocalizationTest, LanguagesElementListsTheSearchLanguages) {
  const mSettings::ElementRef languages = mSettings::GetLanguagesElement();
  // A pugi node is just a handle into its document and is valid only while that document lives, so
  // the result carries both.
  ASSERT_TRUE(languages.doc);
  ASSERT_TRUE(languages.node);
  std::vector<std::string> names;
  for (pugi::xml_node l : languages.node.children("Language")) names.push_back(l.attribute("Name").value());
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(names, (std::vector<std::string>{"(Universal)", "English - US", "German - Germany"}));
  // The file was written and the cache built on the way.
  EXPECT_EQ(ReadBytes(File()), Resource());
  EXPECT_TRUE(P().settings.moLocalizationDoc);
}

TEST_F(LocalizationTest, WindowsLanguageFactsAreKeptForTheRun) {
  SetMachine(3079, 6, 1, 7601);
  // These first calls read the facts and fix them. The machine and the option change afterwards
  // without any reset, so the second round must repeat the same three answers.
  EXPECT_EQ(mSettings::OSLanguageID(), "3079");
  EXPECT_EQ(mSettings::OSLanguageName(), "German - Austria");
  EXPECT_EQ(mSettings::SearchLanguageName(), "(System Default)");
  SetMachine(1033, 6, 1, 7601);
  mSettings::SaveXMLSetting("Options", "SearchLanguageName", std::string("(Universal)"));
  EXPECT_EQ(mSettings::OSLanguageID(), "3079");
  EXPECT_EQ(mSettings::OSLanguageName(), "German - Austria");
  EXPECT_EQ(mSettings::SearchLanguageName(), "(System Default)");
}

TEST_F(LocalizationTest, OutlookLanguage) {
  auto olApp = MakeOutlook(*machine, 15, 1031);
  G().golApp = olApp;
  EXPECT_EQ(mSettings::OutlookLanguageID(), "1031");
  EXPECT_EQ(mSettings::OutlookLanguageName(), "German - Germany");
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "OutlookLanguageID", ""), "1031");
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "OutlookLanguageName", ""), "German - Germany");
  // Asked once per run: Outlook is not asked again (a query would fail now).
  olApp->LanguageSettings()->SetUILanguage(1033);
  // Two traps are set: another language and a failing query. A second query would answer either
  // 1033 or an error text instead of the kept "1031".
  olApp->LanguageSettings()->faults.Fail("LanguageID", static_cast<std::int32_t>(0x80004005), "Unspecified error");
  EXPECT_EQ(mSettings::OutlookLanguageID(), "1031");
  EXPECT_EQ(Log(), "");
}

TEST_F(LocalizationTest, AFailedOutlookQueryAnswersItsDescriptionAndIsAskedAgain) {
  // Fixed Windows facts keep the report header from asking the machine.
  P().settings.msOSLanguageID = "1033";
  P().settings.msOSLanguageName = "English - United States";
  P().settings.msSearchLanguageName = "(System Default)";

  // Without Outlook's application object.
  const std::string noObject = mSettings::OutlookLanguageID();
  // The error text itself is returned in place of an ID. The line number depends on the source, so
  // the pattern accepts any digits.
  EXPECT_TRUE(std::regex_match(noObject, std::regex("'Object variable or With block variable not set' at Line [0-9]+")))
      << noObject;
  EXPECT_EQ(P().settings.msOutlookLanguageID, "");
  // "(none)" comes back only if nothing was saved; with an empty default, a saved empty text would
  // look the same.
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "OutlookLanguageID", "(none)"), "(none)");
  std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Error Method: mSettings.OutlookLanguageID")) << log;
  EXPECT_THAT(log, HasSubstr("Error Number: " + std::to_string(ERR_SAVE_ONLY)));
  EXPECT_THAT(log, HasSubstr("Env: msOutlookLanguageID=''"));

  // A failing query.
  auto olApp = MakeOutlook(*machine, 15, 1031);
  olApp->LanguageSettings()->faults.Fail("LanguageID", static_cast<std::int32_t>(0x80004005), "Unspecified error");
  G().golApp = olApp;
  EXPECT_EQ(mSettings::OutlookLanguageID(), "'Unspecified error' at Line 0");

  // The name of the failure text is "Undefined", but it is neither kept nor saved.
  EXPECT_EQ(mSettings::OutlookLanguageName(), "Undefined");
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "OutlookLanguageName", "(none)"), "(none)");

  // Once Outlook answers, both the id and the real name are kept.
  olApp->LanguageSettings()->faults.Heal("LanguageID");
  // Asking for the name fetches the ID again, since the failed attempts left none behind. The ID
  // is then checked on the next line.
  EXPECT_EQ(mSettings::OutlookLanguageName(), "German - Germany");
  EXPECT_EQ(mSettings::OutlookLanguageID(), "1031");
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "OutlookLanguageName", ""), "German - Germany");
}

TEST_F(LocalizationTest, TheReportHeaderShowsTheLanguageFacts) {
  SetMachine(1031, 6, 1, 7601);
  // Outlook's object is gone: its language fails inside the header.
  TopLevel({"mTest.Fail"}, [] { Raise(ERR_GENERAL, "Something failed"); });
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Language: German - Germany  ID: 1031")) << log;
  // The expected text stops at "at Line" because the number behind it changes with the source.
  EXPECT_THAT(log,
              HasSubstr("Outlook Language: Undefined  ID: 'Object variable or With block variable not set' at Line"))
      << log;
  EXPECT_THAT(log, HasSubstr("Search Syntax: (System Default)")) << log;
  EXPECT_THAT(log, HasSubstr("Error Method: mTest.Fail")) << log;
  // Only the failure itself is in the log: the header's own failures record nothing.
  EXPECT_EQ(Count(log, "Error Method:"), 1u) << log;
  // Building the header ran into an error of its own, yet the current error must still be the one
  // that was raised first.
  EXPECT_EQ(HuntERR31::ErrNumber(), ERR_GENERAL);
}

}  // namespace
}  // namespace qy::test
