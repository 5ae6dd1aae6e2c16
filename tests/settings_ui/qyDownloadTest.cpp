// The update check's download of one file against the local HTTPS server:
// the events and their delays, the file written, what starts nothing, what
// fails (too little data, an untrusted server, an address that is not
// https, a write that fails) and which of those leave a record, the thinned
// progress and the cancels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <system_error>
#include <thread>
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
    progress = download->DownloadProgress.Connect([this](std::int64_t n) { Seen("progress " + std::to_string(n)); });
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
  for (const bool installer : {false, true}) {
    events.clear();
    std::filesystem::remove(AppFolder() / "Error.log");
    start = clock->TickCount();
    machine->files().FailWrites(File(), std::errc::no_space_on_device);
    download->Installer(installer);
    download->url(SharedServer().server.Url("dl/Updates14.ini"));
    download->BeginDownload(File());
    Advance(2000);
    machine->files().HealWrites();
    ASSERT_FALSE(events.empty()) << installer;
    EXPECT_EQ(events.front(), "failed " + File() + " @150") << installer;
    EXPECT_THAT(Log(), HasSubstr("Error Method: qyDownload.SaveLocalFile")) << installer;
    EXPECT_THAT(Log(), HasSubstr("Error Name: ERR_SAVE_ONLY")) << installer;
    EXPECT_FALSE(std::filesystem::exists(File())) << installer;
  }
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

// The installer is read into a file of the read and copied from there; its
// kept copy is revalidated in the same way.
TEST_F(qyDownloadTest, InMode512ALaterControlOfTheProcessTakesTheKeptCopyWhileTheServersIsNoNewer) {
  G().gbAutomaticUpdateCheck = true;
  RecordingHttpsServer server(SharedServer().root, SharedServer().certs);
  for (const bool installerRead : {false, true}) {
    const std::string path = installerRead ? "dl512/QuilloryFull.msi" : "dl512/Quillory.msi";
    WriteServedFile(SharedServer().root, path, "the package");
    const std::string installer = (AppFolder() / "Quillory.msi").string();
    // Each check's form has a control of its own: the copy is the process's.
    for (int check = 0; check < 2; ++check) {
      qyDownload control;
      control.url(server.Url(path));
      control.Mode(512);
      control.Installer(installerRead);
      std::vector<std::string> seen;
      platform::Connection c = control.DownloadComplete.Connect([&](const std::string& f) { seen.push_back(f); });
      std::filesystem::remove(installer);
      control.BeginDownload(installer);
      Advance(1000);
      EXPECT_THAT(seen, ElementsAre(installer)) << check << installerRead;
      EXPECT_EQ(ReadBytes(installer), "the package") << check << installerRead;
    }
    const auto requests = server.RequestsFor("/" + path);
    ASSERT_EQ(requests.size(), 2u) << installerRead;
    EXPECT_EQ(requests[0].status, 200) << installerRead;
    EXPECT_EQ(requests[1].status, 304) << installerRead << ": nothing was sent again";
  }
}

// The bounds of a read by what it is for: a small file (the update file, a
// status file) ends at 1 MiB, the installer at 256 MiB; past that the read
// fails, names the reason and writes nothing.
TEST_F(qyDownloadTest, AnEndlessAnswerFailsPastTheBoundOfWhatIsRead) {
  RecordingHttpsServer server(SharedServer().root, SharedServer().certs);
  server.Stream("/endless", 64 * 1024, 0, -1);
  server.Stream("/three-mib", 64 * 1024, 0, 3 * 1024 * 1024);
  struct Case {
    const char* path;
    bool installer;
    const char* outcome;
    const char* failure;
  };
  const Case cases[] = {
      {"endless", false, "failed", "The download is larger than 1048576 bytes."},
      {"three-mib", false, "failed", "The download is larger than 1048576 bytes."},
      {"three-mib", true, "complete", ""},
  };
  for (const Case& c : cases) {
    events.clear();
    std::filesystem::remove(File());
    download->url(server.Url(c.path));
    download->Installer(c.installer);
    download->BeginDownload(File());
    Advance(1000);
    ASSERT_FALSE(events.empty()) << c.path;
    EXPECT_THAT(events.front(), HasSubstr(c.outcome)) << c.path;
    EXPECT_EQ(download->LastFailure(), c.failure) << c.path;
    EXPECT_EQ(download->LastFailureTooLarge(), !c.installer) << c.path;
    EXPECT_EQ(std::filesystem::exists(File()), !c.installer ? false : true) << c.path;
  }
  EXPECT_EQ(std::filesystem::file_size(File()), 3u * 1024 * 1024) << "sizes past 32 bits' bounds are not cut";
}

// The installer has no bound on the whole read: it lasts while data comes,
// and fails once the server sent nothing for 60 s. (Under the test's clock
// the read's first look waits up to 10 s of real time for it to end, so each
// case runs for longer than that.)
TEST_F(qyDownloadTest, TheInstallerLastsWhileDataComesAndFailsWhenItStalls) {
  RecordingHttpsServer server(SharedServer().root, SharedServer().certs);
  // 100 bytes every 50 ms for 12.5 s of real time.
  server.Stream("/trickle", 100, 50, 25000);
  // 100 bytes, then nothing.
  const auto ended = [this] {
    std::vector<std::string> outcomes;
    for (const std::string& e : events)
      if (e.rfind("progress ", 0) != 0) outcomes.push_back(e);
    return outcomes;
  };
  server.Stream("/stall", 100, 600000, 200);
  download->Installer(true);
  download->url(server.Url("trickle"));
  download->BeginDownload(File());
  // 120 s of the machine's time while the data still comes.
  for (int second = 0; second < 120 && ended().empty(); ++second) {
    Advance(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (int i = 0; i < 600 && ended().empty(); ++i) {
    Advance(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(ended().empty());
  EXPECT_THAT(ended().front(), HasSubstr("complete")) << download->LastFailure();
  EXPECT_EQ(ReadBytes(File()).size(), 25000u);

  events.clear();
  download->url(server.Url("stall"));
  download->BeginDownload(File());
  Advance(59000);
  EXPECT_TRUE(ended().empty()) << "a minute has not passed without data";
  Advance(2000);
  EXPECT_THAT(ended(), ElementsAre(HasSubstr("failed")));
  EXPECT_EQ(download->LastFailure(), "The server sent no data for 60 seconds.");
}

}  // namespace
}  // namespace qy::test
