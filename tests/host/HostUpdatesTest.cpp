// The update check end to end: qy-outlook picks "Check for Updates" from
// the add-in's toolbar or ribbon while a real HTTPS server of the test
// serves the update file and an installer package signed with a key pair
// the test made. The scenes: nothing newer (on every version, with the
// schedule changed from the result box); a newer version downloaded,
// verified and handed to the Windows Installer; a package changed after
// signing, refused; Cancel in the progress window; the shutdown prompt
// cancelled.
#include <string>

#include "tests/host/HostFixture.h"
#include "tests/platform/net/HttpsTestServer.h"
#include "tests/platform/net/RecordingHttpsServer.h"

namespace qy::test {
namespace {

constexpr const char* kConnecting =
    "user when \"Quillory for Outlook\" containing \"Connecting to the Download Server\" leave\n";
constexpr const char* kAccept = "user when \"Quillory for Outlook\" containing \"is now available\" press \"&Yes\"\n";

// The payload of the installer package the server offers.
const std::string kPackage = "Quillory installer package 9.9.999\r\n" + std::string(4000, 'p');

struct Keys {
  TempFolder folder;
  PublisherKeys publisher{folder.path() / "publisher"};
};
Keys& SharedKeys() {
  static Keys keys;
  return keys;
}

class HostUpdatesTest : public HostTest {
protected:
  std::string Dir() const {
    return "host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(++runs_);
  }

  // The add-in's settings as its setup and the user left them: the update
  // address on the test's server, whose host and certificate authority the
  // installation trusts.
  void Configure(const std::string& dir) {
    fs::create_directories(AddInFolder() / "Settings");
    SharedHttps& https = SharedServer();
    WriteFile(AddInFolder() / "Settings" / "Settings.xml",
              Utf16("<?xml version=\"1.0\"?>\r\n<Settings Version=\"4.0\"><Section Name=\"Settings\"><Properties>"
                    "<Property UpdateURL=\"" +
                    https.server.Url(dir + "/Updates.ini") +
                    "\"/><Property UpdateHosts=\"localhost\"/>"
                    "<Property UpdateTrustedRoots=\"" +
                    https.certs.caFile.string() + "\"/></Properties></Section></Settings>"));
  }

  // Serves the update file of Outlook `version` offering `offered` and the
  // package (its size as the update file says) in dir.
  void Serve(const std::string& dir, std::int32_t version, const std::string& offered, const std::string& package) {
    SharedHttps& https = SharedServer();
    WriteServedFile(https.root, dir + "/Quillory.msi", package);
    WriteServedFile(https.root, dir + "/Updates" + std::to_string(version) + ".ini",
                    "[Update]\r\nDate=12/01/2026\r\nVersion=" + offered + "\r\nSize=" + std::to_string(package.size()) +
                        "\r\nDownload URL=" + https.server.Url(dir + "/Quillory.msi") + "\r\n");
  }

  HostRun RunCheck(std::int32_t version, const std::string& offered, const std::string& package,
                   const std::string& answers) {
    const std::string dir = Dir();
    Configure(dir);
    Serve(dir, version, offered, package);
    return RunScript(
        version, "updates publisher-key \"" + SharedKeys().publisher.publicKey.string() + "\"\nadvance 2s\n" + answers +
                     "activate explorer 1\nupdates check\nadvance 30s\nadvance 30s\nprint updates\nprint errors\n");
  }

  // What the run printed from the check's start on.
  static std::string Check(const HostRun& run) {
    const std::size_t start = run.output.find("> updates check");
    return start == std::string::npos ? std::string() : run.output.substr(start);
  }

  mutable int runs_ = 0;
};

// The shutdown prompt before the installer starts, as the host prints the
// Dialog program's message box: its caption, then its text.
constexpr const char* kShutdownPrompt =
    "the add-in's Dialog program shows the dialog \"Shutting Down Outlook\":\n"
    "    | Outlook will now shutdown so that Quillory can be re-installed.";

class HostUpdatesVersionTest : public HostUpdatesTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostUpdatesVersionTest, TheEntryFindsNothingNewerAndTheResultBoxChangesTheSchedule) {
  const HostRun run =
      RunCheck(GetParam(), "1.0.0", kPackage,
               std::string(kConnecting) +
                   "user when \"Quillory for Outlook\" containing \"no newer versions\" press \"&Schedule\", "
                   "press \"&OK\"\n"
                   "user when \"Auto Update Schedule\" click opt30Days, press \"&OK\"\n");
  ExpectCleanRun(run);
  const std::string check = Check(run);
  EXPECT_THAT(check, HasSubstr("Connecting to the Download Server..."));
  EXPECT_THAT(check, HasSubstr("You currently have the latest version of Quillory."));
  EXPECT_THAT(check, HasSubstr("Window \"Auto Update Schedule\""));
  EXPECT_THAT(check, HasSubstr("group grpFrequency \"Check for Updates\""));
  EXPECT_THAT(check, HasSubstr("option opt7Days \"Every &7 days\" (o)")) << "the schedule as it was";
  EXPECT_THAT(check, HasSubstr("| check: not running"));
  EXPECT_THAT(check, Not(HasSubstr("the machine starts")));
  EXPECT_THAT(run.output, HasSubstr("no Error.log"));
}

INSTANTIATE_TEST_SUITE_P(Versions, HostUpdatesVersionTest, ::testing::Values(11, 12, 14, 15),
                         [](const auto& info) { return "Outlook" + std::to_string(info.param); });

// A requested check can be repeated: every check of the session reaches the
// server and ends in its own result box.
TEST_P(HostUpdatesVersionTest, ASecondCheckInTheSameSessionReachesTheServerAgain) {
  const std::string dir = Dir();
  Configure(dir);
  Serve(dir, GetParam(), "1.0.0", kPackage);
  const std::string nothingNewer =
      "user when \"Quillory for Outlook\" containing \"no newer versions\" press \"&OK\"\n";
  const std::string check = std::string(kConnecting) + nothingNewer + "updates check\nadvance 30s\nadvance 30s\n";
  const HostRun run = RunScript(GetParam(), "advance 2s\nactivate explorer 1\n" + check + "print updates\n" + check +
                                                "print updates\nprint errors\n");
  ExpectCleanRun(run);
  EXPECT_EQ(Occurrences(run.output, "(form frmUDFalse, modal)"), 2u) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("Failed to establish a connection"))) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print updates", 1)), HasSubstr("check: not running")) << run.output;
  EXPECT_THAT(run.output, HasSubstr("no Error.log"));
}

// The connection bar has neither a button nor a close box: when no user line
// answers it (the script's one-shot line went to the first check), the
// script stops there with an error that names the window and the line, and
// the add-in's check sees no failure of its own.
TEST_P(HostUpdatesVersionTest, AConnectionBarNoLineAnswersStopsTheScriptAtItsLine) {
  const std::string dir = Dir();
  Configure(dir);
  Serve(dir, GetParam(), "1.0.0", kPackage);
  const std::string check = "updates check\nadvance 30s\nadvance 30s\n";
  const HostRun run = RunScript(GetParam(), "advance 2s\nactivate explorer 1\n" + std::string(kConnecting) +
                                                "user always when \"Quillory for Outlook\" containing \"no newer "
                                                "versions\" press \"&OK\"\n" +
                                                check + "print updates\n" + check + "print updates\nprint errors\n");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  // The bar opens while the user waits after the second check, the tenth
  // line.
  std::string error;
  for (const std::string& line : Lines(run.output))
    if (line.find("error: ") != std::string::npos) error += line + "\n";
  EXPECT_THAT(error, HasSubstr("error: the window \"Quillory for Outlook\" (form frmUDConnect) opened and no user "
                               "line answers it"))
      << run.output;
  EXPECT_THAT(error, ::testing::EndsWith("(line 10)\n")) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("Failed to establish a connection"))) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("Error.log | Error: "))) << run.output;
  // Nothing after the line ran; the user left Outlook.
  EXPECT_THAT(Block(run.output, "print updates", 1), ::testing::IsEmpty()) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("> print errors"))) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Office -> add-in: Terminate")) << run.output;
  EXPECT_THAT(run.output, HasSubstr("1 command(s) failed")) << run.output;
}

TEST_F(HostUpdatesTest, ANewerVersionIsDownloadedVerifiedAndHandedToTheWindowsInstaller) {
  const std::string signedPackage = SharedKeys().publisher.Signed(kPackage);
  const HostRun run = RunCheck(15, "9.9.999", signedPackage,
                               std::string(kConnecting) + kAccept + "user when prefix \"Downloading\" leave\n" +
                                   "dialog-user when messagebox \"Shutting Down Outlook\" answer ok\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string check = Check(run);
  EXPECT_THAT(check, HasSubstr("Quillory version 9.9.999 is now available."));
  EXPECT_THAT(check, HasSubstr("Version: 9.9.999"));
  // The shutdown prompt as the Dialog program showed it, answered by the
  // dialog-user line; the request stays readable after Outlook has gone.
  EXPECT_THAT(check, HasSubstr(kShutdownPrompt)) << run.output;
  EXPECT_THAT(check, HasSubstr("the machine starts <machine>/Windows/System32/msiexec.exe \"/i\" "
                               "\"<machine>/Program Files/Tarnwick/Quillory/Quillory.msi\""));
  EXPECT_THAT(check, HasSubstr("Outlook has closed"));
  EXPECT_EQ(ReadFile(AddInFolder() / "Quillory.msi"), signedPackage) << "the package started is the one verified";
}

TEST_F(HostUpdatesTest, APackageChangedAfterSigningIsNeverStarted) {
  std::string tampered = SharedKeys().publisher.Signed(kPackage);
  tampered[10] = 'X';
  const HostRun run =
      RunCheck(14, "9.9.999", tampered,
               std::string(kConnecting) + kAccept + "user when prefix \"Downloading\" leave\n" +
                   "user when \"Quillory for Outlook\" containing \"the download of the new version failed\" "
                   "press \"&OK\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string check = Check(run);
  EXPECT_THAT(check, HasSubstr("Sorry, the download of the new version failed."));
  EXPECT_THAT(check, Not(HasSubstr("the add-in's Dialog program shows the dialog"))) << "no shutdown prompt";
  EXPECT_THAT(check, Not(HasSubstr("the machine starts")));
  EXPECT_THAT(check, HasSubstr("| check: not running"));
  EXPECT_THAT(run.output, HasSubstr("The installer package was refused: The package's signature is not the "
                                    "publisher's, or the package was changed."));
}

TEST_F(HostUpdatesTest, TheReadMeShowsTheUpdateFileAsPlainTextAndAnUnsignedPackageIsNeverStarted) {
  const HostRun run =
      RunCheck(12, "9.9.999", kPackage,
               std::string(kConnecting) +
                   "user when \"Quillory for Outlook\" containing \"is now available\" press \"&Read Me\", "
                   "press \"&Yes\"\n"
                   "user when \"Quillory for Outlook Readme\" close\n"
                   "user when prefix \"Downloading\" leave\n" +
                   "user when \"Quillory for Outlook\" containing \"the download of the new version failed\" "
                   "press \"&OK\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string check = Check(run);
  EXPECT_THAT(check, HasSubstr("Window \"Quillory for Outlook Readme\""));
  EXPECT_THAT(check, HasSubstr("[Update]")) << "the update file's text as it is";
  EXPECT_THAT(check, Not(HasSubstr("the machine starts")));
  EXPECT_THAT(run.output, HasSubstr("The installer package was refused: The package is not signed."));
}

TEST_F(HostUpdatesTest, CancelInTheProgressWindowEndsTheCheckWithoutAnInstaller) {
  const HostRun run = RunCheck(11, "9.9.999", SharedKeys().publisher.Signed(kPackage),
                               std::string(kConnecting) + kAccept + "user when prefix \"Downloading\" press Cancel\n");
  ExpectCleanRun(run);
  const std::string check = Check(run);
  EXPECT_THAT(check, HasSubstr("Window \"Downloading\""));
  EXPECT_THAT(check, HasSubstr("| check: not running"));
  EXPECT_THAT(check, Not(HasSubstr("the machine starts")));
  EXPECT_FALSE(fs::exists(AddInFolder() / "Quillory.msi")) << "no installer file is written";
}

TEST_F(HostUpdatesTest, CancelInTheShutdownPromptKeepsOutlookOpenAndThePackage) {
  const HostRun run = RunCheck(15, "9.9.999", SharedKeys().publisher.Signed(kPackage),
                               std::string(kConnecting) + kAccept + "user when prefix \"Downloading\" leave\n" +
                                   "dialog-user when messagebox \"Shutting Down Outlook\" answer cancel\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string check = Check(run);
  EXPECT_THAT(check, HasSubstr(kShutdownPrompt)) << run.output;
  EXPECT_THAT(check, Not(HasSubstr("the machine starts")));
  EXPECT_THAT(Joined(Block(run.output, "print updates")), HasSubstr("the update check:")) << "Outlook stays open";
  EXPECT_THAT(check, HasSubstr("| check: not running"));
  EXPECT_TRUE(fs::exists(AddInFolder() / "Quillory.msi")) << "the package stays in the add-in's folder";
}

// An update file that never ends (a chunked answer without end) is read up
// to 1 MiB; past that the check fails as a failed download does, and the
// log says why.
TEST_F(HostUpdatesTest, AnEndlessUpdateFileFailsTheCheckPastItsBound) {
  SharedHttps& https = SharedServer();
  RecordingHttpsServer server(https.root, https.certs);
  server.Stream("/endless/Updates15.ini", 64 * 1024, 0, -1);
  fs::create_directories(AddInFolder() / "Settings");
  WriteFile(AddInFolder() / "Settings" / "Settings.xml",
            Utf16("<?xml version=\"1.0\"?>\r\n<Settings Version=\"4.0\"><Section Name=\"Settings\"><Properties>"
                  "<Property UpdateURL=\"" +
                  server.Url("endless/Updates.ini") +
                  "\"/><Property UpdateHosts=\"localhost\"/><Property UpdateTrustedRoots=\"" +
                  https.certs.caFile.string() + "\"/></Properties></Section></Settings>"));
  const HostRun run = RunScript(15, std::string("advance 2s\n") + kConnecting +
                                        "user when \"Quillory for Outlook\" press \"&OK\"\n"
                                        "activate explorer 1\nupdates check\nadvance 30s\nadvance 30s\nprint updates\n"
                                        "print errors\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("The download failed: The download is larger than 1048576 bytes.")) << run.output;
  EXPECT_THAT(Check(run), HasSubstr("| check: not running"));
  EXPECT_EQ(server.RequestsFor("/endless/Updates15.ini").size(), 1u);
}

// An update file that names an update address with a port TCP has not is
// refused as any address outside the maker's hosts: logged, never kept.
TEST_F(HostUpdatesTest, AnUpdateAddressWithAPortPast65535IsRefusedAndNotKept) {
  const std::string dir = Dir();
  Configure(dir);
  SharedHttps& https = SharedServer();
  WriteServedFile(
      https.root, dir + "/Updates15.ini",
      "[Update]\r\nDate=12/01/2026\r\nVersion=1.0.0\r\nUpdate URL=https://localhost:99999/" + dir + "/Updates.ini\r\n");
  const HostRun run =
      RunScript(15, std::string("advance 2s\n") + kConnecting +
                        "user when \"Quillory for Outlook\" containing \"no newer versions\" press \"&OK\"\n"
                        "activate explorer 1\nupdates check\nadvance 30s\nadvance 30s\nprint errors\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("The update file names an address outside the maker's hosts.")) << run.output;
  EXPECT_EQ(Setting("UpdateURL"), https.server.Url(dir + "/Updates.ini")) << "the address in use stays";
}

}  // namespace
}  // namespace qy::test
