// The update check's download of one file against the local HTTPS server:
// the events and their delays, the file written, what starts nothing, what
// fails (too little data, an untrusted server, an address that is not
// https, a write that fails) and which of those leave a record, the thinned
// progress and the cancels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "settings_ui/qyDownload.h"
#include "tests/core/Fixture.h"
#include "tests/platform/net/HttpsTestServer.h"
#include "tests/platform/net/RecordingHttpsServer.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class qyDownloadTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    mSettings::LoadSettingsDoc();
    mSettings::SaveXMLSetting("Settings", "UpdateTrustedRoots", SharedServer().certs.caFile.string());
    WriteServedFile(SharedServer().root, "dl/Updates14.ini", "[Update]\r\nDate=12/01/2026\r\n");
    WriteServedFile(SharedServer().root, "dl/empty.ini", "");
    WriteServedFile(SharedServer().root, "dl/one.ini", "x");
    download = std::make_unique<qyDownload>();
    completes = download->DownloadComplete.Connect([this](const std::string& f) { Seen("complete " + f); });
    fails = download->DownloadFailed.Connect([this](const std::string& f) { Seen("failed " + f); });
    progress = download->DownloadProgress.Connect([this](std::int32_t n) { Seen("progress " + std::to_string(n)); });
    start = clock->TickCount();
  }
  void TearDown() override {
    download.reset();
    CoreTest::TearDown();
  }
  void Seen(const std::string& what) { events.push_back(what + " @" + std::to_string(clock->TickCount() - start)); }
  void Advance(std::uint64_t ms) { machine->windows().Advance(ms); }
  std::string File() const { return (AppFolder() / "Updates.ini").string(); }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }

  std::unique_ptr<qyDownload> download;
  platform::Connection completes, fails, progress;
  std::vector<std::string> events;
  std::uint64_t start = 0;
};

TEST_F(qyDownloadTest, WritesTheFileAndReportsItsTrimmedNameAfterTheirDelays) {
  download->url(SharedServer().server.Url("dl/Updates14.ini"));
  download->BeginDownload("  " + File() + "  ");
  Advance(2000);
  // The read ends at the first poll (50 ms); completion 100 ms later, the
  // progress of the requested check 500 ms later.
  EXPECT_THAT(events, ElementsAre("complete " + File() + " @150", "progress 27 @550"));
  EXPECT_EQ(ReadBytes(File()), "[Update]\r\nDate=12/01/2026\r\n");
  EXPECT_EQ(Log(), "");
}

TEST_F(qyDownloadTest, TheAutomaticCheckGetsNoProgress) {
  G().gbAutomaticUpdateCheck = true;
  download->url(SharedServer().server.Url("dl/Updates14.ini"));
  download->BeginDownload(File());
  Advance(2000);
  EXPECT_THAT(events, ElementsAre("complete " + File() + " @150"));
}

TEST_F(qyDownloadTest, NoAddressOrABlankNameStartsNothingAndReportsNothing) {
  download->BeginDownload(File());
  download->url(SharedServer().server.Url("dl/Updates14.ini"));
  download->BeginDownload("   ");
  EXPECT_FALSE(download->CancelDownload());
  Advance(30000);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(qyDownloadTest, NoneOrOneByteFailsAndLeavesAnOlderFileAlone) {
  for (const char* path : {"dl/empty.ini", "dl/one.ini"}) {
    WriteBytes(File(), "older");
    events.clear();
    start = clock->TickCount();
    download->url(SharedServer().server.Url(path));
    download->BeginDownload(File());
    Advance(2000);
    ASSERT_FALSE(events.empty()) << path;
    EXPECT_EQ(events.front(), "failed " + File() + " @150") << path;
    EXPECT_EQ(ReadBytes(File()), "older") << path;
  }
  EXPECT_EQ(Log(), "") << "too little data leaves no record";
}

struct FailureCase {
  const char* label;
  const char* url;  // "@" stands for the server's address
  bool trusted;
  const char* reason;
};

class qyDownloadFailureTest : public qyDownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(qyDownloadFailureTest, FailsOnceWithItsReasonAndNoRecord) {
  const FailureCase& c = GetParam();
  std::string url = c.url;
  if (url.starts_with("@")) url = SharedServer().server.Url(url.substr(1));
  if (!c.trusted) mSettings::SaveXMLSetting("Settings", "UpdateTrustedRoots", "");
  download->url(url);
  download->BeginDownload(File());
  Advance(2000);
  EXPECT_THAT(events, ElementsAre("failed " + File() + " @" + (std::string(c.label) == "NotHttps" ? "100" : "150")));
  EXPECT_THAT(download->LastFailure(), HasSubstr(c.reason));
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(Log(), "");
}

INSTANTIATE_TEST_SUITE_P(Reads, qyDownloadFailureTest,
                         ::testing::Values(FailureCase{"Untrusted", "@dl/Updates14.ini", false, "certificate"},
                                           FailureCase{"NotHttps", "http://localhost/dl/Updates14.ini", true,
                                                       "not an https address"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(qyDownloadTest, AFileThatCannotBeWrittenFailsWithASaveOnlyRecord) {
  machine->files().FailWrites(File(), std::errc::no_space_on_device);
  download->url(SharedServer().server.Url("dl/Updates14.ini"));
  download->BeginDownload(File());
  Advance(2000);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "failed " + File() + " @150");
  EXPECT_THAT(Log(), HasSubstr("Error Method: qyDownload.SaveLocalFile"));
  EXPECT_THAT(Log(), HasSubstr("Error Name: ERR_SAVE_ONLY"));
}

TEST_F(qyDownloadTest, ASecondDownloadReplacesTheFirstAndACancelledOneIsSilent) {
  const std::string other = (AppFolder() / "Other.ini").string();
  download->url(SharedServer().server.Url("dl/Updates14.ini"));
  download->BeginDownload(other);
  download->BeginDownload(File());
  Advance(2000);
  EXPECT_THAT(events.front(), "complete " + File() + " @150");
  EXPECT_FALSE(std::filesystem::exists(other)) << "the first read was dropped";

  events.clear();
  download->BeginDownload(other);
  EXPECT_TRUE(download->CancelDownload());
  EXPECT_FALSE(download->CancelDownload());
  Advance(2000);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(qyDownloadTest, TwoFailuresWithinTheDelayGiveOneEvent) {
  download->url("http://localhost/a.ini");
  download->BeginDownload(File());
  Advance(50);
  download->BeginDownload(File());
  Advance(1000);
  EXPECT_THAT(events, ElementsAre("failed " + File() + " @150"));
}

TEST_F(qyDownloadTest, InMode512ALaterControlOfTheProcessTakesTheKeptCopyWhileTheServersIsNoNewer) {
  G().gbAutomaticUpdateCheck = true;
  RecordingHttpsServer server(SharedServer().root, SharedServer().certs);
  WriteServedFile(SharedServer().root, "dl512/Quillory.msi", "the package");
  const std::string installer = (AppFolder() / "Quillory.msi").string();
  // Each check's form has a control of its own: the copy is the process's.
  for (int check = 0; check < 2; ++check) {
    qyDownload control;
    control.url(server.Url("dl512/Quillory.msi"));
    control.Mode(512);
    std::vector<std::string> seen;
    platform::Connection c = control.DownloadComplete.Connect([&](const std::string& f) { seen.push_back(f); });
    std::filesystem::remove(installer);
    control.BeginDownload(installer);
    Advance(1000);
    EXPECT_THAT(seen, ElementsAre(installer)) << check;
    EXPECT_EQ(ReadBytes(installer), "the package") << check;
  }
  const auto requests = server.RequestsFor("/dl512/Quillory.msi");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].status, 200);
  EXPECT_EQ(requests[1].status, 304) << "nothing was sent again";
}

}  // namespace
}  // namespace qy::test
