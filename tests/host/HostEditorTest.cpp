// End-to-end scenes of the Category Editor in host/scripts/editor-*.txt, on
// Outlook 2007 and 2013: a new category made in place and coloured, renames
// applied to the items, the view filtered and searched by the editor's rows,
// and a large selection read with its progress in the status bar.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::UnorderedElementsAre;

fs::path SceneFile(const std::string& name) {
  return ScenesFolder() / name;
}

// The rows of an "editor print" block, without its heading and its last
// three lines (filter box, status bar, progress).
std::vector<std::string> EditorRows(const std::vector<std::string>& block) {
  if (block.size() < 4) return {};
  std::vector<std::string> rows;
  for (std::size_t i = 1; i + 3 < block.size(); ++i) rows.push_back(block[i].substr(2));
  return rows;
}

// The categories a "print items" text shows for the item with the id, in
// their order. The order of an apply follows the rows as they were read,
// which differs by the road the read took (Outlook 2007 reads several items
// through its Categories dialog, which lists the master categories first).
std::vector<std::string> CategoriesOf(const std::string& items, const std::string& id) {
  const std::size_t line = items.find("  " + id + ": ");
  if (line == std::string::npos) return {"(no item " + id + ")"};
  const std::size_t open = items.find('[', line);
  const std::size_t end = items.find('\n', line);
  if (open == std::string::npos || open > end) return {};
  const std::size_t close = items.find(']', open);
  std::vector<std::string> names;
  std::size_t start = open + 1;
  for (;;) {
    const std::size_t comma = items.find(", ", start);
    if (comma == std::string::npos || comma > close) {
      names.push_back(items.substr(start, close - start));
      return names;
    }
    names.push_back(items.substr(start, comma - start));
    start = comma + 2;
  }
}

// The master categories of a "print categories" block ("Name" colour n).
std::vector<std::string> MasterList(const std::vector<std::string>& block) {
  if (block.empty()) return {};
  std::vector<std::string> names;
  for (std::size_t i = 1; i < block.size(); ++i) names.push_back(block[i].substr(2));
  return names;
}

class HostEditorScenesTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
  HostRun Scene(const std::string& name) { return RunScript(GetParam(), ReadFile(SceneFile(name))); }
};

// A name typed over an unused row, checked and applied, reaches every
// selected item; Outlook's master list learns it from "Add Checked to
// Outlook Categories"; the colour picker gives it its colour.
TEST_P(HostEditorScenesTest, ANewCategoryIsTypedInPlaceAppliedAddedToOutlookAndColoured) {
  const HostRun run = Scene("editor-new.txt");
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "editor rename Archive Projects")),
              HasSubstr("the row now: >* [ ] Projects  None"))
      << run.output;
  const std::string items = Joined(Block(run.output, "print items"));
  EXPECT_THAT(CategoriesOf(items, "budget"), UnorderedElementsAre("Urgent", "Business", "Projects")) << items;
  EXPECT_THAT(CategoriesOf(items, "trip"), UnorderedElementsAre("Travel", "Personal", "Projects")) << items;
  EXPECT_THAT(CategoriesOf(items, "invoice"), UnorderedElementsAre("Invoices", "Customers", "Projects")) << items;
  EXPECT_THAT(items, HasSubstr("meeting: MeetingRequest \"Quarterly review\" [Business]"));  // not selected
  // Read again after the apply: the new category checked, Archive back as
  // the master category it is.
  const std::vector<std::string> after = EditorRows(Block(run.output, "editor print", 1));
  ASSERT_FALSE(after.empty()) << run.output;
  EXPECT_EQ(after.front(), "   [x] Projects   None");
  EXPECT_THAT(after, Contains("   [ ] Archive    None"));

  const std::vector<std::string> added = MasterList(Block(run.output, "print categories", 0));
  EXPECT_THAT(added, Contains("\"Projects\" colour 0")) << run.output;
  EXPECT_EQ(added.size(), 9u);  // the checked names Outlook knew stay once
  const std::string picked = Joined(Block(run.output, "editor color Teal"));
  EXPECT_THAT(picked, HasSubstr("the colour picker is closed"));
  EXPECT_THAT(picked, HasSubstr("the row now: >* [x] Projects  Teal"));
  EXPECT_THAT(MasterList(Block(run.output, "print categories", 1)), Contains("\"Projects\" colour 6"));
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 2)), Contains(">* [x] Projects   Teal"));
}

// A rename changes the row only; applied, a checked row's new name replaces
// the old one on every item, a mixed row's on the items that had the old
// name. Outlook's master list keeps the old names until the checked rows are
// added to it.
TEST_P(HostEditorScenesTest, RenamedRowsRenameTheCategoriesOnTheItemsWhenApplied) {
  const HostRun run = Scene("editor-rename.txt");
  ExpectCleanRun(run);
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 0)),
              IsSupersetOf({"   [x] Business   Blue", "   [-] Urgent     Red"}))
      << run.output;
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 1)),
              IsSupersetOf({"   [x] Work       None", ">* [-] Important  None"}))
      << run.output;
  const std::string items = Joined(Block(run.output, "print items"));
  EXPECT_THAT(CategoriesOf(items, "budget"), UnorderedElementsAre("Important", "Work")) << items;
  EXPECT_THAT(items, HasSubstr("meeting: MeetingRequest \"Quarterly review\" [Work]"));
  EXPECT_THAT(items, HasSubstr("trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal]"));  // not selected
  // Read again: the new names as the items carry them, the old ones
  // unchecked from the master list.
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 2)),
              IsSupersetOf({"   [x] Work       None", "   [-] Important  None", "   [ ] Business   Blue",
                            "   [ ] Urgent     Red"}));
  const std::vector<std::string> before = MasterList(Block(run.output, "print categories", 0));
  EXPECT_THAT(before, IsSupersetOf({"\"Business\" colour 8", "\"Urgent\" colour 1"}));
  EXPECT_THAT(Joined(before), Not(HasSubstr("Work")));
  EXPECT_THAT(MasterList(Block(run.output, "print categories", 1)),
              IsSupersetOf({"\"Work\" colour 0", "\"Important\" colour 0", "\"Business\" colour 8"}));
}

// The checked rows filter the view (2007) or are searched with Or; the
// highlighted rows are added with And to what the search box holds.
TEST_P(HostEditorScenesTest, TheCheckedAndTheHighlightedRowsFilterAndSearchTheView) {
  const HostRun run = Scene("editor-filter.txt");
  ExpectCleanRun(run);
  const std::string filtered = Joined(Block(run.output, "editor menu \"Filter Checked using And\""));
  const std::vector<std::string> listed = Block(run.output, "print list", 0);
  ASSERT_FALSE(listed.empty()) << run.output;
  if (GetParam() < 14) {
    EXPECT_THAT(filtered, HasSubstr("afterwards the view's filter is "
                                    "\"\"urn:schemas-microsoft-com:office:office#Keywords\" LIKE 'Business' AND "
                                    "\"urn:schemas-microsoft-com:office:office#Keywords\" LIKE 'Urgent'\""))
        << run.output;
    EXPECT_THAT(listed.front(), HasSubstr("lists 1 item(s)"));
    EXPECT_THAT(listed, Contains("  budget: Mail \"Budget 2012\" [Business, Urgent] unread"));
  } else {
    // Outlook 2010 and later: the editor's menu offers no filter.
    EXPECT_THAT(filtered, HasSubstr("the Tools menu shows no entry \"Filter Checked using And\""));
    EXPECT_THAT(filtered, HasSubstr("afterwards the view's filter is none"));
    EXPECT_THAT(listed.front(), HasSubstr("lists 10 item(s)"));
  }
  EXPECT_THAT(Block(run.output, "print list", 1).front(), HasSubstr("lists 10 item(s)"));

  // On 2013 the highlighted category is added to the box's text; on 2007
  // Business has its toolbar box already and the boxes are searched again.
  const std::string checkedOr = "search \"category:=\"Business\" OR category:=\"Urgent\"\"";
  const std::vector<std::string> both = {"  budget: Mail \"Budget 2012\" [Business, Urgent] unread",
                                         "  meeting: MeetingRequest \"Quarterly review\" [Business]"};
  struct Search {
    int list;
    std::string search;
    std::vector<std::string> items;
  };
  const Search highlighted = GetParam() < 14 ? Search{3, checkedOr, both}
                                             : Search{3,
                                                      "search \"Budget AND category:=\"Business\"\"",
                                                      {"  budget: Mail \"Budget 2012\" [Business, Urgent] unread"}};
  const Search searches[] = {{2, checkedOr, both}, highlighted};

  for (const auto& s : searches) {
    const std::vector<std::string> block = Block(run.output, "print list", s.list);
    ASSERT_FALSE(block.empty()) << run.output;
    EXPECT_THAT(block.front(), HasSubstr(s.search)) << run.output;
    EXPECT_EQ(std::vector<std::string>(block.begin() + 1, block.end()), s.items) << s.search;
  }
}

// More than 5000 selected rows are read from the folder's table with the
// progress "Scanning" in the editor's status bar; afterwards the rows hold
// every category of the folder and no progress shows.
TEST_P(HostEditorScenesTest, ALargeSelectionIsReadFromTheTableWithItsProgressShown) {
  const HostRun run = Scene("editor-large.txt");
  ExpectCleanRun(run);
  EXPECT_THAT(Joined(Block(run.output, "select all")), HasSubstr("all 6002 items listed")) << run.output;
  const std::vector<std::string> block = Block(run.output, "editor print", 1);
  ASSERT_FALSE(block.empty()) << run.output;
  EXPECT_THAT(EditorRows(block),
              ElementsAre("   [-] Business   Blue", "   [-] Waiting    Yellow", "   [ ] Archive    None",
                          "   [ ] Customers  Purple", "   [ ] Invoices   Gray", "   [ ] Personal   Green",
                          "   [ ] Travel     Orange", "   [ ] Urgent     Red"))
      << run.output;
  EXPECT_THAT(block.back(), HasSubstr("progress: none shown (since the last look the status bar showed the progress "
                                      "\"Scanning\", its bar drawn 100 times)"));
  EXPECT_THAT(block.back(), HasSubstr("the selection is read as a large one"));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorScenesTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// The README's demonstration shows the editor: its rows with their check
// states, a category checked and applied to the selection, the items after.
TEST_F(HostTest, TheDemonstrationShowsTheCategoryEditorCheckingAndApplyingACategory) {
  const HostRun run = RunScript(15, ReadFile(SceneFile("demo.txt")), {"--diagnostics"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("error:"))) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "editor open")), HasSubstr("the Category Editor is shown already"));
  EXPECT_THAT(
      EditorRows(Block(run.output, "editor print", 0)),
      IsSupersetOf({"   [x] Important      None", "   [-] Business       Blue", "   [ ] Waiting        Yellow"}))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "editor click Waiting check")),
              HasSubstr("the row now: >* [x] Waiting  Yellow"));
  const std::string items = Joined(Block(run.output, "print items Inbox", 2));
  EXPECT_THAT(items, HasSubstr("budget: Mail \"Budget 2012\" [Urgent, Business, Important, Project Alpha, Waiting]"))
      << run.output;
  EXPECT_THAT(items, HasSubstr("trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal, Important, Project Alpha, "
                               "Waiting]"));
  EXPECT_THAT(items, HasSubstr("invoice: Mail \"Invoice 4711\" [Invoices, Customers, Important]"));
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 1)), Contains("   [x] Waiting        Yellow"));
}

// The new verbs explain what they cannot do: no picker open, a colour the
// picker does not have, a menu entry that is not there, a row that is not
// shown.
TEST_F(HostTest, TheEditorsRenameColourAndMenuCommandsExplainWhatTheyCannotDo) {
  const HostRun run = RunScript(12, R"(advance 2s
close explorer 2
activate explorer 1
select budget
editor open
advance 1s
editor color Teal
editor click Urgent color
editor color Pink
editor menu "Frobnicate"
editor rename Nothing Else
)");
  EXPECT_THAT(Joined(Block(run.output, "editor color Teal")), HasSubstr("error: no colour picker is open"));
  EXPECT_THAT(Joined(Block(run.output, "editor color Pink")),
              HasSubstr("error: the colour picker shows no colour \"Pink\""));
  EXPECT_THAT(Joined(Block(run.output, "editor menu \"Frobnicate\"")),
              HasSubstr("the Tools menu shows no entry \"Frobnicate\": nothing happens"));
  EXPECT_THAT(Joined(Block(run.output, "editor rename Nothing Else")),
              HasSubstr("error: the Category Editor shows no row \"Nothing\""));
  EXPECT_THAT(run.output, HasSubstr("3 command(s) failed"));
}

// Outlook 2003 does not read a selection of more than 100 items: every row
// is mixed, the menu's categories among them. A menu entry whose criteria
// "Red;Blue" holds a separator gives a row of that name; applied without
// a row touched, the rows leave each mail's categories as they are and
// give none of them a category "Red;Blue" of its own.
TEST_F(HostTest, Outlook2003LeavesALargeSelectionAsItIsWhenNoRowIsTouched) {
  ExpectCleanRun(RunScript(11, "quit\n"));
  const fs::path menus = AddInFolder() / "Menus" / "Menus.xml";
  std::string bytes = ReadFile(menus);
  const std::string from = Utf16("Criteria=\"Project Alpha, Project Beta\"").substr(2);
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << "the built-in menus have an entry of two categories";
  bytes.replace(at, from.size(), Utf16("Criteria=\"Red;Blue\"").substr(2));
  WriteFile(menus, bytes);
  const HostRun run = RunScript(11, R"(advance 2s
close explorer 2
activate explorer 1
deliver Projects Count=105 Subject="Colours" Categories="Red, Blue"
folder Projects
select all
editor open
advance 2s
editor print
editor apply
advance 2s
print items Projects
)");
  ExpectCleanRun(run);
  const std::string shown = Joined(Block(run.output, "editor print"));
  ASSERT_THAT(shown, HasSubstr("the selection is read as a large one")) << shown;
  ASSERT_THAT(shown, HasSubstr("[-] Red;Blue")) << shown;
  const std::string items = Joined(Block(run.output, "print items Projects"));
  EXPECT_EQ(Occurrences(items, "\"Colours\" [Red, Blue]"), 105u) << items;
  EXPECT_THAT(items, Not(HasSubstr("Red;Blue"))) << items;
}

}  // namespace
}  // namespace qy::test
