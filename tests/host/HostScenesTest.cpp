// End-to-end scenes of host/scripts: a filtered search folder made through
// Outlook's dialogs and the add-in's form (also in a new window, after a look
// at the form's help), and the Category Editor worked
// with the mouse and the keyboard, its rows reordered by dragging.
#include "tests/host/HostFixture.h"

namespace qy::test {
namespace {

fs::path SceneFile(const std::string& name) {
  return ScenesFolder() / name;
}

// --- A filtered search folder -------------------------------------------------------------

class HostSearchFolderTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostSearchFolderTest, TheDialogsMakeTheNamedFolderOverThePickedFolderWithTheFilter) {
  const HostRun run = RunScript(GetParam(), ReadFile(SceneFile("searchfolder.txt")));
  ExpectCleanRun(run);
  // The main window shows the new folder; its view filter is the one built in
  // Outlook's Filter dialog.
  EXPECT_THAT(Joined(Block(run.output, "print windows")),
              ContainsRegex("explorer 1 \"Unread Inbox - Microsoft Outlook\": "
                            "\\\\\\\\Mailbox - Anna Lee\\\\[Ss]earch [Ff]olders\\\\Unread Inbox"));
  EXPECT_THAT(run.output, HasSubstr("afterwards the view's filter is \"(\"urn:schemas:httpmail:read\" = 0)\""));
  // The folder holds the items of the picked Inbox and of its subfolders
  // (the picker searches subfolders unless the user unticks it), none of the
  // folders left out; the filter lists the unread one.
  const std::vector<std::string> items = Block(run.output, "print items \"Unread Inbox\"");
  ASSERT_FALSE(items.empty()) << run.output;
  EXPECT_THAT(items.front(), ContainsRegex("Unread Inbox: [0-9]+ item\\(s\\) \\(a search folder\\)$"));
  const std::string held = Joined(items);
  for (const char* inside : {"budget: Mail", "trip: Mail", "plan: Mail", "order: Mail"})
    EXPECT_THAT(held, HasSubstr(inside)) << inside;
  for (const char* outside : {"sent:", "old:", "spam:", "draft:", "review:"})
    EXPECT_THAT(held, Not(HasSubstr(outside))) << outside;
  const std::vector<std::string> listed = Block(run.output, "print list");
  ASSERT_EQ(listed.size(), 2u) << run.output;
  EXPECT_THAT(listed[0], HasSubstr("lists 1 item(s)"));
  EXPECT_THAT(listed[1], HasSubstr("budget: Mail \"Budget 2012\""));
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

// "Learn More" opens the form's help topic; with "Open in new window" the new
// folder gets a main window of its own, and the first window, back on its
// folder, shows that folder's selection in its Category Editor again.
TEST_P(HostSearchFolderTest, LearnMoreOpensTheHelpAndANewWindowLeavesTheFirstWithItsEditor) {
  const HostRun run = RunScript(GetParam(), ReadFile(SceneFile("searchfolder-window.txt")));
  ExpectCleanRun(run);
  EXPECT_THAT(run.output, HasSubstr("the machine starts <machine>/Windows/hh.exe \"<machine>/Program Files/Tarnwick/"
                                    "Quillory/Quillory.chm::/html\\Create Filtered Search Folder.htm\""));
  const std::string windows = Joined(Block(run.output, "print windows"));
  EXPECT_THAT(windows, HasSubstr("explorer 1 \"Inbox - Microsoft Outlook\": \\\\Mailbox - Anna Lee\\Inbox"));
  EXPECT_THAT(windows, ContainsRegex("explorer 2 \"Unread Inbox - Microsoft Outlook\": "
                                     "\\\\\\\\Mailbox - Anna Lee\\\\[Ss]earch [Ff]olders\\\\Unread Inbox"));
  // The editor of the first window reads the Inbox's selection (trip) again,
  // not the empty one of the search folder it showed meanwhile.
  const std::string before = Joined(Block(run.output, "editor print"));
  ASSERT_THAT(before, HasSubstr("[x] Travel")) << run.output;
  EXPECT_EQ(Joined(Block(run.output, "editor print", 1)), before) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

// Outlook 2013 shows no toolbar of the add-in: the scene's Filter menu is not
// there, and the add-in's ribbon offers no search folder entry.
TEST_F(HostTest, OnOutlook2013TheSearchFolderSceneFindsNoFilterMenu) {
  const HostRun run = RunScript(15, ReadFile(SceneFile("searchfolder.txt")));
  EXPECT_THAT(run.output, HasSubstr("error: the add-in's ribbon (Outlook 2013) has no Filter menu"));
  EXPECT_THAT(Joined(Block(run.output, "print items \"Unread Inbox\"")), HasSubstr("no folder \"Unread Inbox\""));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostSearchFolderTest, ::testing::Values(11, 12),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// --- The Category Editor ------------------------------------------------------------------

class HostEditorTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

// The rows of an "editor print" block, without its heading and its last
// three lines (filter box, status bar, progress).
std::vector<std::string> EditorRows(const std::vector<std::string>& block) {
  if (block.size() < 4) return {};
  std::vector<std::string> rows;
  for (std::size_t i = 1; i + 3 < block.size(); ++i) rows.push_back(block[i].substr(2));
  return rows;
}

TEST_P(HostEditorTest, TheUserChecksRowsAppliesThemAndCyclesTheSelectedRows) {
  const HostRun run = RunScript(GetParam(), ReadFile(SceneFile("editor.txt")));
  ExpectCleanRun(run);
  // The mixed selection: what some items carry is mixed, the other master
  // categories unchecked; each row shows its category's colour.
  using ::testing::ElementsAre;
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 0)),
              ElementsAre("   [-] Business   Blue", "   [-] Customers  Purple", "   [-] Invoices   Gray",
                          "   [-] Personal   Green", "   [-] Travel     Orange", "   [-] Urgent     Red",
                          "   [ ] Archive    None", "   [ ] Waiting    Yellow"))
      << run.output;
  // Outlook 2007's editor shows its start-up progress in its status bar first.
  if (GetParam() < 14) {
    EXPECT_THAT(Block(run.output, "editor print", 0).back(), HasSubstr("\"Startup\""));
  }
  // A mixed row's check box runs mixed, unchecked, checked.
  const struct {
    int occurrence;
    const char* row;
  } clicks[] = {{0, ">* [ ] Travel  Orange"}, {1, ">* [x] Travel  Orange"}, {2, ">* [ ] Business  Blue"}};
  for (const auto& c : clicks) {
    const std::string command = c.occurrence == 2 ? "editor click Business check" : "editor click Travel check";
    EXPECT_THAT(Joined(Block(run.output, command, c.occurrence == 2 ? 0 : c.occurrence)),
                HasSubstr(std::string("the row now: ") + c.row))
        << run.output;
  }
  // Enter applies the rows: Travel to every item, Business taken away, the
  // mixed rows untouched.
  const std::string applied = Joined(Block(run.output, "print items"));
  EXPECT_THAT(applied, HasSubstr("budget: Mail \"Budget 2012\" [Travel, Urgent]"));
  // Outlook 2007 reads several items through its Categories dialog, which
  // lists the master categories by name: the rows are applied in that order.
  EXPECT_THAT(applied, HasSubstr(GetParam() == 12 ? "trip: Mail \"RE: Trip to Lisbon\" [Personal, Travel]"
                                                  : "trip: Mail \"RE: Trip to Lisbon\" [Travel, Personal]"));
  EXPECT_THAT(applied, HasSubstr("invoice: Mail \"Invoice 4711\" [Travel, Invoices, Customers]"));
  EXPECT_THAT(applied, HasSubstr("meeting: MeetingRequest \"Quarterly review\" [Business]"));  // not selected
  const std::vector<std::string> after = EditorRows(Block(run.output, "editor print", 1));
  ASSERT_FALSE(after.empty()) << run.output;
  EXPECT_EQ(after.front(), "   [x] Travel     Orange");
  EXPECT_THAT(after, ::testing::Contains("   [ ] Business   Blue"));
  // A click and a Ctrl+click select two rows; Space cycles both, nothing else.
  EXPECT_THAT(Joined(Block(run.output, "editor select Customers Invoices")),
              HasSubstr("focused: \"Invoices\"; selected: \"Customers\", \"Invoices\""));
  const std::vector<std::string> cycled = EditorRows(Block(run.output, "editor print", 2));
  EXPECT_THAT(cycled, ::testing::Contains(" * [ ] Customers  Purple")) << run.output;
  EXPECT_THAT(cycled, ::testing::Contains(">* [ ] Invoices   Gray")) << run.output;
  EXPECT_THAT(cycled, ::testing::Contains("   [-] Personal   Green")) << run.output;
  // A large selection (over 100 items on 2007, over 4000 on later versions):
  // every row is read, Waiting now mixed.
  EXPECT_THAT(Joined(Block(run.output, "select all")), HasSubstr("all 105 items listed"));
  const std::vector<std::string> large = Block(run.output, "editor print", 3);
  EXPECT_THAT(EditorRows(large), ::testing::Contains("   [-] Waiting    Yellow")) << run.output;
  ASSERT_FALSE(large.empty());
  // The read is over: no progress shows any more; only 2007 reads it as a
  // large selection.
  EXPECT_THAT(large.back(), HasSubstr("progress: none shown"));
  if (GetParam() < 14) {
    EXPECT_THAT(large.back(), HasSubstr("the selection is read as a large one"));
  } else {
    EXPECT_THAT(large.back(), Not(HasSubstr("large one")));
  }
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// The rows of the Category Editor reordered by dragging: one row below
// another, then two selected rows above the first row.
class HostEditorReorderTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostEditorReorderTest, DraggedRowsMoveToTheDropPointWithTheirChecksAndColours) {
  const HostRun run = RunScript(GetParam(), ReadFile(SceneFile("editor-reorder.txt")));
  ExpectCleanRun(run);
  using ::testing::ElementsAre;
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 0)),
              ElementsAre("   [-] Business   Blue", "   [-] Customers  Purple", "   [-] Invoices   Gray",
                          "   [-] Personal   Green", "   [-] Travel     Orange", "   [-] Urgent     Red",
                          "   [ ] Archive    None", "   [ ] Waiting    Yellow"))
      << run.output;
  // Below Business: the moved row is selected and focused.
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 1)),
              ElementsAre("   [-] Business   Blue", ">* [-] Urgent     Red", "   [-] Customers  Purple",
                          "   [-] Invoices   Gray", "   [-] Personal   Green", "   [-] Travel     Orange",
                          "   [ ] Archive    None", "   [ ] Waiting    Yellow"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "editor drag Urgent Business")),
              HasSubstr("the rows now: Business, Urgent, Customers, Invoices, Personal, Travel, Archive, Waiting"));
  // Above the first row, in the dragged order.
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 2)),
              ElementsAre(">* [ ] Archive    None", " * [ ] Waiting    Yellow", "   [-] Business   Blue",
                          "   [-] Urgent     Red", "   [-] Customers  Purple", "   [-] Invoices   Gray",
                          "   [-] Personal   Green", "   [-] Travel     Orange"))
      << run.output;
  EXPECT_THAT(Joined(Block(run.output, "editor drag Archive Business above")),
              HasSubstr("the user drags \"Archive\" with the other selected rows onto the upper half of \"Business\""));
  EXPECT_THAT(Joined(Block(run.output, "editor click Urgent check")), HasSubstr("the row now: >* [ ] Urgent  Red"))
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorReorderTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// The toolbar's "Display Category Editor" (2003 and 2007) loads the window's
// editor and reads the selection into it; a command the user cannot reach
// fails with a reason.
TEST_F(HostTest, TheToolbarShowsTheEditorAndTheEditorCommandsExplainWhatTheyCannotDo) {
  const HostRun run = RunScript(12, R"(advance 2s
activate explorer 1
select trip
click EditCategories
advance 1s
editor print
editor type pe
editor click Nothing
editor key nokey
editor frobnicate
)");
  EXPECT_THAT(run.output, Not(HasSubstr("not built yet"))) << run.output;
  EXPECT_THAT(EditorRows(Block(run.output, "editor print")),
              ::testing::IsSupersetOf({"   [x] Personal   Green", "   [x] Travel     Orange"}))
      << run.output;
  // Typed letters find the row whose name starts with them.
  EXPECT_THAT(Joined(Block(run.output, "editor type pe")), HasSubstr("focused: \"Personal\"")) << run.output;
  const struct {
    const char* command;
    const char* error;
  } failures[] = {
      {"editor click Nothing", "error: the Category Editor shows no row \"Nothing\""},
      {"editor key nokey", "error: no key \"nokey\""},
      {"editor frobnicate", "error: no editor command \"frobnicate\""},
  };
  for (const auto& f : failures) EXPECT_THAT(Joined(Block(run.output, f.command)), HasSubstr(f.error)) << f.command;
}

// On Outlook 2013 the editor is the content of a task pane: closed from the
// ribbon it is no longer shown, and editor open shows it again through the
// ribbon's button.
TEST_F(HostTest, OnOutlook2013TheRibbonShowsTheEditorAgainAfterTheUserClosedIt) {
  const HostRun run = RunScript(15, R"(advance 2s
close explorer 2
activate explorer 1
select budget
ribbon tabExplorerQuillory.grpQYCategoryEditor.Close
editor print
editor open
advance 1s
editor print
)");
  EXPECT_THAT(Joined(Block(run.output, "editor print", 0)),
              HasSubstr("error: the active main window shows no Category Editor"));
  const std::string opened = Joined(Block(run.output, "editor open"));
  EXPECT_THAT(opened, HasSubstr("the user clicks the ribbon button"));
  EXPECT_THAT(opened, HasSubstr("the Category Editor is shown with 8 rows"));
  EXPECT_THAT(EditorRows(Block(run.output, "editor print", 1)),
              ::testing::IsSupersetOf({"   [x] Business   Blue", "   [x] Urgent     Red", "   [ ] Travel     Orange"}))
      << run.output;
  EXPECT_THAT(run.output, HasSubstr("1 command(s) failed"));
}

// --- The Category Editor's pane -------------------------------------------------------------

class HostEditorDockTest : public HostTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(HostEditorDockTest, TheEditorDocksAndAPaneTheUserClosedStaysClosedAcrossAViewSwitch) {
  const HostRun run = RunScript(GetParam(), ReadFile(SceneFile("editor-dock.txt")));
  ExpectCleanRun(run);
  const std::string where = GetParam() < 14 ? "docked beside the item list (position 1)" : "in the task pane";
  EXPECT_THAT(Joined(Block(run.output, "editor dock", 0)), HasSubstr(where)) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "editor close")), HasSubstr("the Category Editor: not shown")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "editor dock", 1)), HasSubstr(": not shown")) << run.output;
  EXPECT_THAT(Joined(Block(run.output, "print errors")), HasSubstr("the add-in recorded no failure"));
}

INSTANTIATE_TEST_SUITE_P(Outlook, HostEditorDockTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qy::test
