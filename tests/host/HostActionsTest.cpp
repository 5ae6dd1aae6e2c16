// The end-to-end scene of the Category Actions window in host/scripts/
// actions.txt, on Outlook 2013: a rule added and saved in the window acts on
// the next categorize.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

TEST_F(HostTest, OnOutlook2013ARuleSavedInTheCategoryActionsWindowActsOnTheNextCategorize) {
  const HostRun run = RunScript(15, ReadFile(ScenesFolder() / "actions.txt"));
  ExpectCleanRun(run);
  const std::string rules = Joined(Block(run.output, "actions print"));
  EXPECT_THAT(rules, HasSubstr("Urgent | Add Categories | Follow Up | Always Apply Action")) << run.output;
  // The value Importance does not offer was refused: the rule keeps its reset.
  EXPECT_THAT(rules, HasSubstr("Urgent | Importance | Normal | Use Default Settings")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "actions add Urgent Importance Huge")),
              HasSubstr("the Value cell refused the value"));
  EXPECT_THAT(rules, HasSubstr("CATEGORY ACTIONS: 2, not saved"));
  EXPECT_THAT(Joined(Block(run.output, "actions save")), HasSubstr("the rules are saved to Actions.xml"));
  const std::string items = Joined(Block(run.output, "print items"));
  const std::size_t invoice = items.find("  invoice: ");
  ASSERT_NE(invoice, std::string::npos) << items;
  const std::string line = items.substr(invoice, items.find('\n', invoice) - invoice);
  EXPECT_THAT(line, HasSubstr("Urgent"));
  EXPECT_THAT(line, HasSubstr("Follow Up"));
  EXPECT_THAT(Joined(Block(run.output, "actions open")), HasSubstr("the window opens a moment later"));
}

}  // namespace
}  // namespace qy::test
