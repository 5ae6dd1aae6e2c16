// The Category Editor's place: across a restart of Outlook 2003 and 2007,
// wherever the editor was docked when Outlook quit, the next start shows it
// there again; on Outlook 2010 and later the user moves and sizes its task
// pane.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class HostEditorLayoutTest : public HostTest,
                             public ::testing::WithParamInterface<std::tuple<std::int32_t, std::int32_t>> {
protected:
  // The window's last dock position as an earlier session left it, with no
  // docking layout of any position yet.
  void SeedLastDockPosition(std::int32_t position) {
    fs::create_directories(AddInFolder() / "Settings");
    WriteFile(AddInFolder() / "Settings" / "Layouts.xml",
              Utf16("<?xml version=\"1.0\"?>\r\n<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"0\">"
                    "<Docks LastDockPosition=\"" +
                    std::to_string(position) + "\"/></Layouts>"));
  }
};

TEST_P(HostEditorLayoutTest, TheEditorComesBackWhereItWasDockedWhenOutlookQuit) {
  const auto [version, position] = GetParam();
  static const char* const kPlaces[] = {"beside the navigation pane", "beside the item list", "beside the To-Do Bar"};
  const std::string where = std::string("docked ") + kPlaces[position] + " (position " + std::to_string(position) + ")";
  SeedLastDockPosition(position);
  const std::string script = ReadFile(ScenesFolder() / "editor-layout-restart.txt");

  const HostRun first = RunScript(version, script);
  ExpectCleanRun(first);
  EXPECT_THAT(Joined(Block(first.output, "editor dock", 0)), HasSubstr(": not shown")) << first.output;
  EXPECT_THAT(Joined(Block(first.output, "editor dock", 1)), HasSubstr(where)) << first.output;

  const HostRun second = RunScript(version, script);
  ExpectCleanRun(second);
  EXPECT_THAT(Joined(Block(second.output, "editor dock", 0)), HasSubstr(where))
      << "the editor did not come back where it was\n"
      << second.output;
  EXPECT_THAT(Joined(Block(second.output, "editor dock", 1)), HasSubstr(where)) << second.output;
}

// Outlook 2003 has no To-Do Bar.
INSTANTIATE_TEST_SUITE_P(Outlook2003And2007, HostEditorLayoutTest,
                         ::testing::Values(std::tuple{11, 0}, std::tuple{11, 1}, std::tuple{12, 0}, std::tuple{12, 1},
                                           std::tuple{12, 2}),
                         [](const ::testing::TestParamInfo<std::tuple<std::int32_t, std::int32_t>>& info) {
                           return "Outlook" + std::to_string(std::get<0>(info.param)) + "Position" +
                                  std::to_string(std::get<1>(info.param));
                         });

// --- The task pane of Outlook 2010 and later ------------------------------------------------

TEST_F(HostTest, TheUserFloatsAndSizesTheCategoryEditorsTaskPane) {
  const HostRun run = RunScript(15,
                                "advance 2s\n"
                                "pane dock Categories float\n"
                                "pane size Categories 320 480\n"
                                "pane dock Categories right\n"
                                "pane dock Nothing left\n");
  EXPECT_THAT(Joined(Block(run.output, "pane dock Categories float")), HasSubstr("\"Categories\": floating, "))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "pane dock Categories float")), HasSubstr(", its window at ")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "pane size Categories 320 480")), HasSubstr("floating, 320 x 480"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "pane dock Categories right")), HasSubstr("\"Categories\": docked right"))
      << run.output;
  EXPECT_THAT(run.output, HasSubstr("no task pane \"Nothing\""));
}

}  // namespace
}  // namespace qy::test
