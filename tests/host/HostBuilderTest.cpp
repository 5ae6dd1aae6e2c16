// End-to-end: the Auto Derazozade wizard adds folders to the menu through
// the Menu Builder it loads unseen (host/scripts/builder-wizard.txt), on
// Outlook 2007 and 2013.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

class HostBuilderWizardTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostBuilderWizardTest, TheWizardsFolderRowsReachTheMenusFile) {
  const HostRun run = RunScript(GetParam(), ReadFile(ScenesFolder() / "builder-wizard.txt"));
  ExpectCleanRun(run);
  // The Menu Builder opened after the run shows "Folders" with the two
  // folders, saved: nothing is left to save.
  const std::string tree = Joined(Block(run.output, "builder print"));
  EXPECT_THAT(tree, HasSubstr("Folders | &Folders |  | "));
  EXPECT_THAT(tree, HasSubstr("Projects | &Projects | Projects | "));
  EXPECT_THAT(tree, HasSubstr("Customers | &Customers | Customers | "));
  EXPECT_THAT(tree, HasSubstr("changes: no, Save disabled"));
  EXPECT_THAT(Joined(Block(run.output, "builder close")), HasSubstr("the Menu Builder is closed"));
}

INSTANTIATE_TEST_SUITE_P(Versions, HostBuilderWizardTest, ::testing::Values(12, 15));

}  // namespace
}  // namespace qy::test
