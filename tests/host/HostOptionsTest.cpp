// The scene of host/scripts/options-about.txt on Outlook 2013: the options
// dialog opened from the search group's launcher, changed, applied and
// saved; the about box switching diagnostics on.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

TEST_F(HostTest, TheOptionsDialogSavesTheRibbonChoicesAndTheAboutBoxSwitchesDiagnosticsOn) {
  const HostRun run = RunScript(15, ReadFile(ScenesFolder() / "options-about.txt"));
  ExpectCleanRun(run);
  const std::string options = Joined(Block(run.output, "options ribbon"));
  EXPECT_THAT(options, HasSubstr("Window \"Quillory Options\""));
  // It opened on "Ribbon Menus": that page's boxes are what the user saw.
  EXPECT_THAT(options, HasSubstr("check box chkRibbonMenus(4) \"Notes\" [x]"));
  EXPECT_THAT(options, HasSubstr("button cmdApply \"&Apply\" (disabled)"));
  const std::string settings = Joined(Block(run.output, "print file Settings/Settings.xml"));
  EXPECT_THAT(settings, HasSubstr("<Property TabNotes=\"False\"/>"));
  EXPECT_THAT(settings, HasSubstr("<Property ShiftReplace=\"False\"/>"));
  const std::string about = Joined(Block(run.output, "about"));
  EXPECT_THAT(about, HasSubstr("check box chkDiagnostics \"Enable Diagnostics\" [ ]"));
  EXPECT_THAT(Joined(Block(run.output, "print trace")), HasSubstr("Source: frmAbout.chkDiagnostics_Click"));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("no Error.log"));
}

}  // namespace
}  // namespace qy::test
