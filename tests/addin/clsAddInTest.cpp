#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/clsAddIn.h"
#include "addin/frmHidden.h"
#include "addin/mEvents.h"
#include "addin/mSinkButton.h"
#include "addin/mSinkExpl.h"
#include "addin/mSinkInsp.h"
#include "categories/mCatActions.h"
#include "categories/mSpecialDocs.h"
#include "core/CallsUp.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/qyRegistry.h"
#include "menus/mRibbonBar.h"
#include "platform/Files.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/Session.h"
#include "platform/win/Windows.h"
#include "resources/Resources.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mUpdates.h"
#include "tests/addin/RecordingRibbon.h"
#include "tests/core/Fixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// What the emulated profile holds at start.
struct Profile {
  bool explorer = false;        // a main window on the Inbox
  bool secondExplorer = false;  // another one on the Calendar
  bool inspector = false;       // the item window of the mail "trip"
  bool journalAndJunk = true;   // the store has Journal and Junk E-mail
  std::string addins;           // more COMAddIn elements
};

Profile Main() {
  Profile p;
  p.explorer = true;
  return p;
}

std::string MailboxXml(const Profile& p) {
  std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<Mailbox UILanguage="1033" UserName="Anna Lee" UserAddress="anna.lee@example.com">
  <Categories>
    <Category Name="Business" Color="8"/>
    <Category Name="Personal" Color="5"/>
    <Category Name="Travel" Color="2"/>
  </Categories>
  <COMAddIns>
    <COMAddIn ProgId="TWQuillory.dsrAddIn" Description="Quillory Add-in for Outlook" Connect="True"/>)" +
                    p.addins + R"(
  </COMAddIns>
  <Store Name="Mailbox - Anna Lee" FilePath="C:\Mail\anna.pst" Default="True">
    <Folder Name="Inbox" Default="Inbox">
      <Item Id="budget" Class="Mail" Subject="Budget 2012" Categories="Business" SenderName="Ben Ortiz"
            To="Anna Lee" ReceivedTime="2012-03-06 09:15:00"/>
      <Item Id="trip" Class="Mail" Subject="RE: Trip to Lisbon" Categories="Travel, Personal" SenderName="Carla Diaz"
            To="Anna Lee" ReceivedTime="2012-03-06 17:40:00"/>
      <Folder Name="Projects">
        <Item Id="plan" Class="Mail" Subject="Project plan" Categories="Business" ReceivedTime="2012-03-01 11:00:00"/>
      </Folder>
    </Folder>
    <Folder Name="Drafts" Default="Drafts">
      <Item Id="draft" Class="Mail" Subject="Offer" To="ben.ortiz@example.com" Categories="Red;Blue"/>
      <Item Id="plain" Class="Mail" Subject="Lunch" To="ben.ortiz@example.com"/>
    </Folder>
    <Folder Name="Outbox" Default="Outbox"/>
    <Folder Name="Sent Items" Default="SentMail"/>
    <Folder Name="Deleted Items" Default="DeletedItems"/>
    <Folder Name="Calendar" Default="Calendar"/>
    <Folder Name="Contacts" Default="Contacts"/>
    <Folder Name="Tasks" Default="Tasks"/>
    <Folder Name="Notes" Default="Notes"/>
)";
  if (p.journalAndJunk)
    xml += R"(    <Folder Name="Journal" Default="Journal"/>
    <Folder Name="Junk E-mail" Default="Junk"/>
)";
  xml += "  </Store>\n";
  if (p.explorer) xml += "  <Explorer Folder=\"Inbox\"/>\n";
  if (p.secondExplorer) xml += "  <Explorer Folder=\"Calendar\"/>\n";
  if (p.inspector) xml += "  <Inspector Item=\"trip\"/>\n";
  xml += "</Mailbox>\n";
  return xml;
}

class HubTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    // The menus' buttons get their wrappers from the add-in.
    hooks::InstallFromAddIn();
  }
  void TearDown() override {
    hub.reset();
    session.reset();
    app.reset();
    CoreTest::TearDown();
  }

  // Outlook of the version with the profile; not connected yet. With
  // bOldSettings the settings document records a version and a menus file
  // that exists, so the start is no first run.
  void StartOutlook(std::int32_t version, const Profile& profile = {}, bool bOldSettings = true) {
    app = outlook::LoadMailboxText(MailboxXml(profile), version, *machine);
    session = std::make_unique<outlook::Session>(app);
    Globals& g = G();
    g.glOutlookVersion = version;
    g.gsOutlookAddins = mSettings::OutlookAddins(app);
    if (bOldSettings) {
      WriteBytes(MenusFile(), "<?xml version=\"1.0\"?><Node Priority=\"1\"/>");
      mSettings::SaveXMLSetting("Settings", "Version", "2.1.100");
      mSettings::SaveXMLSetting("Settings", "MenusFileName", MenusFile().string());
    }
  }
  void Connect() {
    // Every area's answer, as the add-in's connection registers them before
    // the hub starts.
    hooks::InstallAll();
    hub = std::make_unique<clsAddIn>();
    hub->InitHandler(app);
  }

  std::filesystem::path MenusFile() const { return AppFolder() / "Menus" / "Menus.xml"; }
  std::filesystem::path SettingsFile(const char* name) const { return AppFolder() / "Settings" / name; }
  std::string ErrorLog() const { return ReadAnsi(AppFolder() / "Error.log"); }
  std::string DebugLog() const { return ReadAnsi(AppFolder() / "DebugCurrent.log"); }
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) ++n;
    return n;
  }
  static std::string RegValue(const std::string& section, const std::string& key) {
    return mShared::GetRegSetting(section, key, "(none)").Text();
  }
  static bool KeyExists(const std::string& key) {
    qyRegistry reg;
    reg.ClassKey(platform::HKEY_CURRENT_USER);
    reg.SectionKey(key);
    return reg.KeyExists();
  }
  platform::Windows& Win() { return machine->windows(); }

  outlook::ApplicationPtr app;
  std::unique_ptr<outlook::Session> session;
  std::unique_ptr<clsAddIn> hub;
};

// The hub on each Outlook version.
using HubVersionTest = PerParam<HubTest, std::int32_t>;
INSTANTIATE_TEST_SUITE_P(Versions, HubVersionTest, ::testing::ValuesIn(kOutlookVersions), VersionName);

// --- Start-up -----------------------------------------------------------------------

TEST_P(HubVersionTest, WithoutAWindowTheFirstNewMainWindowInitialises) {
  StartOutlook(GetParam());
  Connect();
  EXPECT_FALSE(G().gbInit);
  EXPECT_FALSE(G().golApp);
  EXPECT_TRUE(G().startTimes[1].empty());

  session->OpenExplorer(session->Folder("Inbox"));
  EXPECT_TRUE(G().gbInit);
  EXPECT_EQ(G().golApp, app);
  EXPECT_EQ(mSinkExpl::ExplWraps().size(), 1u);
}

TEST_P(HubVersionTest, WithoutAWindowTheFirstItemWindowInitialisesAndGetsItsWrapper) {
  StartOutlook(GetParam());
  Connect();
  ASSERT_FALSE(G().gbInit);
  session->OpenItem(session->FixtureItem("budget"));
  EXPECT_TRUE(G().gbInit);
  EXPECT_EQ(mSinkInsp::InspWrapKeys().size(), 1u);
  EXPECT_TRUE(mSinkExpl::ExplWraps().empty());
}

TEST_F(HubTest, WindowsOpenAtConnectionInitialiseOnceAndEachGetsAWrapper) {
  StartOutlook(12, [] {
    Profile p = Main();
    p.secondExplorer = p.inspector = true;
    return p;
  }());
  G().gbDiagnostics = true;
  G().gbDockDragStarted = true;
  Connect();
  EXPECT_TRUE(G().gbInit);
  EXPECT_EQ(Count(DebugLog(), "Source: clsAddIn.Init\r\n"), 1u);
  ASSERT_FALSE(frmUpdates::Loaded()) << "no check has started yet";
  EXPECT_EQ(mUpdates::U().gdTodayUTC.DatePart(), mDateTime::UTC(vb::Now()).DatePart()) << "the update check's today";
  EXPECT_FALSE(G().gbDockDragStarted);
  EXPECT_EQ(mSinkExpl::ExplWraps().size(), 2u);
  EXPECT_EQ(mSinkInsp::InspWrapKeys().size(), 1u);
  // The window lists are sunk: a later window gets its wrapper too.
  session->OpenExplorer(session->Folder("Drafts"));
  EXPECT_EQ(mSinkExpl::ExplWraps().size(), 3u);
  EXPECT_EQ(Count(DebugLog(), "Source: clsAddIn.Init\r\n"), 1u);
}

TEST_F(HubTest, AMainWindowOpenedWithShiftHeldGetsNothing) {
  StartOutlook(14);
  Connect();
  Win().SetKeyState(platform::VK_SHIFT, true);
  session->OpenExplorer(session->Folder("Inbox"));
  EXPECT_FALSE(G().gbInit);
  EXPECT_TRUE(mSinkExpl::ExplWraps().empty());
  Win().SetKeyState(platform::VK_SHIFT, false);
  session->OpenExplorer(session->Folder("Calendar"));
  EXPECT_TRUE(G().gbInit);
  EXPECT_EQ(mSinkExpl::ExplWraps().size(), 1u);
}

struct InitCase {
  std::int32_t version;        // one case per version
  std::int32_t theme;          // Office's stored theme value
  std::int32_t expectedTheme;  // glOfficeTheme after the start
  bool explorerBar;            // gbGetExplorerBar
  const char* searchEngine;    // the setting written back
  bool menuDocAndRegistry;     // the menu document loads, the patch is undone
};

const InitCase kInitCases[] = {
    {11, 2, 0, true, "0", true},
    {12, 2, 2, true, "4", true},
    {14, 3, 7, false, "4", false},
    {15, 0, 8, false, "4", false},
};
using HubInitTest = PerParam<HubTest, InitCase>;
INSTANTIATE_TEST_SUITE_P(Versions, HubInitTest, ::testing::ValuesIn(kInitCases), CaseVersionName<InitCase>);

TEST_P(HubInitTest, InitBuildsTheProcessStateByVersion) {
  const InitCase& c = GetParam();
  StartOutlook(c.version, Main());
  Globals& g = G();
  const std::string office = "Software\\Microsoft\\Office\\" + std::to_string(c.version) + ".0\\";
  mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, office + "Common", c.version < 15 ? "Theme" : "UI Theme",
                         c.theme, false);
  // A registry patch left behind by an earlier run.
  mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, office + "Outlook\\Options\\General", "PONT_STRING", "31,",
                         false);
  mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, office + "Outlook\\Options\\General", "QY_State", "Delete",
                         false);
  WriteBytes(SettingsFile("Templates") / "Quillory.dot", "old template");
  const std::int64_t today = static_cast<std::int64_t>(vb::Now().value);
  WriteBytes(SettingsFile("Conversations.xml"),
             "<?xml version=\"1.0\"?><Conversations>"
             "<Conversation ConversationTopic=\"Old\" Categories=\"A\" Day=\"" +
                 std::to_string(today - 181) +
                 "\"/>"
                 "<Conversation ConversationTopic=\"Kept\" Categories=\"B\" Day=\"" +
                 std::to_string(today - 180) +
                 "\"/>"
                 "</Conversations>");
  // Values of an earlier connection in the same Outlook process.
  g.gbProgressBar = true;
  g.gbClipboardSaved = true;
  g.gbBackupFile = true;
  g.gbApplyInstantSearch = false;
  g.gbReloadWordMenu = false;
  mRibbonBar::GroupDropDownIndex(1);
  mRibbonBar::ItemDropDownIndex(4);

  Connect();

  EXPECT_TRUE(g.gbInit);
  EXPECT_TRUE(g.gbOLAppSet);
  EXPECT_EQ(g.golApp, app);
  EXPECT_EQ(g.startTimes[1], "  QY1: 03/07/12 14:30:15");
  EXPECT_FALSE(std::filesystem::exists(SettingsFile("Templates")));
  EXPECT_EQ(RegValue("Settings", "Version"), "2.1.197");
  EXPECT_EQ(RegValue("Settings", "MenusFileName"), MenusFile().string());
  EXPECT_EQ(g.glOfficeTheme, c.expectedTheme);
  EXPECT_EQ(g.gbGetExplorerBar, c.explorerBar);
  EXPECT_EQ(g.gdNowUTC, mDateTime::UTC(vb::Now()));
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "SearchEngineType", ""), c.searchEngine);
  EXPECT_EQ(g.gsConversationsFileName, SettingsFile("Conversations.xml"));
  EXPECT_EQ(g.gsGlobalTemplateFilename, SettingsFile("Templates") / "Quillory.dot");
  EXPECT_EQ(g.gsCombosFileName, SettingsFile("ComboBar.xml"));
  EXPECT_EQ(g.gsActionsFileName, SettingsFile("Actions.xml"));
  EXPECT_EQ(g.gsFoldersFileName, SettingsFile("Folders.xml"));
  EXPECT_EQ(g.gsCategoriesFileName, SettingsFile("Categories.xml"));
  EXPECT_EQ(g.gsLayoutsFileName, SettingsFile("Layouts.xml"));
  EXPECT_FALSE(g.gbProgressBar);
  EXPECT_FALSE(g.gbClipboardSaved);
  EXPECT_FALSE(g.gbBackupFile);
  EXPECT_TRUE(g.gbApplyInstantSearch);
  EXPECT_TRUE(g.gbReloadWordMenu);
  EXPECT_EQ(mRibbonBar::GroupDropDownIndex(), 3);
  EXPECT_EQ(mRibbonBar::ItemDropDownIndex(), 1);
  ASSERT_TRUE(g.goUndoDoc);
  EXPECT_STREQ(g.goUndoDoc->document_element().name(), "Categorizations");
  EXPECT_FALSE(g.goUndoDoc->document_element().first_child());
  // The conversation memory is loaded and aged (6 months of 30 days).
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Old"), "");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Kept"), "B");
  EXPECT_TRUE(mCatActions::ActionsDocLoaded());
  EXPECT_EQ(static_cast<bool>(g.goGlobalDoc), c.menuDocAndRegistry);
  const Variant pont = mShared::ReadRegistry(platform::HKEY_CURRENT_USER, office + "Outlook\\Options\\General",
                                             "PONT_STRING", "(none)", false);
  EXPECT_EQ(pont.Text() == "(none)", c.menuDocAndRegistry);
}

TEST_F(HubTest, AStoreWithoutSomeDefaultFoldersSinksTheOthers) {
  StartOutlook(12, [] {
    Profile p = Main();
    p.journalAndJunk = false;
    return p;
  }());
  Connect();
  EXPECT_TRUE(G().gbInit);
  const std::string log = ErrorLog();
  EXPECT_EQ(Count(log, "Error Method: clsAddIn.AssignDefaultFolderItems"), 2u) << log;
  EXPECT_THAT(log, HasSubstr("DefaultFolderType=11)"));
  EXPECT_THAT(log, HasSubstr("DefaultFolderType=23)"));
  EXPECT_THAT(log, Not(HasSubstr("Error Name: ERR_GENERAL")));
  // The Inbox is sunk all the same.
  session->Deliver(session->Folder("Inbox"), {{"Subject", std::string("Hello")}});
  EXPECT_EQ(mEvents::PendingAddItemKeys().size(), 1u);
}

// --- User settings ----------------------------------------------------------------------

TEST_F(HubTest, AMalformedSettingFallsBackToItsDefaultAndTheStartGoesOn) {
  StartOutlook(12, Main());
  mSettings::SaveXMLSetting("Options", "ShiftReplace", "Sometimes");
  mSettings::SaveXMLSetting("Options", "MaxRecentMenuItems", "many");
  mSettings::SaveXMLSetting("Options", "ComboHideChildren", "False");
  Connect();
  const Globals& g = G();
  EXPECT_TRUE(g.gbInit);
  EXPECT_TRUE(g.gbShiftReplace);
  EXPECT_EQ(g.glMaxRecentMenuItems, 20);
  // Later settings, the paths, the registry values and the rest of the start
  // are all there.
  EXPECT_FALSE(g.gbComboHideChildren);
  EXPECT_EQ(g.gsLayoutsFileName, SettingsFile("Layouts.xml"));
  EXPECT_EQ(RegValue("Settings", "MenusFileName"), MenusFile().string());
  EXPECT_TRUE(g.goUndoDoc);
  EXPECT_EQ(mSinkExpl::ExplWraps().size(), 1u);
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("'ShiftReplace'"));
  EXPECT_THAT(log, HasSubstr("'MaxRecentMenuItems'"));
  // The stored texts stay as the user left them.
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "ShiftReplace", ""), "Sometimes");
}

TEST_F(HubTest, ADamagedAgeingSettingKeepsTheConversationMemoryAndTheStartGoesOn) {
  StartOutlook(12, Main());
  mSettings::SaveXMLSetting("Options", "AutoCatFrequency", "twice a year");
  WriteBytes(SettingsFile("Conversations.xml"),
             "<?xml version=\"1.0\"?><Conversations><Conversation ConversationTopic=\"Old\" Categories=\"A\" "
             "Day=\"1\"/></Conversations>");
  Connect();
  EXPECT_TRUE(G().gbInit);
  EXPECT_TRUE(mCatActions::ActionsDocLoaded());
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Old"), "A");
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("mSpecialDocs.CleanConversationDoc"));
  EXPECT_THAT(log, HasSubstr("clsAddIn.Init"));
}

struct EngineCase {
  const char* name;
  std::int32_t version;
  std::optional<const char*> stored;
  const char* addins;
  std::int32_t engine;
  bool searchMenu;
};

constexpr const char* kLookeen =
    R"(<COMAddIn ProgId="Lookeen.AddIn" Description="Lookeen Desktop Search" Connect="True"/>)";
constexpr const char* kTaglocity =
    R"(<COMAddIn ProgId="Taglocity.Connect" Description="Taglocity 3.2" Connect="False"/>)";
constexpr const char* kLowerTaglocity =
    R"(<COMAddIn ProgId="Taglocity.Connect" Description="taglocity 3.2" Connect="True"/>)";
const std::string kLookeenAndTaglocity = std::string(kLookeen) + kTaglocity;

const EngineCase kEngineCases[] = {
    {"Outlook2007Stored8", 12, "8", "", 4, true},
    {"Outlook2007Stored16WithTaglocity", 12, "16", kTaglocity, 16, true},
    {"Outlook2007Stored16WithLowerCaseTaglocity", 12, "16", kLowerTaglocity, 4, true},
    {"Outlook2007NoneStored", 12, std::nullopt, "", 4, true},
    {"Outlook2007Stored0", 12, "0", "", 4, true},
    {"Outlook2007StoredText", 12, "Outlook", "", 4, true},
    {"Outlook2007Stored7Point6", 12, "7.6", "", 4, true},  // rounds to 8, and Lookeen is missing
    {"Outlook2010Stored8WithLookeen", 14, "8", kLookeen, 8, true},
    {"Outlook2003Stored4WithLookeenAndTaglocity", 11, "4", kLookeenAndTaglocity.c_str(), 16, true},
    {"Outlook2003Stored4WithLookeen", 11, "4", kLookeen, 8, true},
    {"Outlook2003Stored16", 11, "16", "", 0, false},
};
using HubEngineTest = PerParam<HubTest, EngineCase>;
INSTANTIATE_TEST_SUITE_P(Cases, HubEngineTest, ::testing::ValuesIn(kEngineCases), CaseName<EngineCase>);

TEST_P(HubEngineTest, TheSearchEngineFollowsVersionSettingAndInstalledAddIns) {
  const EngineCase& c = GetParam();
  StartOutlook(c.version, [&] {
    Profile p = Main();
    p.addins = c.addins;
    return p;
  }());
  if (c.stored) mSettings::SaveXMLSetting("Options", "SearchEngineType", *c.stored);
  Connect();
  const std::int32_t expected = c.engine;
  EXPECT_EQ(G().gSearchEngineType, expected);
  EXPECT_EQ(G().gbSearchMenu, c.searchMenu);
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "SearchEngineType", ""), std::to_string(expected));
}

TEST_P(HubVersionTest, FromOutlook2010TheMenusAreFixedAndWrittenBack) {
  const std::int32_t version = GetParam();
  StartOutlook(version, Main());
  mSettings::SaveXMLSetting("Options", "FilterMenu", "True");
  mSettings::SaveXMLSetting("Options", "DerazozadeMenu", "False");
  Connect();
  const bool fixed = version > 12;
  EXPECT_EQ(G().gbFilterMenu, !fixed);
  EXPECT_EQ(G().gbDerazozadeMenu, fixed);
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "FilterMenu", ""), fixed ? "False" : "True");
  EXPECT_EQ(mSettings::GetXMLSettingText("Options", "DerazozadeMenu", ""), fixed ? "True" : "False");
}

struct AutoExpandCase {
  const char* name;
  std::int32_t version;
  const char* language;
  bool expected;
};
const AutoExpandCase kAutoExpandCases[] = {{"Outlook2013German", 15, "German - Germany", false},
                                           {"Outlook2010German", 14, "German - Germany", false},
                                           {"Outlook2007German", 12, "German - Germany", true},
                                           {"Outlook2013English", 15, "English - United States", true}};
using HubAutoExpandTest = PerParam<HubTest, AutoExpandCase>;
INSTANTIATE_TEST_SUITE_P(Cases, HubAutoExpandTest, ::testing::ValuesIn(kAutoExpandCases), CaseName<AutoExpandCase>);

TEST_P(HubAutoExpandTest, AutoExpandMenuIsReadOnlyInEnglishOrUpToOutlook2010) {
  const AutoExpandCase& c = GetParam();
  P().settings.msOutlookLanguageName = c.language;
  StartOutlook(c.version, Main());
  mSettings::SaveXMLSetting("Options", "AutoExpandMenu", "True");
  Connect();
  EXPECT_EQ(G().gbAutoExpandMenu, c.expected);
}

TEST_F(HubTest, AStartWithRecordedSettingsIsNoFirstRun) {
  StartOutlook(14, Main(), false);
  const std::string elsewhere = (AppFolder() / "Elsewhere" / "My Menus.xml").string();
  mSettings::SaveXMLSetting("Settings", "Version", "2.1.100");
  mSettings::SaveXMLSetting("Settings", "MenusFileName", elsewhere);
  Connect();
  EXPECT_EQ(G().gsMenusFileName, elsewhere);
  EXPECT_FALSE(std::filesystem::exists(MenusFile()));
  EXPECT_EQ(RegValue("Settings", "MenusFileName"), elsewhere);
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "MenusFileName", ""), elsewhere);
}

TEST_F(HubTest, AFirstRunWithAMenusFileTakesItAndHasNoWelcome) {
  StartOutlook(12, Main(), false);
  WriteBytes(MenusFile(), "<?xml version=\"1.0\"?><Node Priority=\"1\"/>");
  Connect();
  EXPECT_TRUE(G().gbInit);
  EXPECT_EQ(G().gsMenusFileName, MenusFile().string());
  const std::size_t before = session->Folder("Inbox")->StoredItems().size();
  Win().Advance(31000);
  EXPECT_EQ(session->Folder("Inbox")->StoredItems().size(), before);
}

TEST_F(HubTest, AFirstRunWritesTheMenusAndPutsTheWelcomeIntoTheInbox30sLater) {
  if (!resources::Find("MENUS.XML")) GTEST_SKIP() << "the initial menus resource is not part of the build yet";
  StartOutlook(14, Main(), false);
  Connect();
  EXPECT_TRUE(std::filesystem::exists(MenusFile()));
  const outlook::FolderPtr inbox = session->Folder("Inbox");
  const std::size_t before = inbox->StoredItems().size();
  Win().Advance(29000);
  EXPECT_EQ(inbox->StoredItems().size(), before);
  Win().Advance(1500);
  ASSERT_EQ(inbox->StoredItems().size(), before + 1);
  const outlook::ItemPtr welcome = inbox->StoredItems().back();
  EXPECT_EQ(welcome->Class(), outlook::olPost);
  EXPECT_EQ(welcome->Subject(), "Welcome to Quillory");
  EXPECT_TRUE(welcome->UnRead());
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Welcome.oft"));
  // Once only.
  Win().Advance(60000);
  EXPECT_EQ(inbox->StoredItems().size(), before + 1);
}

TEST_F(HubTest, TheWelcomeTemplateIsAPostThatOutlookCreatesInTheInbox) {
  const std::optional<std::string_view> bytes = resources::Find("Welcome.oft");
  ASSERT_TRUE(bytes);
  StartOutlook(12);
  const std::filesystem::path file = AppFolder() / "Welcome.oft";
  WriteBytes(file, std::string(*bytes));
  const outlook::ItemPtr item = app->CreateItemFromTemplate(file.string(), session->Folder("Inbox"));
  ASSERT_TRUE(std::dynamic_pointer_cast<outlook::PostItem>(item));
  EXPECT_EQ(item->Subject(), "Welcome to Quillory");
  EXPECT_THAT(item->Body(), HasSubstr("Welcome to Quillory!"));
}

// --- Shutdown ------------------------------------------------------------------------------

TEST_F(HubTest, UnInitHandlerSavesTheDocumentsWithBackupsAndReleasesEverything) {
  StartOutlook(12, Main());
  WriteBytes(SettingsFile("ComboBar.xml"), "<?xml version=\"1.0\"?><ComboBars Version=\"5.0\" Marker=\"old\"/>");
  WriteBytes(SettingsFile("Conversations.xml"), "<?xml version=\"1.0\"?><Conversations Marker=\"old\"/>");
  WriteBytes(SettingsFile("Layouts.xml"), "<?xml version=\"1.0\"?><Layouts Marker=\"old\"/>");
  Connect();
  Globals& g = G();
  ASSERT_TRUE(g.gbInit);
  frmHidden::Instance()->WindowsFont();  // the hidden form is loaded
  // The documents as their owners load them: from whole files, which the
  // shut-down's saves then keep as backup copies.
  bool bNewFile = false;
  mFiles::LoadDoc(g.goComboDoc, g.gsCombosFileName, "ComboBars", bNewFile);
  mFiles::LoadDoc(g.goLayoutsDoc, g.gsLayoutsFileName, "Layouts", bNewFile);
  g.goConversationsDoc = std::make_shared<XmlDoc>();
  g.goConversationsDoc->append_child("Conversations");
  mSpecialDocs::SaveConversation(session->FixtureItem("budget"), mSpecialDocs::kMissing, mSpecialDocs::kMissing, 0);
  g.gsMenusFileName = (AppFolder() / "Menus" / "Other.xml").string();
  ASSERT_TRUE(KeyExists("Software\\Tarnwick"));

  hub->UnInitHandler();

  auto root = [&](const char* name) {
    pugi::xml_document doc;
    doc.load_file(SettingsFile(name).c_str());
    return std::string(doc.document_element().name());
  };
  EXPECT_EQ(root("ComboBar.xml"), "ComboBars");
  EXPECT_EQ(root("Layouts.xml"), "Layouts");
  EXPECT_EQ(root("Conversations.xml"), "Conversations");
  EXPECT_THAT(ReadBytes(SettingsFile("Conversations.xml")), HasSubstr(std::string("B\0u\0d\0g\0e\0t", 11)));
  for (const char* name : {"ComboBar.xml", "Conversations.xml", "Layouts.xml"}) {
    SCOPED_TRACE(name);
    pugi::xml_document backup;
    ASSERT_TRUE(backup.load_file((SettingsFile("Backup") / name).c_str()));
    EXPECT_STREQ(backup.document_element().attribute("Marker").value(), "old");
  }
  // The settings document keeps the menus file and is on disk.
  pugi::xml_document settings;
  ASSERT_TRUE(settings.load_file(SettingsFile("Settings.xml").c_str()));
  EXPECT_THAT(ReadBytes(SettingsFile("Settings.xml")), HasSubstr(std::string("O\0t\0h\0e\0r\0.\0x\0m\0l", 17)));
  EXPECT_FALSE(KeyExists("Software\\Tarnwick"));
  EXPECT_EQ(g.closeTimes[0], "  QY: 03/07/12 14:30:15");
  EXPECT_FALSE(g.gbInit);
  EXPECT_FALSE(g.golApp);
  EXPECT_TRUE(g.gbOLAppSet);
  EXPECT_FALSE(g.goUndoDoc);
  EXPECT_FALSE(g.goConversationsDoc);
  EXPECT_FALSE(g.goSettingsDoc);
  EXPECT_FALSE(g.goGlobalDoc);
  EXPECT_FALSE(mCatActions::ActionsDocLoaded());
  EXPECT_TRUE(mSinkExpl::ExplWraps().empty());
  EXPECT_FALSE(frmHidden::Exists());
  // No handler of the hub runs on the released state.
  session->Deliver(session->Folder("SentMail"), {{"Subject", std::string("Late")}});
  session->OpenExplorer(session->Folder("Calendar"));
  EXPECT_TRUE(mEvents::PendingAddItemKeys().empty());
  EXPECT_FALSE(G().gbInit);
}

// A conversation whose topic, and a category whose name, holds a control
// character: after the shut-down and the next start the conversation is
// still recognised and its category comes back under its own name.
TEST_F(HubTest, NamesWithControlCharactersComeBackExactlyAfterARestart) {
  StartOutlook(14, Main());
  const std::string topic = "Budget\x01 review\x1F";
  const std::string category = "Q\x02 plan_x0041_";
  const outlook::ItemPtr mail = session->Deliver(
      session->Folder("Inbox"), {{"Subject", topic}, {"Categories", category}, {"SenderName", std::string("Ben")}});
  ASSERT_EQ(mail->ConversationTopic(), topic);
  Connect();
  mSpecialDocs::SaveConversation(mail, mSpecialDocs::kMissing, mSpecialDocs::kMissing, 0);
  ASSERT_EQ(mSpecialDocs::GetCategoriesBySubject(mSpecialDocs::CleanTopic(topic)), category);
  hub->UnInitHandler();
  ASSERT_FALSE(G().goConversationsDoc);

  Connect();
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject(mSpecialDocs::CleanTopic(topic)), category);
  EXPECT_EQ(ErrorLog(), "");
}

// A save killed midway left its temporary file beside the data file; the
// next start removes it, but not the file of a save that still runs.
TEST_F(HubTest, TheStartRemovesTheTemporaryFilesOfEarlierRunsCutShort) {
  StartOutlook(12, Main());
  Win().AddProcess(3999011);
  Win().EndProcess(3999011, 9);
  Win().AddProcess(3999012);
  const std::filesystem::path ended = SettingsFile(platform::TemporaryFileName("ComboBar.xml", 3999011, 4).c_str());
  const std::filesystem::path menus = AppFolder() / "Menus" / platform::TemporaryFileName("Menus.xml", 3999011, 5);
  const std::filesystem::path running = SettingsFile(platform::TemporaryFileName("Settings.xml", 3999012, 1).c_str());
  for (const auto& file : {ended, menus, running}) WriteBytes(file, "cut short");

  Connect();

  EXPECT_FALSE(std::filesystem::exists(ended));
  EXPECT_FALSE(std::filesystem::exists(menus));
  EXPECT_TRUE(std::filesystem::exists(running));
}

TEST_F(HubTest, UnInitHandlerOnAHubThatNeverStartedShutsTheProcessDown) {
  StartOutlook(14, Main());
  Connect();
  ASSERT_TRUE(G().gbInit);
  clsAddIn windowHub;
  windowHub.UnInitHandler();
  EXPECT_FALSE(G().gbInit);
  EXPECT_FALSE(G().golApp);
  EXPECT_TRUE(std::filesystem::exists(SettingsFile("Settings.xml")));
  EXPECT_FALSE(KeyExists("Software\\Tarnwick"));
  // After shutdown errors stay silent.
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("UnInitHandler")));
}

// --- Outlook's events ---------------------------------------------------------------------

class HubSendTest : public HubTest {
protected:
  // Category actions of the trigger Send.
  void SendRules(const std::string& rules) {
    WriteBytes(SettingsFile("Actions.xml"),
               "<?xml version=\"1.0\"?><Actions Version=\"1.0\"><ActionReport DefaultActionSetting=\"1070\"/>"
               "<ActionSetting Type=\"2048\" Name=\"Send\">" +
                   rules + "</ActionSetting></Actions>");
  }
  outlook::ItemPtr Draft() { return session->FixtureItem("draft"); }
  // The machine's list separator, which Outlook puts between an item's
  // categories (set before Outlook loads the mailbox).
  void ListSeparator(const std::string& separator) {
    platform::MachineConfig config = machine->config();
    config.regional.listSeparator = separator;
    machine->SetConfig(config);
  }
  // The draft's two categories as Outlook keeps them on a machine whose
  // separator is ";" (the fixture's own text is split at commas only).
  void DraftRedAndBlue() { Draft()->HostSet("Categories", std::string("Red; Blue")); }
};

TEST_F(HubSendTest, CategoriesAreRemovedFromTheSentItemWithoutAnyRule) {
  ListSeparator(";");
  StartOutlook(14, Main());
  DraftRedAndBlue();
  Connect();
  const outlook::ItemPtr draft = Draft();
  ASSERT_EQ(draft->Categories(), "Red; Blue");
  ASSERT_TRUE(session->Send(draft));
  EXPECT_EQ(draft->Categories(), "");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Offer"), "");
  EXPECT_EQ(ErrorLog(), "");
}

// On a machine whose list separator is ";" the actions see the categories
// separated by commas.
TEST_F(HubSendTest, ARuleThatAddsACategoryIsRememberedThenTheCategoriesLeave) {
  ListSeparator(";");
  StartOutlook(12, Main());
  DraftRedAndBlue();
  SendRules(R"(<Action Categories="[Any Categories]" Action="2" Value="Sent"/>)");
  Connect();
  const outlook::ItemPtr draft = Draft();
  ASSERT_TRUE(session->Send(draft));
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Offer"), "Red, Blue, Sent");
  EXPECT_EQ(draft->Categories(), "");
}

TEST_F(HubSendTest, WithRemoveCategoriesSendingOffTheItemKeepsWhatTheActionsLeft) {
  StartOutlook(15, Main());
  SendRules(R"(<Action Categories="Red" Action="4" Value="Blue"/>)");
  mSettings::SaveXMLSetting("Options", "RemoveCategoriesSending", "False");
  Connect();
  const outlook::ItemPtr draft = Draft();
  ASSERT_TRUE(session->Send(draft));
  EXPECT_EQ(draft->Categories(), "Red");
  EXPECT_EQ(mSpecialDocs::GetCategoriesBySubject("Offer"), "Red");
}

TEST_F(HubSendTest, ASendRuleCreatesItsTaskButMovesNothing) {
  StartOutlook(14, Main());
  const outlook::FolderPtr projects = session->Folder("\\\\Mailbox - Anna Lee\\Inbox\\Projects");
  ASSERT_TRUE(projects);
  SendRules(R"(<Action Categories="Blue" Action="16" Value="Add Both"/>)"
            R"(<Action Categories="Blue" Action="1" Value=")" +
            projects->EntryID() + "," + projects->StoreID() + R"("/>)");
  Connect();
  const outlook::ItemPtr draft = Draft();
  const std::int32_t windows = app->Inspectors()->Count();
  const std::size_t inProjects = projects->StoredItems().size();
  ASSERT_TRUE(session->Send(draft));
  ASSERT_EQ(app->Inspectors()->Count(), windows + 1);
  const outlook::ItemPtr task = app->Inspectors()->Item(windows + 1)->CurrentItem();
  EXPECT_EQ(task->Class(), outlook::olTask);
  EXPECT_EQ(task->Subject(), "Offer");
  EXPECT_EQ(task->Attachments()->Count(), 1);
  EXPECT_EQ(projects->StoredItems().size(), inProjects);
}

// The organiser sends a meeting from its window: the request Outlook makes
// leaves without categories, the appointment in the calendar keeps them.
using HubSendVersionTest = PerParam<HubSendTest, std::int32_t>;
INSTANTIATE_TEST_SUITE_P(Versions, HubSendVersionTest, ::testing::ValuesIn(kOutlookVersions), VersionName);

TEST_P(HubSendVersionTest, AMeetingsRequestLeavesWithoutCategoriesTheOrganisersAppointmentKeepsThem) {
  StartOutlook(GetParam(), Main());
  Connect();
  auto meeting = std::static_pointer_cast<outlook::AppointmentItem>(app->CreateItem(outlook::olAppointmentItem));
  meeting->Subject("Kick-off");
  meeting->Categories("Business, Travel");
  meeting->MeetingStatus(outlook::olMeeting);
  meeting->Recipients()->Add("ben.ortiz@example.com");
  session->OpenItem(meeting);
  outlook::ItemPtr request;
  platform::Connection c = app->events.ItemSend.Connect([&](outlook::ItemPtr item, bool&) { request = item; });
  ASSERT_TRUE(session->Send(meeting));
  ASSERT_TRUE(std::dynamic_pointer_cast<outlook::MeetingItem>(request));
  EXPECT_EQ(request->Parent()->Name(), "Outbox");
  EXPECT_EQ(request->Categories(), "");
  EXPECT_EQ(meeting->Parent()->Name(), "Calendar");
  EXPECT_EQ(meeting->Categories(), "Business, Travel");
  EXPECT_FALSE(meeting->IsDirty());
  // In Sent Items the automatic categorizing gives the request the
  // categories its conversation was given.
  session->DoEvents();
  machine->windows().Advance(200);
  EXPECT_EQ(request->Parent()->Name(), "Sent Items");
  EXPECT_EQ(request->Categories(), "Business, Travel");
  EXPECT_EQ(meeting->Categories(), "Business, Travel");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(HubSendTest, AnItemWhoseCategoriesCannotBeReadIsSentUntouched) {
  StartOutlook(12, Main());
  Connect();
  const outlook::ItemPtr draft = Draft();
  draft->faults.Fail("Categories", outlook::kErrObjectNotSupported, "Object doesn't support this property or method");
  EXPECT_TRUE(session->Send(draft));
  draft->faults.HealAll();
  EXPECT_EQ(draft->Categories(), "Red;Blue");
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(HubTest, NewItemsOfTheFourWatchedDefaultFoldersBecomePendingItems) {
  struct Case {
    const char* folder;
    std::int32_t objectClass;
    bool pending;
  };
  const Case cases[] = {{"Inbox", outlook::olMail, true},   {"Calendar", outlook::olAppointment, true},
                        {"Tasks", outlook::olTask, true},   {"SentMail", outlook::olMail, true},
                        {"Drafts", outlook::olMail, false}, {"Contacts", outlook::olContact, false}};
  StartOutlook(14, Main());
  Connect();
  std::size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    session->Deliver(session->Folder(c.folder), {{"Subject", std::string("New")}}, c.objectClass);
    if (c.pending) ++expected;
    EXPECT_EQ(mEvents::PendingAddItemKeys().size(), expected);
  }
}

TEST_F(HubTest, RemovingAnItemFromADefaultFolderRefreshesTheUndoButtons) {
  StartOutlook(12, Main());
  Connect();
  const outlook::ExplorerPtr explorer = app->Explorers()->Item(1);
  office::CommandBarPtr bar;
  try {
    bar = explorer->CommandBars()->Item(G().gsAppTitle);
  } catch (...) {
  }
  if (!bar) bar = explorer->CommandBars()->Add(G().gsAppTitle, office::msoBarTop, false, true);
  auto undo = std::dynamic_pointer_cast<office::CommandBarButton>(
      bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
  undo->Tag("ExplorerUndo");
  undo->Enabled(true);
  // Deleting in a folder the hub does not watch changes nothing.
  session->DeleteItem(session->FixtureItem("plan"));
  EXPECT_TRUE(undo->Enabled());
  // Deleting in the Inbox finds no undo step: the button is disabled.
  session->DeleteItem(session->FixtureItem("budget"));
  EXPECT_FALSE(undo->Enabled());
  EXPECT_EQ(undo->FaceId(), 128);
  EXPECT_TRUE(undo->Visible());
}

TEST_F(HubTest, FromOutlook2010RemovingAnItemInvalidatesTheRibbonsUndoButtons) {
  StartOutlook(14, Main());
  Connect();
  auto ribbon = std::make_shared<RecordingRibbon>();
  mRibbonBar::Ribbon(ribbon);
  session->DeleteItem(session->FixtureItem("trip"));
  const auto has = [&](const char* id) {
    return std::any_of(ribbon->ids.begin(), ribbon->ids.end(),
                       [&](const std::string& s) { return s.find(id) != std::string::npos; });
  };
  EXPECT_TRUE(has("RibbonUndo"));
  EXPECT_TRUE(has("RibbonRedo"));
}

TEST_F(HubTest, AnItemWindowRefusedByTheOptionsAtConnectionStillLeavesTheWindowListsSunk) {
  Profile profile = Main();
  profile.inspector = true;
  StartOutlook(11, profile);
  mSettings::SaveXMLSetting("Options", "MailItems", "False");
  Connect();
  EXPECT_TRUE(G().gbInit);
  EXPECT_TRUE(mSinkInsp::InspWrapKeys().empty());
  EXPECT_EQ(mSinkExpl::ExplWraps().size(), 1u);
  session->OpenExplorer(session->Folder("Calendar"));
  EXPECT_EQ(mSinkExpl::ExplWraps().size(), 2u);
  EXPECT_EQ(ErrorLog(), "");
}

struct ContextMenuCase {
  const char* name;
  std::int32_t version;
  const char* contextMenuOption;
  bool popup;
};
const ContextMenuCase kContextMenuCases[] = {{"Outlook2007ContextMenuOn", 12, "True", true},
                                             {"Outlook2007ContextMenuOff", 12, "False", false},
                                             {"Outlook2010ContextMenuOn", 14, "True", false}};
using HubContextMenuTest = PerParam<HubTest, ContextMenuCase>;
INSTANTIATE_TEST_SUITE_P(Cases, HubContextMenuTest, ::testing::ValuesIn(kContextMenuCases), CaseName<ContextMenuCase>);

TEST_P(HubContextMenuTest, TheItemContextMenuOfOutlook2007GetsThePopupAndItsLevelsAfterTheEvent) {
  const ContextMenuCase& c = GetParam();
  StartOutlook(c.version, Main());
  // A menus file whose entries the item context menu shows (every menu
  // shows categories): a category and a group with one category below it.
  WriteBytes(MenusFile(),
             "<?xml version=\"1.0\"?><Node Version=\"2.1.197\">"
             "<Node.1 Caption=\"Urgent\" Criteria=\"Urgent\" DescriptionText=\"AddPathToComboBar\" MenuTypeIndex=\"1\" "
             "Priority=\"1\" BeginGroup=\"0\"/>"
             "<Node.2 Caption=\"&amp;Projects\" Criteria=\"#Group.Menu.Item#\" MenuTypeIndex=\"1\" Priority=\"1\" "
             "BeginGroup=\"0\"><Node.2.1 Caption=\"Alpha\" Criteria=\"Alpha\" MenuTypeIndex=\"1\" Priority=\"1\" "
             "BeginGroup=\"0\"/></Node.2></Node>");
  mSettings::SaveXMLSetting("Options", "ContextMenu", c.contextMenuOption);
  Connect();
  const office::CommandBarPtr menu = session->ItemContextMenu(app->Explorers()->Item(1));
  if (c.version > 12) {
    EXPECT_FALSE(menu);
    EXPECT_FALSE(G().goContextMenuBar);
    return;
  }
  ASSERT_TRUE(menu);
  EXPECT_EQ(G().goContextMenuBar == menu, c.popup);
  EXPECT_EQ(static_cast<bool>(menu->FindControl(std::nullopt, std::nullopt, std::string("Derazozade.RootMenu"))),
            c.popup);
  // The levels are built by a tick after the event, not inside it.
  const auto root = std::dynamic_pointer_cast<office::CommandBarPopup>(
      menu->FindControl(std::nullopt, std::nullopt, std::string("Derazozade.RootMenu")));
  if (root) {
    EXPECT_EQ(root->Controls()->Count(), 0);
    EXPECT_EQ(root->Priority(), 1) << "the popup is never dropped when the menu is narrow";
  }
  Win().Advance(20);
  if (c.popup) {
    ASSERT_TRUE(root);
    EXPECT_GT(root->Controls()->Count(), 0) << "the first level is built";
    EXPECT_THAT(mSinkButton::RegisteredKeys("Context"), Not(IsEmpty()));
    EXPECT_TRUE(root->Enabled());
    const auto urgent = menu->FindControl(std::nullopt, std::nullopt, std::string("Context.Node.1"), false, true);
    ASSERT_TRUE(urgent);
    EXPECT_EQ(urgent->DescriptionText(), "AddPathToComboBar");
    EXPECT_FALSE(menu->FindControl(std::nullopt, std::nullopt, std::string("Context.Node.2.1"), false, true));
    Win().Advance(500);
    EXPECT_TRUE(menu->FindControl(std::nullopt, std::nullopt, std::string("Context.Node.2.1"), false, true))
        << "the next level follows on the loader's own tick";
  }
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("mMenus.LoadMenusByLevels")));
}

// --- Category colour snapshot -----------------------------------------------------------------

TEST_P(HubVersionTest, TheFirstStartTakesASnapshotOfTheCategoryColours) {
  const std::int32_t version = GetParam();
  StartOutlook(version, Main());
  Connect();
  if (version == 11) {
    EXPECT_FALSE(std::filesystem::exists(SettingsFile("Categories.xml")));
    return;
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile("Categories.xml").c_str()));
  std::vector<std::string> entries;
  for (pugi::xml_node n : doc.document_element().children("Category"))
    entries.push_back(std::string(n.attribute("Name").value()) + "=" + n.attribute("Color").value());
  EXPECT_EQ(entries, (std::vector<std::string>{"Business=8", "Personal=5", "Travel=2"}));
}

using HubShiftTest = PerParam<HubTest, bool>;
INSTANTIATE_TEST_SUITE_P(Shift, HubShiftTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "Held" : "NotHeld");
});

TEST_P(HubShiftTest, ShiftAtStartPutsTheSavedColoursBack) {
  const bool shift = GetParam();
  StartOutlook(14, Main());
  WriteBytes(SettingsFile("Categories.xml"),
             "<?xml version=\"1.0\"?><Categories><Category Name=\"business\" Color=\"1\"/>"
             "<Category Name=\"Gone\" Color=\"7\"/></Categories>");
  Win().SetKeyState(platform::VK_SHIFT, shift);
  Connect();
  Win().SetKeyState(platform::VK_SHIFT, false);
  const outlook::CategoriesPtr categories = app->Session()->Categories();
  EXPECT_EQ(categories->Find("Business")->HostColor(), shift ? 1 : 8);
  const outlook::CategoryPtr gone = categories->Find("Gone");
  EXPECT_EQ(static_cast<bool>(gone), shift);
  if (gone) {
    EXPECT_EQ(gone->HostColor(), 7);
  }
}

}  // namespace
}  // namespace qy::test
