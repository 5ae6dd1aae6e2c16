// The scene of host/scripts/layouts-dialog.txt on Outlook 2003 and 2007: the
// Category Editor Layout dialog opened from the toolbar and from the
// Category Editor's Tools menu, its pages worked, applied and closed by OK
// and by the close box; the layouts document and the view show the result.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

class HostLayoutsTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostLayoutsTest, TheLayoutDialogKeepsThePositionScopeAndLocksTheColumnWidths) {
  const HostRun run = RunScript(GetParam(), ReadFile(ScenesFolder() / "layouts-dialog.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("error:"))) << run.output;

  const std::string toolbar = Joined(Block(run.output, "layouts toolbar"));
  EXPECT_THAT(toolbar, HasSubstr("Window \"Category Editor Layout\""));
  // As it opened: the stored position of a new document, Apply disabled.
  EXPECT_THAT(toolbar, HasSubstr("option optCEPosition(0) \"Same for all views and all item types\" (o)"));
  EXPECT_THAT(toolbar, HasSubstr("button cmdApply \"&Apply\" (disabled)"));
  EXPECT_THAT(toolbar, HasSubstr("the dialog is closed"));

  // After OK: the position per view name, the view's locked widths and its
  // columns as the view had them.
  const std::string first = Joined(Block(run.output, "print layouts"));
  EXPECT_THAT(first, HasSubstr("CategoryEditorSharedPosition=\"2\""));
  EXPECT_THAT(first, HasSubstr("<View Name=\"Messages\" ColumnWidthsApply=\"0\" ColumnWidthsSetting=\"2\">"));
  EXPECT_THAT(first, HasSubstr("<column Width=\"120\" Property=\"urn:schemas:httpmail:subject\""));
  EXPECT_THAT(Joined(Block(run.output, "print view")), HasSubstr("<autosizing>0</autosizing>"));

  // The close box: No dropped the first change, Yes saved the second.
  const std::string last = Joined(Block(run.output, "print layouts", 1));
  EXPECT_THAT(last, HasSubstr("CategoryEditorSharedPosition=\"2\""));
  EXPECT_THAT(last, HasSubstr("ColumnWidthsSetting=\"1\""));
  EXPECT_THAT(Joined(Block(run.output, "layouts editor", 1)), HasSubstr("the dialog is closed"));

  // Learn More opens the help topic of the page shown; nothing is logged.
  EXPECT_THAT(toolbar, HasSubstr("the machine starts <machine>/Windows/hh.exe \"<machine>/Program Files/Tarnwick/"
                                 "Quillory/Quillory.chm::/html\\Table View Column Widths.htm\""));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

// The dialog's tabs and groups as the user reads them, and its second page
// once its tab is chosen.
TEST_P(HostLayoutsTest, TheDialogShowsItsTabsAndItsSecondPageOnceChosen) {
  const HostRun run = RunScript(GetParam(), ReadFile(ScenesFolder() / "layouts-pages.txt"));
  ExpectCleanRun(run);
  const std::string shown = Joined(Block(run.output, "layouts toolbar"));
  const std::size_t looked = shown.find("then the user looked at it:");
  ASSERT_NE(looked, std::string::npos) << run.output;
  const std::string opened = shown.substr(0, looked);
  const std::string page2 = shown.substr(looked);
  EXPECT_THAT(opened, HasSubstr("tabs TabControl: \"Category Editor Layout\", \"Table View Column Widths\" (chosen: "
                                "\"Category Editor Layout\")"));
  EXPECT_THAT(opened, HasSubstr("group grpCEPosition \"Category Editor Position\""));
  EXPECT_THAT(opened, Not(HasSubstr("optColumnWidthSetting")));
  EXPECT_THAT(page2, HasSubstr("(chosen: \"Table View Column Widths\")"));
  for (const char* line :
       {"text: \"Use Quillory to manage table view column widths.\"", "button cmdLearn \"Learn More\"",
        "group grpColumnWidthSetting \"Column Width Setting\"",
        "option optColumnWidthSetting(0) \"Let Outlook manage column widths\" ( )",
        "option optColumnWidthSetting(2) \"Use Quillory to lock the current column widths\" ( )",
        "group grpColumnWidthApply \"Apply Setting to\"", "option optColumnWidthApply(1) \"This folder only\" ( )"})
    EXPECT_THAT(page2, HasSubstr(line)) << line;
  EXPECT_THAT(page2, Not(HasSubstr("optCEPosition")));
  EXPECT_THAT(shown, HasSubstr("the dialog is closed"));
}

INSTANTIATE_TEST_SUITE_P(Versions, HostLayoutsTest, ::testing::Values(11, 12),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param == 11 ? 2003 : 2007);
                         });

}  // namespace
}  // namespace qy::test
