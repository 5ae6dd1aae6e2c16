// The add-in object under Office's connection order of each Outlook version:
// where the start-up chain runs, the start-time text, start-up completion,
// the customUI per ribbon id, the deferred menu load and the disconnection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>

#include "addin/mSinkExpl.h"
#include "core/frmLoadError.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "menus/mRibbonBar.h"
#include "platform/forms/User.h"
#include "platform/office/Ribbon.h"
#include "tests/addin/dsrAddInTestFixture.h"
#include "tests/menus/MenuEntries.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const kInitialize = "Time: 03/07/12 14:30:15.00, Source: AddinInstance_Initialize.1\r\n";
const char* const kConnectStartup = "Time: 03/07/12 14:30:15.00, Source: AddinInstance_OnConnection Mode:Startup\r\n";
const char* const kFactory = "Time: 03/07/12 14:30:15.00, Source: ICustomTaskPaneConsumer_CTPFactoryAvailable.1\r\n";
const char* const kCustomUI = "Time: 03/07/12 14:30:15.00, Source: IRibbonExtensibility_GetCustomUI.1\r\n";

struct StartOrder {
  std::int32_t version;
  const char* versionText;
  bool chainInConnection;    // the connection event runs the chain (else the first GetCustomUI)
  bool completeBeforeEvent;  // gbOLStartupComplete already after the connection
  std::string startText;     // the start-time text collected up to the rotation
};

class StartOrderTest : public AddInTest, public ::testing::WithParamInterface<StartOrder> {};

TEST_P(StartOrderTest, ChainStartTextAndCompletionFollowTheVersion) {
  const StartOrder& c = GetParam();
  mSettings::SaveXMLSetting("Errors", "Diagnostics", true);
  StartOutlook(c.version);
  office::AddInHost& h = MakeHost(/*loadExplorerRibbon=*/false);
  ASSERT_TRUE(h.Connect(office::ext_cm_Startup)) << h.LoadError();

  EXPECT_EQ(G().gsOutlookExtendedVersion, c.versionText);
  EXPECT_EQ(G().glOutlookVersion, c.version);
  EXPECT_EQ(G().gbInit, c.chainInConnection);
  if (!c.chainInConnection) {
    // Nothing read yet: the chain waits for the ribbon's first request.
    EXPECT_FALSE(std::filesystem::exists(AppFolder() / "DebugCurrent.log"));
    ASSERT_TRUE(h.Ribbon()->LoadRibbon("Microsoft.Outlook.Explorer"));
    EXPECT_TRUE(G().gbInit);
  }
  EXPECT_EQ(G().gbOLStartupComplete, c.completeBeforeEvent);
  // The rotation wrote the collected start-time text to the new trace log
  // and restarted the text.
  EXPECT_EQ(DebugLogText().substr(0, c.startText.size()), c.startText);
  EXPECT_EQ(G().startTimes[0], "  App: 03/07/12 14:30:15");

  h.StartupComplete();
  EXPECT_TRUE(G().gbOLStartupComplete);
  // Later events only trace once the add-in is initialised.
  EXPECT_EQ(G().startTimes[0], "  App: 03/07/12 14:30:15");
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: dsrAddIn.AddinInstance_OnStartupComplete"));

  // Every main window has its wrapper and built its user interface.
  const auto wraps = mSinkExpl::ExplWraps();
  ASSERT_EQ(wraps.size(), 1u) << ErrorLog();
  EXPECT_TRUE(wraps[0]->ExplorerLoaded());
  if (c.version < 14) {
    ASSERT_TRUE(wraps[0]->ComboBar());
    auto key = wraps[0]->ComboBar()->FindControl({}, {}, std::string("Key"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Caption(), "1");
    EXPECT_EQ(key->Parameter(), std::to_string(app->Explorers()->Item(1)->Hwnd()));
    EXPECT_FALSE(G().goCTPFactory);
  } else {
    ASSERT_TRUE(wraps[0]->TaskPane());
    EXPECT_TRUE(wraps[0]->TaskPane()->Visible());
    EXPECT_EQ(wraps[0]->TaskPane()->Title(), "Categories");
    EXPECT_TRUE(wraps[0]->ExistingCategoryEditor()->Loaded());
    EXPECT_EQ(G().goCTPFactory, h.TaskPanes());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, StartOrderTest,
    ::testing::Values(StartOrder{11, "11.0.8169.0", true, false, std::string(kInitialize) + kConnectStartup},
                      StartOrder{12, "12.0.6672.5000", true, false, std::string(kInitialize) + kConnectStartup},
                      StartOrder{14, "14.0.7015.1000", false, true,
                                 std::string(kInitialize) + kConnectStartup + kFactory + kCustomUI},
                      StartOrder{15, "15.0.4420.1017", false, true,
                                 std::string(kInitialize) + kConnectStartup + kFactory + kCustomUI}),
    [](const auto& info) { return "Outlook" + std::to_string(info.param.version); });

TEST_F(AddInTest, ConnectionAfterStartupLoadsEachWindowAtOnce) {
  StartOutlook(12);
  office::AddInHost& h = MakeHost();
  ASSERT_TRUE(h.Connect(office::ext_cm_AfterStartup));
  EXPECT_TRUE(G().gbOLStartupComplete);
  const auto wraps = mSinkExpl::ExplWraps();
  ASSERT_EQ(wraps.size(), 1u);
  EXPECT_TRUE(wraps[0]->ExplorerLoaded());
  EXPECT_TRUE(wraps[0]->ComboBar());
}

TEST_F(AddInTest, SecondConnectionWhileInitialisedRecordsAnAbnormalRestartAndRunsTheChainAgain) {
  StartOutlook(12);
  office::AddInHost& h = MakeHost();
  ASSERT_TRUE(h.Connect(office::ext_cm_Startup));
  ASSERT_TRUE(G().gbInit);
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("re-starting abnormally")));

  // A second add-in object in the same process, the first never shut down.
  auto second = std::make_shared<dsrAddIn>();
  office::CustomArray custom;
  G().startTimes[0].clear();
  second->OnConnection(AppRef(), office::ext_cm_Startup, h.Entry(), custom);
  EXPECT_THAT(ErrorLog(), HasSubstr("The application is re-starting abnormally"));
  EXPECT_TRUE(G().gbInit);  // the chain ran again
  EXPECT_EQ(G().startTimes[0], "  App: 03/07/12 14:30:15");
  // Its second wrapper for the only window is noted as well.
  EXPECT_THAT(ErrorLog(), HasSubstr("Second Explorer Wrap Error"));
}

TEST_F(AddInTest, GetCustomUIMapsRibbonIdsToTheAddInsRibbonNames) {
  StartOutlook(14);
  office::AddInHost& h = MakeHost();
  ASSERT_TRUE(h.Connect(office::ext_cm_Startup));
  EXPECT_TRUE(h.Ribbon()->Errors().empty());
  EXPECT_EQ(h.Ribbon()->GetCustomUICount("Microsoft.Outlook.Explorer"), 1);

  struct Case {
    const char* ribbonId;
    bool known;
  };
  for (const Case& c :
       {Case{"Microsoft.Outlook.Mail.Read", true}, Case{"Microsoft.Outlook.Response.CounterPropose", true},
        Case{"Microsoft.Outlook.Explorer", true}, Case{"Microsoft.Outlook.Task", true},
        Case{"Microsoft.Outlook.Mail.Unknown", false}, Case{"microsoft.outlook.Mail.Read", false}}) {
    const std::string xml = addIn->GetCustomUI(c.ribbonId);
    if (c.known) {
      EXPECT_THAT(xml, HasSubstr("http://schemas.microsoft.com/office/2009/07/customui")) << c.ribbonId;
      EXPECT_THAT(xml, HasSubstr("onLoad=\"Quillory_Ribbon\"")) << c.ribbonId;
    } else {
      EXPECT_EQ(xml, "") << c.ribbonId;
    }
  }
  EXPECT_EQ(mRibbonBar::RibbonMenu("Quillory_MailRead"), addIn->GetCustomUI("Microsoft.Outlook.Mail.Read"));
  // Only the first request ran the chain; later ones trace.
  EXPECT_EQ(G().startTimes[0], "  App: 03/07/12 14:30:15");
  // Office accepts every document and hands over the ribbon object.
  ASSERT_TRUE(h.Ribbon()->LoadRibbon("Microsoft.Outlook.Mail.Read"));
  EXPECT_TRUE(h.Ribbon()->Errors().empty());
  EXPECT_EQ(mRibbonBar::Ribbon(), h.Ribbon()->Ui());
}

TEST_F(AddInTest, Outlook2007ItemWindowRibbonsUseTheSchemaItReads) {
  StartOutlook(12);
  office::AddInHost& h = MakeHost();
  ASSERT_TRUE(h.Connect(office::ext_cm_Startup));
  ASSERT_TRUE(h.Ribbon()->LoadRibbon("Microsoft.Outlook.Mail.Read"));
  EXPECT_TRUE(h.Ribbon()->Errors().empty());
  EXPECT_THAT(h.Ribbon()->CustomUI("Microsoft.Outlook.Mail.Read"), HasSubstr("2006/01/customui"));
}

TEST_F(AddInTest, ChainWaitsWhileOutlookHasNoWindowAndRunsAgainOnTheNextRequest) {
  mSettings::SaveXMLSetting("Errors", "Diagnostics", true);
  StartOutlook(14, "");
  office::AddInHost& h = MakeHost();
  ASSERT_TRUE(h.Connect(office::ext_cm_Startup));
  EXPECT_FALSE(G().gbInit);
  EXPECT_EQ(G().startTimes[0], "  App: 03/07/12 14:30:15");
  EXPECT_NE(addIn->GetCustomUI("Microsoft.Outlook.Mail.Read"), "");
  // The chain ran again: its line followed the restarted text into a new
  // rotation.
  EXPECT_EQ(DebugLogText().rfind("  App: 03/07/12 14:30:15" + std::string(kCustomUI), 0), 0u) << DebugLogText();
  EXPECT_FALSE(G().gbInit);
}

// --- The deferred load of the menu document ------------------------------------------

class MenuLoadTest : public AddInTest {
protected:
  void SetUp() override {
    AddInTest::SetUp();
    StartOutlook(14);
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    ASSERT_TRUE(G().gbInit);
    G().goGlobalDoc.reset();
    menus = AppFolder() / "Menus" / "My Menus.xml";
    G().gsMenusFileName = menus.string();
  }
  bool Enabled() {
    auto ctrl = std::make_shared<office::RibbonControl>("TabMail.grpQYDerazozade.RootMenu",
                                                        "Explorer.grpQYDerazozade.RootMenu", office::ObjectRef());
    return addIn->Quillory_GetEnabledRibbonCatMenu(ctrl);
  }
  void WriteMenus() { WriteBytes(menus, "<?xml version=\"1.0\"?><Node><Node.1 Caption=\"A\"/></Node>"); }
  std::filesystem::path menus;
};

TEST_F(MenuLoadTest, PresentFileLoadsHalfASecondLaterAndInvalidatesTheRootMenus) {
  WriteMenus();
  host->Ribbon()->Ui()->ClearRequests();
  EXPECT_TRUE(Enabled());
  ASSERT_TRUE(addIn->LoadMenusTimer());
  EXPECT_EQ(addIn->LoadMenusTimer()->Interval(), 500);
  Win().Advance(499);
  EXPECT_FALSE(G().goGlobalDoc);
  Win().Advance(1);
  ASSERT_TRUE(G().goGlobalDoc);
  // A file without a version is reformatted: the user's entry is kept among
  // the generated ones, and the file as it was goes to Backup.
  EXPECT_NE(MenuEntryName(G().goGlobalDoc->document_element(), "A"), "");
  EXPECT_TRUE(std::filesystem::exists(AppFolder() / "Backup" / "My Menus.xml.1.0"));
  EXPECT_FALSE(addIn->LoadMenusTimer());
  const auto ids = host->Ribbon()->Ui()->InvalidatedControls();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "TabMail.grpQYDerazozade.RootMenu"), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "tabInspectorQuillory.grpQYDerazozade.RootMenu"), ids.end());
  // Loaded: enabled at once, no new timer.
  EXPECT_TRUE(Enabled());
  EXPECT_FALSE(addIn->LoadMenusTimer());
}

TEST_F(MenuLoadTest, MissingFileIsLookedForEveryTenSeconds) {
  EXPECT_FALSE(Enabled());
  ASSERT_TRUE(addIn->LoadMenusTimer());
  auto timer = addIn->LoadMenusTimer();
  EXPECT_EQ(timer->Interval(), 10000);
  // A second request leaves the pending load alone.
  EXPECT_FALSE(Enabled());
  EXPECT_EQ(addIn->LoadMenusTimer(), timer);
  Win().Advance(10000);
  EXPECT_FALSE(G().goGlobalDoc);
  EXPECT_EQ(addIn->LoadMenusTimer(), timer);
  EXPECT_TRUE(timer->Enabled());
  WriteMenus();
  Win().Advance(10000);
  EXPECT_TRUE(G().goGlobalDoc);
  EXPECT_FALSE(addIn->LoadMenusTimer());
}

TEST_F(MenuLoadTest, BothFilesMissingForAMinuteOpenTheLoadErrorWindowOnce) {
  forms::User& user = forms::User::Attach(*machine);
  int shown = 0;
  user.When("Quillory File Load Error", forms::WindowKind::Form)
      .Always()
      .Do([&](forms::UserTarget&) { ++shown; })
      .Press("Continue");
  EXPECT_FALSE(Enabled());
  Win().Advance(60000);  // six looks: the first check was a minute ago, not more
  EXPECT_EQ(shown, 0);
  Win().Advance(10000);
  EXPECT_EQ(shown, 1);
  Win().Advance(30000);
  EXPECT_EQ(shown, 1);  // at most once while the add-in runs
  EXPECT_TRUE(addIn->LoadMenusTimer()->Enabled());
  forms::User::Detach(*machine);
}

TEST_F(MenuLoadTest, BackupCopyCountsAsPresent) {
  WriteBytes(AppFolder() / "Menus" / "My Menus.bak.xml", "<Menus/>");
  EXPECT_TRUE(Enabled());
  EXPECT_EQ(addIn->LoadMenusTimer()->Interval(), 500);
}

TEST_F(MenuLoadTest, ADamagedFileOpensTheLoadErrorWindowAndQuittingLeavesNoDocument) {
  WriteBytes(menus, "<Node><Node.1></Node>");
  forms::User& user = forms::User::Attach(*machine);
  std::string description;
  user.When("Quillory File Load Error", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) { description = frmLoadError::Instance()->lblDescription.Caption(); })
      .Press("Disable Add-in");
  EXPECT_TRUE(Enabled());
  Win().Advance(500);
  EXPECT_EQ(description, "An error occurred while loading the menu file and the backup file is missing.");
  EXPECT_FALSE(G().goGlobalDoc);
  EXPECT_TRUE(G().gbDisconnect);
  EXPECT_THAT(ErrorLog(), HasSubstr("LoadMenus Error Report '"));
  forms::User::Detach(*machine);
}

TEST_F(MenuLoadTest, NothingBeforeInitialisation) {
  G().gbInit = false;
  WriteMenus();
  EXPECT_FALSE(Enabled());
  EXPECT_FALSE(addIn->LoadMenusTimer());
}

// --- Disconnection --------------------------------------------------------------------

class DisconnectTest : public AddInTest {
protected:
  // Outlook 2013 with a main window, a mail window and a note window, each
  // with a command bar named after the add-in.
  void StartWithWindows() {
    StartOutlook(15, "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/><Inspector Item=\"n1\"/>");
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    ASSERT_TRUE(G().gbInit);
    explorerBar = BarOf(app->Explorers()->Item(1)->CommandBars());
    mailBar = BarOf(app->Inspectors()->Item(1)->CommandBars());
    noteBar = BarOf(app->Inspectors()->Item(2)->CommandBars());
  }
  static office::CommandBarPtr BarOf(const office::CommandBarsPtr& bars) {
    office::CommandBarPtr bar;
    IgnoreErrors([&] { bar = bars->Item("Quillory"); });
    if (!bar) bar = bars->Add(std::string("Quillory"), office::msoBarTop, false, true);
    return bar;
  }
  office::CommandBarPtr explorerBar, mailBar, noteBar;
};

// A run-time branch whose start-up count is no number, left by some earlier
// run, no longer stops the start-up; the clean shut-down removes the branch,
// so the next start is a normal one.
TEST_F(DisconnectTest, AStartupCountThatIsNoNumberLeavesTheAddInWorking) {
  mShared::SaveRegSetting("Settings", "StartupCount", "many");
  StartWithWindows();
  EXPECT_EQ(mShared::GetRegSetting("Settings", "StartupCount", "<none>"), Variant("2"));
  EXPECT_EQ(mSettings::GetXMLSettingText("Settings", "RestartCount", "<none>"), "1");
  EXPECT_THAT(ErrorLog(), HasSubstr("The start-up count of the run-time registry branch cannot be read")) << ErrorLog();

  host->Disconnect(office::ext_dm_UserClosed);
  EXPECT_FALSE(G().gbInit);
  EXPECT_EQ(mShared::GetRegSetting("Settings", "StartupCount", "<none>"), Variant("<none>"));
}

// A save that fails at the shut-down (a failing disk) is logged and leaves
// the file as it was.
TEST_F(DisconnectTest, AFailedSaveAtTheShutDownIsLogged) {
  StartWithWindows();
  const std::filesystem::path file = G().gsSettingsFileName;
  const std::string before = ReadBytes(file);
  machine->files().FailWrites(file, std::errc::io_error, 10);
  host->Disconnect(office::ext_dm_UserClosed);
  machine->files().HealWrites();
  EXPECT_FALSE(G().gbInit);
  EXPECT_THAT(ErrorLog(), HasSubstr("Call Stack: mFiles.SaveIndentedDoc(")) << ErrorLog();
  EXPECT_THAT(ErrorLog(), HasSubstr(file.string()));
  EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(DisconnectTest, UserCloseDeletesTheBarsOfMainAndNoteWindowsOnly) {
  StartWithWindows();
  host->Disconnect(office::ext_dm_UserClosed);
  EXPECT_TRUE(explorerBar->Deleted());
  EXPECT_TRUE(noteBar->Deleted());
  EXPECT_FALSE(mailBar->Deleted());
  EXPECT_FALSE(G().gbInit);  // the hub's shut-down ran
  EXPECT_FALSE(G().golApp);
  EXPECT_TRUE(mSinkExpl::ExplWraps().empty());
  EXPECT_FALSE(addIn->EventHub());
  EXPECT_FALSE(addIn->OutlookApplication());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DisconnectTest, HostShutdownDeletesNoBarsAndReleasesTheMembers) {
  StartWithWindows();
  host->Disconnect(office::ext_dm_HostShutdown);
  EXPECT_FALSE(explorerBar->Deleted());
  EXPECT_FALSE(noteBar->Deleted());
  // No last window ran the hub's shut-down: the disconnection runs it.
  EXPECT_FALSE(G().gbInit);
  EXPECT_FALSE(G().golApp);
  EXPECT_FALSE(addIn->EventHub());
  EXPECT_FALSE(addIn->OutlookApplication());
}

TEST_F(DisconnectTest, SelfDisconnectionTearsDownWhateverTheMode) {
  StartWithWindows();
  G().gbDisconnect = true;
  host->Disconnect(office::ext_dm_HostShutdown);
  EXPECT_TRUE(explorerBar->Deleted());
  EXPECT_TRUE(noteBar->Deleted());
  EXPECT_FALSE(mailBar->Deleted());
  EXPECT_FALSE(G().gbInit);
}

TEST_F(DisconnectTest, UserCloseUnloadsTheCategoryEditorsFirst) {
  StartWithWindows();
  auto wraps = mSinkExpl::ExplWraps();
  ASSERT_EQ(wraps.size(), 1u);
  auto editor = wraps[0]->ExistingCategoryEditor();
  ASSERT_TRUE(editor && editor->Loaded());
  host->Disconnect(office::ext_dm_UserClosed);
  EXPECT_FALSE(editor->Loaded());
  EXPECT_EQ(editor->UnloadCount(), 1);
}

TEST_F(AddInTest, UserCloseBeforeInitialisationOnlyReleases) {
  StartOutlook(14);
  office::AddInHost& h = MakeHost(/*loadExplorerRibbon=*/false);
  ASSERT_TRUE(h.Connect(office::ext_cm_Startup));
  ASSERT_FALSE(G().gbInit);
  auto explorerBar =
      app->Explorers()->Item(1)->CommandBars()->Add(std::string("Quillory"), office::msoBarTop, false, true);
  h.Disconnect(office::ext_dm_UserClosed);
  EXPECT_FALSE(explorerBar->Deleted());
  EXPECT_FALSE(addIn->OutlookApplication());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(AddInTest, Outlook2003UserCloseDeletesTheItemWindowsBarsToo) {
  StartOutlook(11, "<Explorer Folder=\"Inbox\"/><Inspector Item=\"m1\"/>");
  MakeHost();
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
  host->StartupComplete();
  auto bars = app->Inspectors()->Item(1)->CommandBars();
  office::CommandBarPtr mailBar;
  IgnoreErrors([&] { mailBar = bars->Item("Quillory"); });
  if (!mailBar) mailBar = bars->Add(std::string("Quillory"), office::msoBarTop, false, true);
  auto explorerBar = mSinkExpl::ExplWraps().at(0)->ComboBar();
  ASSERT_TRUE(explorerBar);
  host->Disconnect(office::ext_dm_UserClosed);
  EXPECT_TRUE(explorerBar->Deleted());
  EXPECT_TRUE(mailBar->Deleted());
}

}  // namespace
}  // namespace qy::test
