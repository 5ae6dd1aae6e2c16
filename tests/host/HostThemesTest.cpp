// The scene of host/scripts/themes-follow.txt on Outlook 2003, 2007 and
// 2013: the Category Editor and the Menu Builder open with the looks of the
// Office colour scheme in force, a column look picked in the Menu Builder
// restyles its grids only, another Office colour scheme reaches the editor
// and the open Menu Builder once the user is back in Outlook, and the
// Category Actions window opened next shows the scheme and the Menu
// Builder's unsaved pick, which the Menu Builder stores when it closes.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

struct ThemesCase {
  std::int32_t version;
  const char* barsBefore;  // the command bars' line at the opening
  const char* filesAfter;  // the style files after the scheme changed
  const char* barsAfter;   // the Menu Builder's and the window's bars then
};

const ThemesCase kCases[] = {
    {11, "command bars: visual theme 2 (Office 2003), tooltips style 2",
     "style files: command bars built-in, grids built-in, docking panes built-in, suite controls built-in",
     "command bars: visual theme 2 (Office 2003), tooltips style 2"},
    {12, "command bars: visual theme 5 (Office 2007), tooltips style 5",
     "style files: command bars qyBlack.dll, grids built-in, docking panes qyBlackDock.dll, suite controls "
     "qyBlack.dll",
     "command bars: visual theme 5 (Office 2007), tooltips style 5"},
    {15, "command bars: visual theme 6 (Office 2010 and later), tooltips style 5",
     "style files: command bars qyDark2013.dll, grids built-in, docking panes qyDarkDock2013.dll, suite controls "
     "qyDark2013.dll",
     "command bars: visual theme 6 (Office 2010 and later), tooltips style 5, Office 2007 frame yes, flat toolbars "
     "no"},
};

class HostThemesTest : public HostTest, public ::testing::WithParamInterface<ThemesCase> {};
INSTANTIATE_TEST_SUITE_P(Versions, HostThemesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ThemesCase>& info) {
                           return "Outlook" + std::to_string(info.param.version);
                         });

// The text between two echoed commands (the second one's first echo after
// the first), whatever their depth.
std::string Between(const std::string& output, const std::string& from, const std::string& to) {
  const std::size_t start = output.find("> " + from);
  if (start == std::string::npos) return {};
  const std::size_t end = output.find("> " + to, start);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_P(HostThemesTest, TheAddInsWindowsFollowAThemeChange) {
  const ThemesCase& c = GetParam();
  const HostRun run = RunScript(c.version, ReadFile(ScenesFolder() / "themes-follow.txt"));
  ExpectCleanRun(run);

  const std::string builderBefore = Joined(Block(run.output, "print theme builder"));
  EXPECT_THAT(builderBefore, HasSubstr(c.barsBefore));
  EXPECT_THAT(Joined(Block(run.output, "print theme editor")), HasSubstr(c.barsBefore));
  const std::string columnBefore = c.version == 11 ? "column style 0 (Shaded)" : "column style 4 (Office 2007";
  EXPECT_THAT(builderBefore, HasSubstr("grid Report: " + columnBefore));

  // The Flat column look: the Menu Builder's grids, not its bars.
  const std::string picked = Joined(Block(run.output, "print theme builder", 1));
  EXPECT_THAT(picked, HasSubstr("grid Report: column style 1 (Flat)"));
  EXPECT_THAT(picked, HasSubstr("grid Editor: column style 1 (Flat)"));
  EXPECT_THAT(picked, HasSubstr(c.barsBefore));

  // The new scheme on the editor and the open Menu Builder; the Menu
  // Builder keeps the user's column look.
  const std::string editorAfter = Joined(Block(run.output, "print theme editor", 1));
  const std::string builderAfter = Joined(Block(run.output, "print theme builder", 2));
  EXPECT_THAT(editorAfter, HasSubstr(c.filesAfter));
  EXPECT_THAT(builderAfter, HasSubstr(c.filesAfter));
  EXPECT_THAT(builderAfter, HasSubstr(c.barsAfter));
  EXPECT_THAT(builderAfter, HasSubstr("grid Report: column style 1 (Flat)"));
  EXPECT_THAT(editorAfter, HasSubstr("grid CategoryEditor: " + columnBefore)) << "the editor follows Office only";

  // The Category Actions window: the scheme and the unsaved column pick.
  const std::string actions = Between(run.output, "print theme actions", "actions close");
  EXPECT_THAT(actions, HasSubstr(c.filesAfter)) << run.output;
  EXPECT_THAT(actions, HasSubstr(c.barsAfter));
  EXPECT_THAT(actions, HasSubstr("grid CatActions: column style 1 (Flat)"));

  const std::string settings = Joined(Block(run.output, "print file Settings/Settings.xml"));
  EXPECT_THAT(settings, HasSubstr("<Property ThemeColumn=\"1057\"/>"));
  EXPECT_THAT(settings, HasSubstr("<Property ThemeCommandBar=\"1149\"/>"));
}

// The user picks another colour scheme in another Office program and
// clicks back into the same main window, with no other Outlook window active
// in between: the Category Editor takes the new scheme.
struct BackInTheWindowCase {
  std::int32_t version;
  const char* before;  // the style files of the scheme at the start
  const char* after;   // and of Black (2007, 2010) or Dark Gray (2013)
};

const BackInTheWindowCase kBackCases[] = {
    {12, "command bars built-in, grids built-in, docking panes qyBlueDock.dll, suite controls built-in",
     "command bars qyBlack.dll, grids qyBlack.dll, docking panes qyBlackDock.dll, suite controls qyBlack.dll"},
    {14,
     "command bars qySilver2010.dll, grids qySilver2010.dll, docking panes built-in, suite controls qySilver2010.dll",
     "command bars qyBlack2010.dll, grids qyBlack2010.dll, docking panes built-in, suite controls qyBlack2010.dll"},
    {15, "command bars qyWhite2013.dll, grids qyWhite2013.dll, docking panes built-in, suite controls qyWhite2013.dll",
     "command bars qyDarkCE2013.dll, grids qyWhite2013.dll, docking panes built-in, suite controls qyDark2013.dll"},
};

class HostThemeBackInTheWindowTest : public HostTest, public ::testing::WithParamInterface<BackInTheWindowCase> {};
INSTANTIATE_TEST_SUITE_P(Versions, HostThemeBackInTheWindowTest, ::testing::ValuesIn(kBackCases),
                         [](const ::testing::TestParamInfo<BackInTheWindowCase>& info) {
                           return "Outlook" + std::to_string(info.param.version);
                         });

TEST_P(HostThemeBackInTheWindowTest, TheEditorFollowsASchemePickedInAnotherProgram) {
  const BackInTheWindowCase& c = GetParam();
  const HostRun run = RunScript(c.version,
                                "advance 2s\neditor open\nadvance 100\nprint theme editor\noffice theme 3\n"
                                "advance 100\nprint theme editor\n");
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "print theme editor", 0)), HasSubstr(c.before)) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print theme editor", 1)), HasSubstr(c.after)) << run.output;
}

}  // namespace
}  // namespace qy::test
