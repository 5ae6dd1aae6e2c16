// Leaving Outlook while a modal window of the add-in or of Outlook waits:
// the user closes the modal windows first, the innermost first, each loop
// ends while Outlook still runs, and only then does Outlook quit and shut the
// add-in down; the program ends cleanly.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

struct QuitCase {
  const char* name;
  std::int32_t version;
  const char* script;
  std::vector<std::string> closed;  // the windows the user closes, in order
};

const QuitCase kQuitCases[] = {
    {"Options", 15, "advance 2s\nuser when \"Quillory Options\" leave\noptions\nquit\n", {"Quillory Options"}},
    {"PromptOverTheAboutBox",
     12,
     "advance 2s\nuser when \"About Quillory\" click chkDiagnostics\nuser when \"Enable Diagnostics\" leave\n"
     "about\nquit\n",
     {"Enable Diagnostics", "About Quillory"}},
    {"SearchDialogInOutlooksDialog",
     11,
     "advance 2s\nclose explorer 2\nactivate explorer 1\nuser when \"Filtered Search Folder\" leave\n"
     "query filter Tools > Create Filtered Search Folder...\nadvance 1s\nquit\n",
     {"Filtered Search Folder"}},
    {"WatchedFolders",
     14,
     "advance 2s\nuser when prefix \"\" leave\nfolders\nadvance 1s\nquit\nprint time\n",
     {"Add Watch Folders"}},
    {"CategoryActionsFromATimer",
     11,
     "advance 2s\nuser when prefix \"\" leave\nactions open\nadvance 1s\nquit\n",
     {"Category Actions"}},
    {"ScriptEndsInTheLoop", 14, "advance 2s\nuser when \"Quillory Options\" leave\noptions\n", {"Quillory Options"}},
};

void PrintTo(const QuitCase& c, std::ostream* os) {
  *os << c.name;
}

class HostQuitTest : public HostTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(HostQuitTest, TheModalWindowsCloseInOrderBeforeOutlookQuits) {
  const QuitCase& c = GetParam();
  const HostRun run = RunScript(c.version, c.script);
  ExpectCleanRun(run);
  const std::vector<std::string> lines = Lines(run.output);
  std::vector<std::string> closed;
  std::size_t lastClose = 0, loopsOver = 0, shutdown = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string marker = "the user closes \"";
    if (const std::size_t at = line.find(marker); at != std::string::npos) {
      const std::size_t from = at + marker.size();
      closed.push_back(line.substr(from, line.find('"', from) - from));
      lastClose = i;
    }
    if (line.find("Outlook's modal windows are closed") != std::string::npos) loopsOver = i;
    if (line.find("OnDisconnection(ext_dm_HostShutdown)") != std::string::npos) shutdown = i;
  }
  EXPECT_EQ(closed, c.closed) << run.output;
  // Outlook quits once every loop has ended, outside them all: its shut-down
  // is not a line run inside a loop.
  EXPECT_GT(loopsOver, lastClose) << run.output;
  EXPECT_GT(shutdown, loopsOver) << run.output;
  ASSERT_GT(shutdown, 0u) << run.output;
  EXPECT_EQ(lines[shutdown], "      Office -> add-in: OnDisconnection(ext_dm_HostShutdown)") << run.output;
  EXPECT_THAT(run.output, HasSubstr("the library of TWQuillory.dsrAddIn is told it is unloaded"));
}

INSTANTIATE_TEST_SUITE_P(Loops, HostQuitTest, ::testing::ValuesIn(kQuitCases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qy::test
