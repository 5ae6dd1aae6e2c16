// The machine's list separator through the host: on a machine whose
// separator is ";" (most of continental Europe) every front end that
// categorizes (the toolbar's or the ribbon's menu, the engine's pick, a
// category action, copy and paste, undo and redo, the Category Editor, the
// item context menu) leaves the item with separate categories, each found by
// a view filter on it; on a "," machine the same steps read as they always
// have. The option that sets the separator, and its refusals.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;

struct SeparatorCase {
  std::int32_t version;
  const char* separator;
};

std::string CaseName(const ::testing::TestParamInfo<SeparatorCase>& info) {
  return "Outlook" + std::to_string(info.param.version) +
         (std::string(info.param.separator) == ";" ? "Semicolon" : "Comma");
}

class HostListSeparatorTest : public HostTest, public ::testing::WithParamInterface<SeparatorCase> {
protected:
  // The names as Outlook shows an item's categories on this machine.
  std::string Shown(const std::vector<std::string>& names) const {
    const std::string joint = std::string(GetParam().separator) + " ";
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : joint) + name;
    return "[" + text + "]";
  }
  // The ids of the items a "print list" block lists.
  static std::vector<std::string> ListedIds(const std::vector<std::string>& block) {
    std::vector<std::string> ids;
    for (std::size_t i = 1; i < block.size(); ++i) {
      const std::size_t colon = block[i].find(": ");
      const std::size_t begin = block[i].find_first_not_of(' ');
      if (colon != std::string::npos && begin < colon) ids.push_back(block[i].substr(begin, colon - begin));
    }
    return ids;
  }
  // The line of one item in a block ("budget: Mail ...").
  static std::string ItemLine(const std::vector<std::string>& block, const std::string& id) {
    for (const std::string& line : block)
      if (const std::size_t at = line.find(id + ": "); at != std::string::npos) return line.substr(at);
    return "(no line of " + id + ")";
  }
};

TEST_P(HostListSeparatorTest, EveryFrontEndKeepsTheItemsCategoriesApart) {
  const SeparatorCase& c = GetParam();
  // The toolbar's Categorize menu (2003, 2007) or the ribbon's (2010, 2013).
  const bool toolbar = c.version < 14;
  const std::string pick = toolbar ? "click Derazozade.Node.12.3"
                                   : "ribbon TabMail.grpQYDerazozade.RootMenu\nribbon hz.Derazozade.Node.12.4";
  const std::string picked = toolbar ? "Personal" : "Important";
  // The add-in's entries in the item context menu (2007 and later).
  const std::string rightclick = c.version >= 12 ? "rightclick Quillory > Categories > Business\n" : "";
  const std::string filter = "filter \"urn:schemas-microsoft-com:office:office#Keywords\" = ";
  const HostRun run =
      RunScript(c.version,
                "advance 2s\n"
                "close explorer 2\n"
                "activate explorer 1\n"
                "actions add Urgent \"Add Categories\" \"Follow Up\" \"Always Apply Action\"\n"
                "actions save\n"
                "select budget trip\n" +
                    pick +
                    "\n"
                    "print items Inbox\n"
                    "tag-items Customers\n"
                    "select trip\n"
                    "tag-items Urgent\n"
                    "select budget\n"
                    "copy\n"
                    "select invoice\n"
                    "paste\n"
                    "undo\n"
                    "redo\n"
                    "select budget trip invoice\n"
                    "editor open\n"
                    "advance 1s\n"
                    "editor click Waiting check\n"
                    "editor key enter\n"
                    "advance 1s\n"
                    "select trip\n" +
                    rightclick + filter + "'Customers'\nprint list\n" + filter + "'Follow Up'\nprint list\n" + filter +
                    "'Waiting'\nprint list\n" + filter + "'" + picked + "'\nprint list\nquit\n",
                {"--list-separator", c.separator});
  ExpectCleanRun(run);
  EXPECT_THAT(run.output, HasSubstr(std::string("its list separator (regional sList) is \"") + c.separator + "\""));
  // Each step, as Outlook shows the items it changed.
  const std::string budgetPicked = "budget: Mail \"Budget 2012\" " + Shown({"Business", "Urgent", picked}) + " unread";
  EXPECT_EQ(ItemLine(Block(run.output, "print items Inbox"), "budget"), budgetPicked) << run.output;
  EXPECT_EQ(ItemLine(Block(run.output, "tag-items Customers"), "budget"),
            "budget: Mail \"Budget 2012\" " + Shown({"Business", "Urgent", picked, "Customers"}) + " unread")
      << run.output;
  // The category action of Urgent adds Follow Up.
  const std::vector<std::string> tripNames =
      toolbar ? std::vector<std::string>{"Travel", "Personal", "Customers", "Urgent", "Follow Up"}
              : std::vector<std::string>{"Travel", "Personal", "Important", "Customers", "Urgent", "Follow Up"};
  EXPECT_EQ(ItemLine(Block(run.output, "tag-items Urgent"), "trip"),
            "trip: Mail \"RE: Trip to Lisbon\" " + Shown(tripNames))
      << run.output;
  // The copied categories, pasted; undone and redone. The file's
  // "Invoices; Customers" is one name, which the add-in reads as two.
  const std::string pasted =
      "invoice: Mail \"Invoice 4711\" " + Shown({"Invoices", "Customers", "Business", "Urgent", picked, "Follow Up"});
  EXPECT_EQ(ItemLine(Block(run.output, "paste"), "invoice"), pasted) << run.output;
  EXPECT_EQ(ItemLine(Block(run.output, "undo"), "invoice"),
            "invoice: Mail \"Invoice 4711\" " + Shown({"Invoices", "Customers"}))
      << run.output;
  EXPECT_EQ(ItemLine(Block(run.output, "redo"), "invoice"), pasted) << run.output;
  if (!rightclick.empty()) {
    EXPECT_THAT(ItemLine(Block(run.output, rightclick.substr(0, rightclick.size() - 1)), "trip"),
                HasSubstr(std::string(c.separator) + " Business]"))
        << run.output;
  }
  // Every name the steps gave is a category of its own: a view filter on it
  // lists the items that carry it.
  const auto listed = [&](int occurrence) { return ListedIds(Block(run.output, "print list", occurrence)); };
  EXPECT_THAT(listed(0), ElementsAre("budget", "trip", "invoice")) << run.output;  // Customers
  EXPECT_THAT(listed(1), ElementsAre("trip", "invoice")) << run.output;            // Follow Up
  EXPECT_THAT(listed(2), ElementsAre("budget", "trip", "invoice")) << run.output;  // Waiting (the Category Editor)
  EXPECT_THAT(listed(3), ElementsAre("budget", "trip", "invoice")) << run.output;  // the menu's pick
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostListSeparatorTest,
                         ::testing::Values(SeparatorCase{11, ";"}, SeparatorCase{12, ";"}, SeparatorCase{14, ";"},
                                           SeparatorCase{15, ";"}, SeparatorCase{11, ","}, SeparatorCase{15, ","}),
                         CaseName);

TEST_F(HostTest, TheListSeparatorOptionIsExplainedAndRefusesWhatNoMachineHas) {
  const HostRun help = RunHost({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, HasSubstr("--list-separator SEP")) << help.output;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--list-separator"}, "qy-outlook: --list-separator needs a value"},
      {{"--list-separator", ""}, "qy-outlook: --list-separator takes 1 to 3 characters without blanks, not \"\""},
      {{"--list-separator", "; "}, "qy-outlook: --list-separator takes 1 to 3 characters without blanks, not \"; \""},
      {{"--list-separator", ";;;;"},
       "qy-outlook: --list-separator takes 1 to 3 characters without blanks, not \";;;;\""},
  };
  for (const auto& c : cases) {
    const HostRun run = RunHost(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.message)) << run.output;
  }
}

}  // namespace
}  // namespace qy::test
