// The status reports of the automatic update check against a local HTTPS
// server that records what reached it: the restart report after an unclean
// end, the pending error reports in their order with each marker reset only
// once its report went out, empty or refused addresses skipped, a failed
// report that keeps its marker, the error log's offer or sending, and the
// advice to update an old Outlook build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Process.h"
#include "core/Vb.h"
#include "core/frmMessage.h"
#include "core/mDateTime.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/frmUpdatesStatus.h"
#include "settings_ui/mUpdates.h"
#include "tests/core/OutlookAppFixture.h"
#include "tests/platform/net/RecordingHttpsServer.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class frmUpdatesStatusTest : public OutlookAppTest {
protected:
  static void SetUpTestSuite() { server_ = new RecordingHttpsServer(SharedServer().root, SharedServer().certs); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    OutlookAppTest::SetUp();
    StartWithOutlook(14, "14.0.7015.1000");
  }
  void StartWithOutlook(std::int32_t version, const std::string& extendedVersion) {
    if (app) app->Quit();
    StartOutlook(version);
    Globals& g = G();
    g.golApp = app;
    g.gbOLAppSet = true;
    g.glOutlookVersion = version;
    g.gsOutlookExtendedVersion = extendedVersion;
    g.gsAppVersion = "3.5.120";
    g.gsEmailAddress = "support@tarnwick.example";
    g.gbAutomaticUpdateCheck = true;
    mUpdates::U().gdTodayUTC = mDateTime::UTC(vb::Now());  // 03/07/2012
    mSettings::SaveXMLSetting("Settings", "UpdateTrustedRoots", SharedServer().certs.caFile.string());
    mSettings::SaveXMLSetting("Settings", "UpdateHosts", "localhost");
    mSettings::SaveXMLSetting("Settings", "UpdateURL", server_->Url(folder + "/Updates.ini"));
    mSettings::SaveXMLSetting("Settings", "UpdateFrequency", "0");  // no version is offered
    mSettings::SaveXMLSetting("Settings", "CheckErrorLog", "False");
    mShared::SaveRegSetting("Settings", "StartupCount", 1);
  }
  void TearDown() override {
    if (frmUpdates::Loaded()) frmUpdates::Unload();
    if (frmMessage::Exists() && frmMessage::Instance()->Loaded()) frmMessage::Instance()->Unload();
    OutlookAppTest::TearDown();
  }

  // The update file of the Outlook version, its status addresses on the recording
  // server ("{server}/name" stands for folder/name).
  void Serve(std::string keys) {
    const std::string mark = "{server}/";
    for (std::size_t at = keys.find(mark); at != std::string::npos; at = keys.find(mark, at)) {
      keys.replace(at, mark.size(), server_->Url(folder + "/"));
    }
    WriteServedFile(SharedServer().root, folder + "/Updates" + std::to_string(G().glOutlookVersion) + ".ini",
                    "[Update]\r\nDate=12/01/2026\r\n" + keys);
  }
  void ServeStatusFile(const std::string& name) {
    WriteServedFile(SharedServer().root, folder + "/" + name, "[Status]\r\nReceived=True\r\n");
  }
  void Advance(std::uint64_t ms) { machine->windows().Advance(ms); }
  // The automatic check from its load to the end of the update file's
  // download: the chain's first step has just run.
  void RunToTheChain() {
    frmUpdates::Load();
    Advance(60000 + 60000 + 1000);
  }
  // The status files that reached the server, by name, in order.
  std::vector<std::string> Reports() {
    std::vector<std::string> names;
    const std::string prefix = "/" + folder + "/";
    for (const auto& r : server_->Requests()) {
      if (r.path.rfind(prefix, 0) != 0) continue;
      const std::string name = r.path.substr(prefix.size());
      if (name.rfind("Updates", 0) != 0) names.push_back(name);
    }
    return names;
  }
  std::string Marker(const std::string& key) { return mSettings::GetXMLSettingText("Errors", key, "(missing)"); }
  void SetMarker(const std::string& key) { mSettings::SaveXMLSetting("Errors", key, "12/17/2026 09:15:00"); }
  bool PromptShown() { return frmMessage::Exists() && frmMessage::Instance()->Loaded(); }

  static inline RecordingHttpsServer* server_ = nullptr;
  const std::string folder = "status-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(frmUpdatesStatusTest, AnUncleanEndIsReportedAMinuteLaterAndTheCheckEndsWithoutTheOutlookCheck) {
  StartWithOutlook(12, "12.0.0.6299");
  mShared::SaveRegSetting("Settings", "StartupCount", 2);
  ServeStatusFile("Restart.ini");
  Serve("CheckRestart=True\r\nRestart URL={server}/Restart.ini\r\nCheckOLVersion=True\r\n");
  RunToTheChain();
  EXPECT_TRUE(frmUpdates::Loaded());
  EXPECT_TRUE(Reports().empty()) << "each report waits 60 s";
  Advance(61000);
  EXPECT_THAT(Reports(), ElementsAre("Restart.ini"));
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_FALSE(PromptShown()) << "the restart step never goes on to the Outlook build check";
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Restart.ini")) << "the local copy goes with the form";
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(frmUpdatesStatusTest, ACleanStartReportsNoRestart) {
  ServeStatusFile("Restart.ini");
  Serve("CheckRestart=True\r\nRestart URL={server}/Restart.ini\r\n");
  RunToTheChain();
  EXPECT_FALSE(frmUpdates::Loaded());
  Advance(61000);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(frmUpdatesStatusTest, PendingErrorsAreReportedInOrderAndEachMarkerResetOnceItsReportWentOut) {
  SetMarker("ErrorGeneralTime");
  SetMarker("ErrorCatTime");
  ServeStatusFile("ErrorGeneral.ini");
  ServeStatusFile("ErrorCat.ini");
  Serve(
      "CheckErrors=True\r\nErrorGeneral URL={server}/ErrorGeneral.ini\r\nErrorSaveOnly "
      "URL={server}/ErrorSaveOnly.ini\r\n"
      "ErrorCat URL={server}/ErrorCat.ini\r\n");
  RunToTheChain();
  Advance(59000);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Marker("ErrorGeneralTime"), "12/17/2026 09:15:00") << "not reset before the report went out";
  Advance(2000);
  EXPECT_THAT(Reports(), ElementsAre("ErrorGeneral.ini"));
  EXPECT_EQ(Marker("ErrorGeneralTime"), "0");
  EXPECT_EQ(Marker("ErrorCatTime"), "12/17/2026 09:15:00");
  EXPECT_TRUE(frmUpdates::Loaded());
  Advance(61000);
  EXPECT_THAT(Reports(), ElementsAre("ErrorGeneral.ini", "ErrorCat.ini"));
  EXPECT_EQ(Marker("ErrorCatTime"), "0");
  EXPECT_EQ(Marker("ErrorSaveOnlyTime"), "(missing)") << "nothing pending of that kind: no report";
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(frmUpdatesStatusTest, AReportWithoutAnAddressIsSkippedAndTheChainGoesOn) {
  StartWithOutlook(12, "12.0.0.6299");
  mShared::SaveRegSetting("Settings", "StartupCount", 3);
  SetMarker("ErrorGeneralTime");
  SetMarker("ErrorCatDialogTime");
  ServeStatusFile("ErrorCatDialog.ini");
  Serve(
      "CheckRestart=True\r\nCheckErrors=True\r\nErrorCatDialog URL={server}/ErrorCatDialog.ini\r\n"
      "CheckOLVersion=True\r\n");
  RunToTheChain();
  Advance(61000);
  EXPECT_THAT(Reports(), ElementsAre("ErrorCatDialog.ini"))
      << "no restart address and no ErrorGeneral address: both skipped";
  EXPECT_EQ(Marker("ErrorGeneralTime"), "12/17/2026 09:15:00") << "its report did not go out: still pending";
  EXPECT_EQ(Marker("ErrorCatDialogTime"), "0");
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_TRUE(PromptShown()) << "the chain went on to the Outlook build check";
}

TEST_F(frmUpdatesStatusTest, AFailedReportKeepsItsMarkerAndEndsTheCheckSilently) {
  SetMarker("ErrorGeneralTime");
  SetMarker("ErrorSaveOnlyTime");
  ServeStatusFile("ErrorSaveOnly.ini");
  Serve(
      "CheckErrors=True\r\nErrorGeneral URL={server}/Missing.ini\r\nErrorSaveOnly URL={server}/ErrorSaveOnly.ini\r\n");
  RunToTheChain();
  Advance(61000);
  EXPECT_THAT(Reports(), ElementsAre("Missing.ini")) << "the server saw the request and answered 404";
  EXPECT_EQ(server_->RequestsFor("/" + folder + "/Missing.ini").at(0).status, 404);
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(Marker("ErrorGeneralTime"), "12/17/2026 09:15:00");
  EXPECT_EQ(Marker("ErrorSaveOnlyTime"), "12/17/2026 09:15:00") << "the rest stays pending for the next check";
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(frmUpdatesStatusTest, AReportAddressOffTheMakersHostsIsRefusedAndCountsAsEmpty) {
  SetMarker("ErrorGeneralTime");
  Serve("CheckErrors=True\r\nErrorGeneral URL=https://reports.evil.test/ErrorGeneral.ini\r\n");
  RunToTheChain();
  Advance(61000);
  EXPECT_TRUE(Reports().empty());
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(Marker("ErrorGeneralTime"), "12/17/2026 09:15:00");
  EXPECT_THAT(ErrorLog(), HasSubstr("https://reports.evil.test/ErrorGeneral.ini"));
}

TEST_F(frmUpdatesStatusTest, AMarkerSetAgainWhileItsReportWasUnderWayStaysPending) {
  SetMarker("ErrorCatTime");
  ServeStatusFile("ErrorCat.ini");
  Serve("CheckErrors=True\r\nErrorCat URL={server}/ErrorCat.ini\r\n");
  RunToTheChain();
  Advance(30000);
  mSettings::SaveXMLSetting("Errors", "ErrorCatTime", "12/18/2026 10:00:00");
  Advance(31000);
  EXPECT_THAT(Reports(), ElementsAre("ErrorCat.ini"));
  EXPECT_EQ(Marker("ErrorCatTime"), "12/18/2026 10:00:00") << "the newer error is reported by the next check";
  EXPECT_FALSE(frmUpdates::Loaded()) << "each kind goes out once a check";
}

TEST_F(frmUpdatesStatusTest, TheErrorLogIsOfferedAtMostEveryWeek) {
  mSettings::SaveXMLSetting("Settings", "CheckErrorLog", "True");
  WriteBytes(AppFolder() / "DebugRestart.log", "restart");  // no Error.log: the step runs all the same
  Serve("CheckErrors=True\r\n");
  mSettings::SaveXMLSetting("Errors", "ErrorLogLastAsk", "03/01/2012");
  RunToTheChain();
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_FALSE(PromptShown()) << "asked six days ago";

  mSettings::SaveXMLSetting("Errors", "ErrorLogLastAsk", "02/29/2012");
  RunToTheChain();
  EXPECT_FALSE(frmUpdates::Loaded()) << "the prompt outlives the check";
  ASSERT_TRUE(PromptShown());
  EXPECT_EQ(frmMessage::Instance()->Caption(), "Send Error Log");
  EXPECT_EQ(frmMessage::Instance()->cmdCancel.Caption(), "&Cancel");
  EXPECT_EQ(mSettings::GetXMLSettingText("Errors", "ErrorLogLastAsk", ""), "03/07/2012") << "the machine's today";
}

TEST_F(frmUpdatesStatusTest, TheErrorLogIsSentByItselfOnceTheFrequencyHasPassed) {
  mSettings::SaveXMLSetting("Settings", "CheckErrorLog", "True");
  mSettings::SaveXMLSetting("Settings", "AutoSendEmail", "True");
  WriteBytes(G().gsErrorFileName, "an old report");
  Serve("CheckErrors=True\r\n");
  mSettings::SaveXMLSetting("Errors", "ErrorLogLastSent", "02/23/2012");
  RunToTheChain();
  EXPECT_EQ(mSettings::GetXMLSettingText("Errors", "ErrorLogLastSent", ""), "02/23/2012") << "13 days: not yet";
  EXPECT_FALSE(PromptShown()) << "no offer either";

  mSettings::SaveXMLSetting("Errors", "ErrorLogLastSent", "02/22/2012");
  RunToTheChain();
  EXPECT_EQ(mSettings::GetXMLSettingText("Errors", "ErrorLogLastSent", ""), "03/07/2012") << "sent";
  EXPECT_FALSE(frmUpdates::Loaded());
}

struct BuildCase {
  const char* label;
  std::int32_t version;
  const char* extended;
  bool advice;
};

class frmUpdatesBuildTest : public frmUpdatesStatusTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(frmUpdatesBuildTest, AnOldOutlookBuildIsPointedOutAtMostEveryWeek) {
  const BuildCase& c = GetParam();
  StartWithOutlook(c.version, c.extended);
  Serve("CheckOLVersion=True\r\n");
  RunToTheChain();
  EXPECT_FALSE(frmUpdates::Loaded());
  EXPECT_EQ(PromptShown(), c.advice);
  if (!c.advice) return;
  EXPECT_EQ(frmMessage::Instance()->Caption(), "Update Microsoft Outlook");
  EXPECT_THAT(frmMessage::Instance()->lblMessage.Caption(),
              HasSubstr(c.version == 11 ? "Microsoft Outlook 2003 available" : "Microsoft Outlook 2007 available"));
  frmMessage::Instance()->Unload();
  RunToTheChain();
  EXPECT_FALSE(PromptShown()) << "asked today already";
}

INSTANTIATE_TEST_SUITE_P(Builds, frmUpdatesBuildTest,
                         ::testing::Values(BuildCase{"Outlook2007Current", 12, "12.0.0.6423", false},
                                           BuildCase{"Outlook2007Old", 12, "12.0.0.6299", true},
                                           BuildCase{"Outlook2007NewerThirdPart", 12, "12.0.6423.1000", false},
                                           BuildCase{"Outlook2003Old", 11, "11.0.0.5608", true},
                                           BuildCase{"Outlook2010", 14, "14.0.4760.1000", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(OutlookBuildIsOlderTest, ComparesComponentByComponent) {
  EXPECT_TRUE(frmUpdates::OutlookBuildIsOlder("12.0.0.6299", "12.0.0.6300"));
  EXPECT_FALSE(frmUpdates::OutlookBuildIsOlder("12.0.0.6300", "12.0.0.6300"));
  EXPECT_FALSE(frmUpdates::OutlookBuildIsOlder("12.0.6423.1000", "12.0.0.6300"));
  EXPECT_TRUE(frmUpdates::OutlookBuildIsOlder("11.0.0.5608", "11.0.0.8000"));
  EXPECT_FALSE(frmUpdates::OutlookBuildIsOlder("14.0.4760.1000", "12.0.0.6300"));
  EXPECT_TRUE(frmUpdates::OutlookBuildIsOlder("11.5.0.0", "12.0.0.6300"));
}

TEST_F(frmUpdatesStatusTest, ARequestedCheckNeverReportsAnything) {
  mShared::SaveRegSetting("Settings", "StartupCount", 2);
  SetMarker("ErrorGeneralTime");
  ServeStatusFile("Restart.ini");
  ServeStatusFile("ErrorGeneral.ini");
  Serve(
      "CheckRestart=True\r\nRestart URL={server}/Restart.ini\r\nCheckErrors=True\r\nErrorGeneral "
      "URL={server}/ErrorGeneral.ini\r\n");
  G().gbAutomaticUpdateCheck = false;
  // The user waits at the connection bar and closes the result box.
  forms::User& user = forms::User::Attach(*machine);
  user.When("Quillory for Outlook").Containing("Connecting to the Download Server").Leave();
  user.When("Quillory for Outlook").Containing("There are no newer versions to download.").Press("&OK");
  frmUpdates::Load();
  Advance(3000);
  EXPECT_FALSE(frmUpdates::Loaded());
  Advance(120000);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Marker("ErrorGeneralTime"), "12/17/2026 09:15:00");
  EXPECT_TRUE(user.Unused().empty());
  forms::User::Detach(*machine);
}

}  // namespace
}  // namespace qy::test
