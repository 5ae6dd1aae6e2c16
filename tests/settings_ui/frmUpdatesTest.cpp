// The update check against the local HTTPS server: the automatic check's
// timing and its watchdog on a server that does not answer, what the update
// file may change (only within the maker's hosts), the schedule, the files
// the check deletes (its own six, nothing else), and the checks that end
// with a logged error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/CallsUp.h"
#include "core/ErrorWindows.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "core/mSettings.h"
#include "platform/Machine.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmUD.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mUpdates.h"
#include "tests/core/Fixture.h"
#include "tests/platform/net/HttpsTestServer.h"
#include "tests/platform/net/RecordingHttpsServer.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class frmUpdatesTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    Globals& g = G();
    g.glOutlookVersion = 14;
    g.gsAppVersion = "3.5.120";
    g.gsAppTitle = "Quillory";
    g.gsEmailAddress = "support@tarnwick.example";
    g.gbAutomaticUpdateCheck = true;
    mSettings::LoadSettingsDoc();
    mSettings::SaveXMLSetting("Settings", "UpdateTrustedRoots", SharedServer().certs.caFile.string());
    mSettings::SaveXMLSetting("Settings", "UpdateHosts", "localhost");
    mSettings::SaveXMLSetting("Settings", "UpdateURL", SharedServer().server.Url(folder + "/Updates.ini"));
    user = &forms::User::Attach(*machine);
  }
  void TearDown() override {
    if (frmUpdates::Loaded()) frmUpdates::Unload();
    forms::User::Detach(*machine);
    CoreTest::TearDown();
  }
  // A requested check: the user waits at the connection bar and closes the
  // result box that contains the text.
  void ExpectResultBox(const std::string& text) {
    user->When("Quillory for Outlook").Containing("Connecting to the Download Server").Leave();
    user->When("Quillory for Outlook").Containing(text).Press("&OK");
  }
  // The update file Outlook 2010 fetches.
  void Serve(const std::string& keys) {
    WriteServedFile(SharedServer().root, folder + "/Updates14.ini", "[Update]\r\n" + keys);
  }
  void Advance(std::uint64_t ms) { machine->windows().Advance(ms); }
  // The automatic check from its load to the end of its download.
  void RunAutomaticCheck() {
    frmUpdates::Load();
    Advance(60000 + 60000 + 1000);
  }
  std::string Setting(const std::string& key, const std::string& section = "Settings") {
    return mSettings::GetXMLSettingText(section, key, "(missing)");
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }

  const std::string folder = "check-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
  forms::User* user = nullptr;
};

TEST_F(frmUpdatesTest, TheAutomaticCheckWaitsThenStoresTheFilesSettingsAndEnds) {
  Serve("Date=12/01/2026\r\nEmail=help@mail.tarnwick.example\r\nReportCatStats=False\r\nVersion=3.5.120\r\n");
  frmUpdates::Load();
  EXPECT_EQ(frmUpdates::ActionTimerInterval(), 60000);
  Advance(119000);
  EXPECT_TRUE(frmUpdates::Loaded()) << "the download begins two minutes after the load";
  EXPECT_EQ(Setting("EmailAddress"), "(missing)");
  Advance(2000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(G().gsEmailAddress, "help@mail.tarnwick.example");
  EXPECT_EQ(Setting("EmailAddress"), "help@mail.tarnwick.example");
  EXPECT_EQ(Setting("ReportCatStats", "Errors"), "False");
  EXPECT_FALSE(G().gbReportCatStats);
  EXPECT_EQ(Setting("UpdateLastCheck"), mDateTime::StrFromDate(mUpdates::U().gdTodayUTC));
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Updates.ini")) << "the check's files go with the form";
  EXPECT_EQ(Log(), "");
}

TEST_F(frmUpdatesTest, AHostileUpdateFileCannotMoveTheCheckOrTheSupportAddressAway) {
  const std::string configured = Setting("UpdateURL");
  Serve(
      "Date=12/01/2026\r\nUpdate URL=https://updates.evil.test/updates/Updates.ini\r\n"
      "Email=support@evil.test\r\nCheckErrors=True\r\nErrorGeneral URL=http://localhost/e.ini\r\n"
      "Version=3.6.0\r\nSize=100\r\nDownload URL=https://evil.test/Quillory.msi\r\n");
  RunAutomaticCheck();
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(Setting("UpdateURL"), configured);
  EXPECT_EQ(G().gsEmailAddress, "support@tarnwick.example");
  EXPECT_EQ(Setting("EmailAddress"), "support@tarnwick.example");
  EXPECT_THAT(Log(), HasSubstr("https://updates.evil.test/updates/Updates.ini"));
  EXPECT_THAT(Log(), HasSubstr("support@evil.test"));
  EXPECT_THAT(Log(), HasSubstr("http://localhost/e.ini")) << "a status address must be https on the list too";
  EXPECT_THAT(Log(), HasSubstr("https://evil.test/Quillory.msi"));
  EXPECT_THAT(Log(), Not(HasSubstr("offering it is not available"))) << "an installer elsewhere is not offered";
}

TEST_F(frmUpdatesTest, AnUpdateAddressOnTheMakersHostsIsTakenForTheNextCheck) {
  const std::string next = SharedServer().server.Url("moved/Updates.ini");
  Serve("Date=12/01/2026\r\nUpdate URL=  " + next + "\r\nVersion=3.5.120\r\n");
  RunAutomaticCheck();
  EXPECT_EQ(Setting("UpdateURL"), next);
  EXPECT_EQ(Log(), "");
}

TEST_F(frmUpdatesTest, ASilentServerIsDroppedByTheWatchdogWhileTheWindowKeepsWorking) {
  SilentServer silent;
  mSettings::SaveXMLSetting("Settings", "UpdateURL", silent.Url("updates/Updates.ini"));
  int ticks = 0;
  const std::uintptr_t timer = machine->windows().SetTimer(0, 0, 1000, [&](auto...) { ++ticks; });
  frmUpdates::Load();
  Advance(120000 + 17000);
  EXPECT_TRUE(frmUpdates::Loaded());
  EXPECT_EQ(ticks, 137) << "the window's own timers ran all the while";
  Advance(1000);
  machine->windows().KillTimer(0, timer);
  EXPECT_FALSE(frmUpdates::Loaded()) << "the watchdog dropped the download after 18 s";
  EXPECT_EQ(Log(), "") << "a dropped automatic download ends silently";
}

TEST_F(frmUpdatesTest, TheConnectionBarGivesASilentServerTwentySeconds) {
  SilentServer silent;
  mSettings::SaveXMLSetting("Settings", "UpdateURL", silent.Url("updates/Updates.ini"));
  G().gbAutomaticUpdateCheck = false;
  double bar = -1;
  double opened = 0, failed = 0;
  user->When("Quillory for Outlook")
      .Containing("Connecting to the Download Server")
      .Do([&](forms::UserTarget&) { opened = vb::Now().value; })
      .Wait(10000)
      .Do([&](forms::UserTarget& t) { bar = dynamic_cast<frmUDConnect&>(t).ConnectBar.Value(); });
  user->When("Quillory for Outlook")
      .Containing("Failed to establish a connection with the download server.")
      .Do([&](forms::UserTarget&) { failed = vb::Now().value; })
      .Press("&OK");
  frmUpdates::Load();
  Advance(1000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_NEAR(bar, 50, 5) << "half way after ten seconds";
  EXPECT_NEAR((failed - opened) * 86400.0, 20, 1) << "the bar gave up after 20 s";
  EXPECT_EQ(Log(), "") << "the connection time-out is the check's outcome, not a failure";
  EXPECT_THAT(user->Unused(), ::testing::IsEmpty());
}

TEST_F(frmUpdatesTest, OnlyTheSixFilesOfTheCheckAreDeleted) {
  for (const char* name : {"Updates.ini", "ErrorGeneral.ini", "ErrorSaveOnly.ini", "ErrorCatDialog.ini", "ErrorCat.ini",
                           "Restart.ini", "Other.ini", "Quillory.msi"}) {
    WriteBytes(AppFolder() / name, "x");
  }
  WriteBytes(AppFolder() / "Settings" / "Restart.ini", "x");
  frmUpdates::Load();
  for (const char* name :
       {"Updates.ini", "ErrorGeneral.ini", "ErrorSaveOnly.ini", "ErrorCatDialog.ini", "ErrorCat.ini", "Restart.ini"}) {
    EXPECT_FALSE(std::filesystem::exists(AppFolder() / name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(AppFolder() / "Other.ini"));
  EXPECT_TRUE(std::filesystem::exists(AppFolder() / "Quillory.msi"));
  EXPECT_TRUE(std::filesystem::exists(AppFolder() / "Settings" / "Restart.ini"));
  WriteBytes(AppFolder() / "Restart.ini", "x");
  frmUpdates::Unload();
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Restart.ini"));
  EXPECT_TRUE(std::filesystem::exists(AppFolder() / "Other.ini"));
}

struct EndCase {
  const char* label;
  const char* url;    // "@" stands for the local server's update file
  const char* roots;  // the trusted roots: "ca" the test authority, "leaf" the server's own certificate, "" none
  const char* logged;
};

class frmUpdatesEndTest : public frmUpdatesTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(frmUpdatesEndTest, TheRequestedCheckEndsWithALoggedReasonAndTheConnectionMessage) {
  const EndCase& c = GetParam();
  Serve("Date=12/01/2026\r\nVersion=3.5.120\r\n");
  if (std::string(c.url) != "@") mSettings::SaveXMLSetting("Settings", "UpdateURL", c.url);
  const std::string roots = c.roots;
  mSettings::SaveXMLSetting("Settings", "UpdateTrustedRoots",
                            roots == "ca"     ? SharedServer().certs.caFile.string()
                            : roots == "leaf" ? SharedServer().certs.serverCert.string()
                                              : std::string());
  G().gbAutomaticUpdateCheck = false;
  ExpectResultBox("Failed to establish a connection with the download server.");
  frmUpdates::Load();
  Advance(3000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_THAT(Log(), HasSubstr(c.logged));
  EXPECT_EQ(mUpdates::U().gsUpdateMessage,
            "Failed to establish a connection with the download server.\r\nPlease check your internet connection, or "
            "try again later.");
}

INSTANTIATE_TEST_SUITE_P(Checks, frmUpdatesEndTest,
                         ::testing::Values(EndCase{"NoAddress", "", "ca", "There is no update address."},
                                           EndCase{"PlainHttp", "http://localhost/updates/Updates.ini", "ca",
                                                   "not on one of the maker's hosts"},
                                           EndCase{"ForeignHost", "https://updates.evil.test/updates/Updates.ini", "ca",
                                                   "not on one of the maker's hosts"},
                                           EndCase{"NoTrustedRoots", "@", "",
                                                   "The download failed: No trusted root certificate is installed"},
                                           EndCase{"CertificateNotFromATrustedRoot", "@", "leaf",
                                                   "The download failed: SSL certificate problem"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(frmUpdatesTest, TheUpdatesEntryReplacesAWaitingAutomaticCheckByARequestedOne) {
  hooks::InstallFromSettingsUi();
  Serve("Date=12/01/2026\r\nVersion=3.5.120\r\n");
  frmUpdates::Load();
  EXPECT_EQ(frmUpdates::ActionTimerInterval(), 60000);
  ExpectResultBox("You currently have the latest version of Quillory.");
  hooks::SettingsUi().CheckForUpdates();
  EXPECT_FALSE(G().gbAutomaticUpdateCheck);
  EXPECT_EQ(frmUpdates::ActionTimerInterval(), 100) << "the check the user asked for starts at once";
  EXPECT_EQ(mUpdates::U().gdTodayUTC.DatePart(), OleDate::FromDate(2012, 3, 7)) << "today, from the machine's clock";
  Advance(3000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_THAT(mUpdates::U().gsUpdateMessage, HasSubstr("You currently have the latest version"));
}

TEST_F(frmUpdatesTest, AnAutomaticCheckThatCannotReachItsServerEndsInSilence) {
  Serve("Date=12/01/2026\r\nVersion=3.5.120\r\n");
  mSettings::SaveXMLSetting("Settings", "UpdateTrustedRoots", SharedServer().certs.serverCert.string());
  RunAutomaticCheck();
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(mUpdates::U().gsUpdateMessage, "");
  EXPECT_EQ(Log(), "");
}

// An update file past its bound ends even the automatic check in silence,
// but the log says why: a server that sends without end is no outage.
TEST_F(frmUpdatesTest, AnAutomaticCheckLogsAnUpdateFilePastItsBound) {
  RecordingHttpsServer server(SharedServer().root, SharedServer().certs);
  server.Stream("/" + folder + "/Updates14.ini", 64 * 1024, 0, -1);
  mSettings::SaveXMLSetting("Settings", "UpdateURL", server.Url(folder + "/Updates.ini"));
  RunAutomaticCheck();
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(mUpdates::U().gsUpdateMessage, "");
  EXPECT_THAT(Log(), HasSubstr("The download failed: The download is larger than 1048576 bytes."));
}

TEST_F(frmUpdatesTest, AnAnswerWithoutDateIsNoUpdateFileAndEndsTheCheckUnlogged) {
  Serve("Version=3.5.120\r\n");  // an error page saved in its place has no Date either
  G().gbAutomaticUpdateCheck = false;
  ExpectResultBox("Failed to establish a connection with the download server.");
  frmUpdates::Load();
  Advance(3000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_FALSE(mUpdates::U().gbUpdateFileRead);
  EXPECT_THAT(mUpdates::U().gsUpdateMessage, HasSubstr("Failed to establish a connection"));
  EXPECT_EQ(Log(), "") << "the outcome of a check is no failure of the add-in";
}

TEST_F(frmUpdatesTest, ARequestedCheckWithNothingNewerSaysSo) {
  Serve("Date=12/01/2026\r\nVersion=3.5.120\r\nSubVersion=3.6.1\r\n");
  G().gbAutomaticUpdateCheck = false;
  ExpectResultBox("There are no newer versions to download.");
  frmUpdates::Load();
  Advance(3000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_THAT(user->Unused(), ::testing::IsEmpty()) << "the user saw the connection bar and the result box";
  EXPECT_EQ(errorwindows::SoundsPlayed(), (std::vector<std::uint32_t>{0x40})) << "the information sound";
  EXPECT_EQ(mUpdates::U().gsUpdateMessage,
            "You currently have the latest version of Quillory.\r\nThere are no newer versions to download.");
  EXPECT_EQ(Log(), "");
}

// A version whose part does not fit 32 bits cannot be read: a requested
// check logs it and says an unhandled error ended it; an exponent is no
// part of a number, so "1e999" is revision 1 and offers nothing.
TEST_F(frmUpdatesTest, AVersionThatCannotBeReadEndsTheCheckAndOneWithAnExponentIsNotNewer) {
  const std::string offer = "\r\nSize=100\r\nDownload URL=" + SharedServer().server.Url("Quillory.msi") + "\r\n";
  G().gbAutomaticUpdateCheck = false;

  Serve("Date=12/01/2026\r\nVersion=3.5.1e999" + offer);
  ExpectResultBox("There are no newer versions to download.");
  frmUpdates::Load();
  Advance(3000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(Log(), "");

  Serve("Date=12/01/2026\r\nVersion=3.5.99999999999" + offer);
  user->When("Quillory for Outlook").Containing("Connecting to the Download Server").Leave();
  user->When("Quillory Download Error").Containing("An unhandled error occurred").Press("&OK");
  frmUpdates::Load();
  Advance(3000);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_THAT(user->Unused(), ::testing::IsEmpty());
  EXPECT_THAT(Log(), HasSubstr("The version \"3.5.99999999999\" cannot be read"));
  EXPECT_THAT(mUpdates::U().gsMailToLink, HasSubstr("mailto:support@tarnwick.example?subject=Unhandled%20Error"));
}

TEST_F(frmUpdatesTest, TheScheduleDecidesWhetherTheAutomaticCheckLooksForVersions) {
  struct Case {
    const char* frequency;
    int daysBack;
    bool due;
  };
  const Case cases[] = {{"7", 6, false}, {"7", 7, true}, {"0", 400, false}, {"-1", 0, true}, {"1", 1, true}};
  Serve("Date=12/01/2026\r\nVersion=3.5.120\r\n");
  for (const Case& c : cases) {
    mUpdates::U().gdTodayUTC = OleDate::FromDate(2026, 12, 18);
    const std::string last = mDateTime::StrFromDate(OleDate{mUpdates::U().gdTodayUTC.value - c.daysBack});
    mSettings::SaveXMLSetting("Settings", "UpdateFrequency", c.frequency);
    mSettings::SaveXMLSetting("Settings", "UpdateLastCheck", last);
    RunAutomaticCheck();
    EXPECT_FALSE(frmUpdates::Loaded());
    EXPECT_EQ(Setting("UpdateLastCheck"), c.due ? "12/18/2026" : last) << c.frequency << " " << c.daysBack;
  }
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace qy::test
