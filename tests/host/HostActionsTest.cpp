// The end-to-end scenes of the Category Actions window in host/scripts/:
// actions.txt on Outlook 2013, a rule added and saved in the window acts on
// the next categorize; actions-window.txt on every version, the window worked
// through its menus, keys, filter box, in-place buttons (the folder picker)
// and drag and drop.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The lines a command printed when it ran inside Outlook's modal loop (its
// echo indented under the line that started the loop), without their
// indentation; the n-th run of the command.
std::vector<std::string> NestedBlock(const std::string& output, const std::string& command, int occurrence = 0) {
  std::vector<std::string> block;
  std::size_t depth = std::string::npos;
  int seen = -1;
  for (const std::string& line : Lines(output)) {
    const std::size_t at = line.find_first_not_of(' ');
    if (depth == std::string::npos) {
      if (at != std::string::npos && line.compare(at, std::string::npos, "> " + command) == 0 && ++seen == occurrence)
        depth = at;
      continue;
    }
    if (at == std::string::npos || at <= depth) break;
    block.push_back(line.substr(depth + 2));
  }
  return block;
}

// The rule lines of an "actions rows" block: "<marks><n>. <cells>".
std::vector<std::string> RuleRows(const std::vector<std::string>& block) {
  std::vector<std::string> rows;
  for (std::size_t i = 1; i < block.size(); ++i)
    if (block[i].find(". ") != std::string::npos && block[i].find(" | ") != std::string::npos)
      rows.push_back(block[i].substr(2));
  return rows;
}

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

class HostActionsWindowTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};
INSTANTIATE_TEST_SUITE_P(Versions, HostActionsWindowTest, ::testing::Values(11, 12, 14, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

TEST_P(HostActionsWindowTest, TheCategoryActionsWindowIsWorkedThroughItsMenusKeysButtonsAndDrags) {
  const HostRun run = RunScript(GetParam(), ReadFile(ScenesFolder() / "actions-window.txt"));
  ExpectCleanRun(run);
  EXPECT_THAT(RuleRows(NestedBlock(run.output, "actions rows")),
              ElementsAre("   1. Urgent | Add Categories | Follow Up | Always Apply Action",
                          "   2. Travel | Importance | High | Use Default Settings",
                          "   3. Invoices | Read Status | Mark as Read | Use Default Settings"))
      << run.output;
  // The rule typed in, its action chosen from the list and its folder
  // picked with the expand button of its Value cell.
  EXPECT_THAT(RuleRows(NestedBlock(run.output, "actions rows", 1)),
              ElementsAre("   1. Urgent | Add Categories | Follow Up | Always Apply Action",
                          "   2. Travel | Importance | High | Use Default Settings",
                          "   3. Invoices | Read Status | Mark as Read | Use Default Settings",
                          ">* 4. Customers | Move to Folder | Projects | Use Default Settings"));
  // Filtered by the Categories text alone; a move under the filter trades
  // places with the rule shown above, the hidden rule keeps its place.
  EXPECT_THAT(RuleRows(NestedBlock(run.output, "actions rows", 2)),
              ElementsAre("   1. Urgent | Add Categories | Follow Up | Always Apply Action",
                          "   2. Travel | Importance | High | Use Default Settings",
                          ">* 3. Customers | Move to Folder | Projects | Use Default Settings"));
  EXPECT_THAT(RuleRows(NestedBlock(run.output, "actions rows", 3)),
              ElementsAre("   1. Urgent | Add Categories | Follow Up | Always Apply Action",
                          ">* 2. Customers | Move to Folder | Projects | Use Default Settings",
                          "   3. Travel | Importance | High | Use Default Settings"));
  EXPECT_THAT(RuleRows(NestedBlock(run.output, "actions rows", 4)),
              ElementsAre("   1. Urgent | Add Categories | Follow Up | Always Apply Action",
                          ">* 2. Customers | Move to Folder | Projects | Use Default Settings",
                          "   3. Invoices | Read Status | Mark as Read | Use Default Settings",
                          "   4. Travel | Importance | High | Use Default Settings"));
  EXPECT_THAT(Joined(NestedBlock(run.output, "actions click 4 right")),
              HasSubstr("a context menu shows: Save Category Actions, Insert New Category Action, Delete Category "
                        "Action(s), Move Action Up, Move Action Down, Action Settings, Toolbars, Help with Category "
                        "Actions; its icons 16 pixels"));
  EXPECT_THAT(Joined(NestedBlock(run.output, "actions popup \"Delete Category Action(s)\"")),
              HasSubstr("the user picks \"Delete Category Action(s)\" in the context menu of the Category Actions "
                        "window"));
  const std::vector<std::string> last = NestedBlock(run.output, "actions rows", 5);
  EXPECT_THAT(RuleRows(last), ElementsAre("   1. Travel | Importance | High | Use Default Settings",
                                          "   2. Urgent | Add Categories | Follow Up | Always Apply Action",
                                          ">* 3. Customers | Move to Folder | Projects | Use Default Settings"));
  EXPECT_THAT(Joined(last), HasSubstr("status bar: hidden"));
  EXPECT_THAT(Joined(last), HasSubstr("Save disabled"));
  EXPECT_THAT(Joined(NestedBlock(run.output, "actions command Exit")),
              HasSubstr("the Category Actions window is not on the screen"));

  // Saved in that order, the folder as its identifier; the rule moves the
  // item that gets Customers.
  pugi::xml_document rules;
  ASSERT_TRUE(rules.load_file((AddInFolder() / "Settings" / "Actions.xml").c_str()));
  std::vector<std::string> report;
  for (pugi::xml_node r : rules.document_element().child("ActionReport").children("ReportRecord"))
    report.emplace_back(r.attribute("Categories").value());
  EXPECT_THAT(report, ElementsAre("Travel", "Urgent", "Customers"));
  const pugi::xml_node customers =
      rules.document_element().child("ActionReport").find_child_by_attribute("ReportRecord", "Categories", "Customers");
  EXPECT_THAT(std::string(customers.attribute("Value").value()), HasSubstr(","));
  EXPECT_THAT(Joined(Block(run.output, "print list")),
              HasSubstr("budget: Mail \"Budget 2012\" [Business, Urgent, Customers] unread"));
}

// The settings dialog the ribbon's launcher opens shows, on the tab in
// front, the category-actions picture of the Office version at the icon size.
class HostActionSettingsPictureTest : public HostTest,
                                      public ::testing::WithParamInterface<std::pair<std::int32_t, const char*>> {};
INSTANTIATE_TEST_SUITE_P(Versions, HostActionSettingsPictureTest,
                         ::testing::Values(std::pair{11, "CategoryActions 12"}, std::pair{12, "CategoryActions 12"},
                                           std::pair{14, "CategoryActions 14"}, std::pair{15, "CategoryActions 15"}),
                         [](const auto& info) { return "Outlook" + std::to_string(info.param.first); });

TEST_P(HostActionSettingsPictureTest, TheDialogShowsThePictureOfItsOfficeVersion) {
  const auto& [version, picture] = GetParam();
  const HostRun run = RunScript(version,
                                "user when \"Category Action Settings\" wait 100, look, press Cancel\n"
                                "actions settings\nadvance 1s\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string shown = Joined(NestedBlock(run.output, "actions settings"));
  EXPECT_THAT(shown, HasSubstr("then the user looked at it:")) << run.output;
  EXPECT_THAT(shown, HasSubstr("picture imgActions(1) \"" + std::string(picture) + " (32x32)\"")) << shown;
}

}  // namespace
}  // namespace qy::test
