// End-to-end: the add-in's ribbon on Outlook 2010 and 2013 as the user works
// it in qy-outlook (host/scripts/ribbon.txt): the Derazozade menu as Office
// shows it, plain, Ctrl and Shift picks, the recent categorizations, undo and
// redo with the state of their buttons, a filter and a search from the search
// group, and the item window's ribbon.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

fs::path SceneFile(const std::string& name) {
  return ScenesFolder() / name;
}

class HostRibbonTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  // The item lines of the n-th "print list" (without its heading).
  static std::vector<std::string> Listed(const std::string& output, int occurrence) {
    std::vector<std::string> block = Block(output, "print list", occurrence);
    if (!block.empty()) block.erase(block.begin());
    for (std::string& line : block) line = line.substr(line.find_first_not_of(' '));
    return block;
  }
  // The line of the n-th "print list" that shows the item.
  static std::string ItemLine(const std::string& output, int occurrence, const std::string& id) {
    for (const std::string& line : Listed(output, occurrence))
      if (line.rfind(id + ": ", 0) == 0) return line;
    return "(" + id + " not listed)";
  }
  // The state "print ribbon <id>" shows, after the colon.
  static std::string State(const std::string& output, const std::string& id, int occurrence = 0) {
    const std::vector<std::string> block = Block(output, "print ribbon " + id, occurrence);
    if (block.empty()) return "(not printed)";
    const std::size_t colon = block.front().rfind(": ");
    return colon == std::string::npos ? block.front() : block.front().substr(colon + 2);
  }
};

INSTANTIATE_TEST_SUITE_P(Outlook, HostRibbonTest, ::testing::Values(14, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

TEST_P(HostRibbonTest, TheUserCategorizesFiltersAndSearchesThroughTheRibbon) {
  const HostRun run = RunScript(GetParam(), ReadFile(SceneFile("ribbon.txt")));
  ExpectCleanRun(run);
  EXPECT_THAT(run.output, HasSubstr("(no Error.log: the add-in recorded no failure)")) << run.output;
  const std::string& out = run.output;

  // The Derazozade menu: the add-in's commands, then the menu document's
  // entries with their sub-menus.
  const std::vector<std::string> menu = Block(out, "ribbon TabMail.grpQYDerazozade.RootMenu");
  EXPECT_THAT(menu, Contains("the menu opens:")) << out;
  for (const char* entry : {"  button hz.Derazozade.ClearAllTags \"Clear All Categories\"",
                            "  menu Node.12 \"&Categories\"", "    button hz.Derazozade.Node.12.4 \"&Important\"",
                            "  menu Node.13 \"&Projects\"", "    button hz.Derazozade.Node.13.2 \"Project &Alpha\""})
    EXPECT_THAT(menu, Contains(entry)) << out;

  // Undo is greyed out until there is a step to undo; Office asks again
  // once the add-in invalidates the button.
  EXPECT_EQ(State(out, "TabMail.grpQYDerazozade.RibbonUndo", 0), "shown, disabled") << out;
  EXPECT_EQ(State(out, "TabMail.grpQYDerazozade.RibbonUndo", 1), "shown, enabled") << out;

  // Each pick as the selection shows it afterwards: plain adds, Ctrl removes,
  // Shift replaces, the recent entry adds again, undo, redo.
  const struct {
    int list;
    const char* budget;
    const char* trip;
  } steps[] = {
      {0, "budget: Mail \"Budget 2012\" [Business, Urgent, Important] unread",
       "trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal, Important]"},
      {1, "budget: Mail \"Budget 2012\" [Business, Urgent] unread",
       "trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal]"},
      {2, "budget: Mail \"Budget 2012\" [Project Alpha] unread", "trip: Mail \"RE: Trip to Lisbon\" [Project Alpha]"},
      {3, "budget: Mail \"Budget 2012\" [Project Alpha, Important] unread",
       "trip: Mail \"RE: Trip to Lisbon\" [Project Alpha, Important]"},
      {4, "budget: Mail \"Budget 2012\" [Project Alpha] unread", "trip: Mail \"RE: Trip to Lisbon\" [Project Alpha]"},
      {5, "budget: Mail \"Budget 2012\" [Project Alpha, Important] unread",
       "trip: Mail \"RE: Trip to Lisbon\" [Project Alpha, Important]"},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(ItemLine(out, s.list, "budget"), s.budget) << "print list #" << s.list << "\n" << out;
    EXPECT_EQ(ItemLine(out, s.list, "trip"), s.trip) << "print list #" << s.list;
    EXPECT_EQ(ItemLine(out, s.list, "invoice"), "invoice: Mail \"Invoice 4711\" [Invoices; Customers]");
  }
  EXPECT_THAT(Joined(Block(out, "ribbon hz.Derazozade.Node.12.4 ctrl")), HasSubstr("with Ctrl held"));
  EXPECT_THAT(Joined(Block(out, "ribbon hz.Derazozade.Node.13.2 shift")), HasSubstr("with Shift held"));
  // The recent categorizations, newest first.
  EXPECT_THAT(Block(out, "ribbon TabMail.grpQYDerazozade.RecentCategorizations"),
              ElementsAre(HasSubstr("the user uses the dynamicMenu"),
                          "the menu opens:", "  button RecentRibbonCategorizations1 \"Project Alpha\"",
                          "  button RecentRibbonCategorizations2 \"Important\""))
      << out;
  EXPECT_EQ(State(out, "TabMail.grpQYDerazozade.RibbonRedo"), "shown, enabled") << out;

  // The filter of high importance, then a category joined to it by Or.
  EXPECT_THAT(Joined(Block(out, "query search Standard > Importance > High")),
              HasSubstr("the search in force \"importance:high\""))
      << out;
  EXPECT_THAT(Listed(out, 6), ElementsAre("budget: Mail \"Budget 2012\" [Project Alpha, Important] unread")) << out;
  EXPECT_THAT(Joined(Block(out, "ribbon TabMail.grpQYSearch.ItemDropDown 2")), HasSubstr("it now shows \"Or\""));
  EXPECT_THAT(Joined(Block(out, "query search Categories > Business")),
              HasSubstr("the search in force \"importance:high OR (category:=\"Business\")\""))
      << out;
  EXPECT_THAT(Listed(out, 7), ElementsAre("budget: Mail \"Budget 2012\" [Project Alpha, Important] unread",
                                          "meeting: MeetingRequest \"Quarterly review\" [Business]"))
      << out;
  EXPECT_THAT(Block(out, "ribbon TabMail.grpQYSearch.RecentSearches"),
              ::testing::IsSupersetOf({"  button RecentRibbonSearches1 \"importance:high OR (category:=\"Business\")\"",
                                       "  button RecentRibbonSearches2 \"importance:high\""}))
      << out;

  // The item window categorizes its own item with the pick of its ribbon.
  EXPECT_THAT(Block(out, "ribbon tabInspector.grpQYDerazozade.RootMenu"),
              Contains("    button hz.Node.12.2 \"&Business\""))
      << out;
  EXPECT_THAT(Block(out, "print items Inbox"),
              Contains("  invoice: Mail \"Invoice 4711\" [Invoices, Customers, Business]"))
      << out;
}

// The ribbon command reads the modifier keys after the control's id (and its
// value); a word that is neither fails the command and clicks nothing.
TEST_F(HostTest, TheRibbonCommandTakesModifierKeysAndRefusesOtherWords) {
  const HostRun run = RunScript(15,
                                "activate explorer 1\n"
                                "select budget\n"
                                "ribbon TabMail.grpQYDerazozade.RibbonCopy now\n"
                                "ribbon TabMail.grpQYSearch.ItemDropDown\n"
                                "ribbon TabMail.grpQYSearch.ItemDropDown 3 ctrl\n"
                                "print ribbon TabMail.grpQYSearch.ItemDropDown\n"
                                "print ribbon NoSuchControl\n");
  EXPECT_THAT(Joined(Block(run.output, "ribbon TabMail.grpQYDerazozade.RibbonCopy now")),
              HasSubstr("error: usage: ribbon <control id>"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "ribbon TabMail.grpQYSearch.ItemDropDown")),
              HasSubstr("error: a dropDown needs the index of an item (from 0)"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "ribbon TabMail.grpQYSearch.ItemDropDown 3 ctrl")), HasSubstr("with Ctrl held"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print ribbon TabMail.grpQYSearch.ItemDropDown")),
              HasSubstr(": shown, enabled, shows \"Or Not\""))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print ribbon NoSuchControl")), HasSubstr("error: no ribbon control"))
      << run.output;
}

}  // namespace
}  // namespace qy::test
