// The Menu Builder's Clipboard pane: its grid, the commands its rows
// enable, the focus of the three grids, and copy and paste of rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "core/CallsUp.h"
#include "tests/builder/PanesFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using namespace mReport;

// Drives the Menu Builder's three grids, tree, Editor and Clipboard, through the panes' own
// functions and simulated grid actions, then compares the records left behind as text. The state
// they share is glHasFocus: 0 stands for the tree, 1 for the Editor and 2 for the Clipboard. Copy
// and paste go by it to pick the grid they work on, so focus and selected rows must be set before
// the call. In the text form an entry's name is followed by its level in parentheses and its
// children in brackets: Y(1)[Y1(2)] is Y at level 1 with Y1 below it.
constexpr std::int32_t kPasteCommands[] = {ID_CLIPBOARD_PASTE_AS_CHILD, ID_CLIPBOARD_INSERT_BEFORE,
                                           ID_CLIPBOARD_INCLUDE_CHILDREN, ID_CLIPBOARD_EMPTY};

TEST_F(PanesTest, TheClipboardGridHasItsColumnsAndNeverSortsItsRows) {
  Start();
  Names shown;
  for (const auto& c : Clip().Columns().All()) {
    if (c->Visible()) shown.push_back(c->Caption());
    EXPECT_FALSE(c->Sortable()) << c->Caption();
  }
  EXPECT_THAT(shown, ElementsAre("Menu Item", "Caption", "Criteria", "Type"));
  EXPECT_TRUE(Clip().Columns().Find(kColItem)->TreeColumn()) << "Menu Item carries the expand buttons";
  for (const std::int32_t i : {kColAddress, kColSelected, kColExpanded})
    EXPECT_FALSE(Clip().Columns().Find(i)->ShowInFieldChooser()) << "working column " << i << " never shows";
  EXPECT_EQ(Clip().PaintManager().NoItemsText, "There are no items in the Clipboard");
  // Z is entered before Y so that an ascending sort from the header click would swap them; the
  // order Z, Y after the click shows that none took place.
  Entry(Clip().Records(), "Z", 1);
  Entry(Clip().Records(), "Y", 1);
  Clip().Populate();
  Clip().UserHeaderClick(1);
  EXPECT_EQ(Shown(Clip()), (Names{"Z", "Y"}));
  // Menu Item dragged away comes back to the first place.
  Clip().UserMoveColumn(0, 2);
  EXPECT_EQ(Clip().Columns().Column(0)->ItemIndex(), kColItem);
}

TEST_F(PanesTest, ThePasteCommandsFollowTheClipboardAndAnEmptyOneGivesTheTreeTheFocus) {
  Start();
  frmClipboard& pane = frmClipboard::Instance();
  Entry(Clip().Records(), "Z", 1);
  // The pane takes the focus first, so that glHasFocus has a 2 to fall from: once the rows are
  // deleted, EnableClipboardButtons has to leave it at 0.
  pane.ClipboardHasFocus();
  pane.EnableClipboardButtons();
  for (const std::int32_t id : kPasteCommands) EXPECT_TRUE(Form().CommandBars.Action(id)->Enabled()) << id;
  EXPECT_EQ(MB().glHasFocus, 2);
  Clip().Records().DeleteAll();
  pane.EnableClipboardButtons();
  for (const std::int32_t id : kPasteCommands) EXPECT_FALSE(Form().CommandBars.Action(id)->Enabled()) << id;
  EXPECT_EQ(MB().glHasFocus, 0);
}

TEST_F(PanesTest, TheFocusMembersTidyTheGridThatLosesTheFocus) {
  Start();
  FocusTree("A");
  // The tree's count comes first and the Clipboard's second, so before[0] below is the tree's. The
  // counts are running totals, which is why a step is judged by comparing readings taken before
  // and after it.
  const auto redraws = [&] { return std::vector<std::int32_t>{Tree().RedrawCount(), Clip().RedrawCount()}; };
  // Tree to Editor redraws nothing.
  auto before = redraws();
  frmEditor::Instance().EditorHasFocus();
  EXPECT_EQ(MB().glHasFocus, 1);
  EXPECT_EQ(redraws(), before);
  EXPECT_EQ(machine->windows().GetFocus(), Ed().hWnd());
  // Editor to tree ends an open edit.
  Ed().EditItem(Ed().Row(3), Ed().Columns().Find(kColCaption));
  // Unless an edit is known to be open here, the check after ReportHasFocus would pass even if
  // that call ended nothing.
  ASSERT_TRUE(Ed().EditedItem());
  Form().ReportHasFocus();
  EXPECT_FALSE(Ed().EditedItem());
  EXPECT_EQ(MB().glHasFocus, 0);
  // Tree to Clipboard redraws the tree.
  before = redraws();
  frmClipboard::Instance().ClipboardHasFocus();
  EXPECT_GT(Tree().RedrawCount(), before[0]);
  EXPECT_EQ(MB().glHasFocus, 2);
  // A value outside 0 to 2 focuses nothing.
  MB().glHasFocus = 7;
  Form().ReportHasFocus();
  const auto focus = machine->windows().GetFocus();
  // A second value outside the range goes through FocusActiveReport, and the window noted after
  // ReportHasFocus has to keep the focus.
  MB().glHasFocus = 9;
  mClipboard::FocusActiveReport();
  EXPECT_EQ(machine->windows().GetFocus(), focus);
}

// --- Copy ------------------------------------------------------------------------------

TEST_F(PanesTest, CopyingTheRootGivesOneCategoryRowWithTheWholeMenuBelow) {
  Start();
  SelectRows(Tree(), {0});
  mClipboard::CopyToClipboard(true);
  ASSERT_EQ(Clip().Records().Count(), 1);
  const auto copy = Clip().Records().Record(0);
  EXPECT_EQ(copy->Item(kColCaption)->Caption(), "Menu");
  EXPECT_EQ(copy->Item(kColType)->Caption(), "1");
  EXPECT_EQ(copy->Item(kColSort)->Caption(), "1");
  // Levels are counted anew from 1 in the Clipboard: the root goes from 0 to 1, and A1x, three
  // steps below it, from 3 to 4.
  EXPECT_EQ(Text(Clip().Records()), "Menu(1)[A(2)[A1(3)[A1x(4)] A2(3)] B(2) C(2)]");
  EXPECT_TRUE(Clip().Row(0)->Expanded()) << "one copied row shows expanded";
  EXPECT_TRUE(Form().CommandBars.Action(ID_CLIPBOARD_PASTE_AS_CHILD)->Enabled());
  EXPECT_FALSE(MB().gbChanges);
}

TEST_F(PanesTest, AnEntrySelectedWithItsAncestorIsCopiedOnceAndASecondCopyReplacesTheFirst) {
  Start();
  // A in row 1 already brings A1 along, so A1 in row 2 gives no entry of its own and three
  // selected rows make two top entries.
  SelectRows(Tree(), {1, 2, 4});  // A, A1, B
  mClipboard::CopyToClipboard(true);
  EXPECT_EQ(Text(Clip().Records()), "A(1)[A1(2)[A1x(3)] A2(2)] B(1)");
  // The copies arrive with an empty address column, although the tree records they come from hold
  // addresses.
  for (const auto& r : Clip().Records().All()) EXPECT_EQ(r->Item(kColAddress)->Caption(), "");
  SelectRows(Tree(), {5});
  mClipboard::CopyToClipboard(true);
  EXPECT_EQ(Text(Clip().Records()), "C(1)");
}

TEST_F(PanesTest, CopyingFromTheEditorTakesTheTreeSubtreesAndOpensTheClosedPane) {
  Start();
  FocusTree("A");
  // Both the pane and the checked state of its view command are put into the closed state, because
  // copying has to bring back each of them.
  Form().DockingPaneManager.FindPane(kClipboardPaneId)->Close();
  Form().CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked(false);
  // Set directly, this makes the Editor's selection the source. With A focused its rows are 0
  // heading, 1 A, 2 heading, 3 A1 and 4 A2, so row 3 is A1.
  MB().glHasFocus = 1;
  SelectRows(Ed(), {3});
  mClipboard::CopyToClipboard(true);
  EXPECT_EQ(Text(Clip().Records()), "A1(1)[A1x(2)]") << "the grandchild the Editor does not show";
  EXPECT_FALSE(Form().DockingPaneManager.FindPane(kClipboardPaneId)->Hidden());
  EXPECT_TRUE(Form().CommandBars.Action(ID_VIEW_CLIPBOARD)->Checked());
}

TEST_F(PanesTest, CopyOrPasteWithTheClipboardFocusedChangesNothing) {
  Start();
  Entry(Clip().Records(), "Z", 1);
  // C is selected in the tree so that a copy which went on regardless of the focus would show: the
  // Clipboard would then read C(1) instead of Z(1).
  SelectRows(Tree(), {5});
  MB().glHasFocus = 2;
  mClipboard::CopyToClipboard(true);
  mClipboard::PasteFromClipboard(false);
  EXPECT_EQ(Text(Clip().Records()), "Z(1)");
  EXPECT_FALSE(MB().gbChanges);
}

// --- Paste -----------------------------------------------------------------------------

TEST_F(PanesTest, PastingIntoTheTreePlacesTheClipboardRows) {
  // With insert true the rows go before the selected ones, with false they become children of
  // them. The expected tree text counts only where changed is true; otherwise the result is
  // compared with the text taken before the paste.
  struct Case {
    const char* name;
    std::initializer_list<std::int32_t> rows;  // tree rows selected
    bool insert;
    bool includeChildren;
    const char* tree;
    bool changed;
  };
  // Rows: 0 Menu, 1 A, 2 A1, 3 A2, 4 B, 5 C (A1 collapsed).
  const Case cases[] = {
      {"insert before the root alone", {0}, true, true, "", false},
      {"insert before B", {4}, true, true, "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] Y(1)[Y1(2)] Z(1) B(1) C(1)]", true},
      {"the root passed over",
       {0, 5},
       true,
       true,
       "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] B(1) Y(1)[Y1(2)] Z(1) C(1)]",
       true},
      {"as children of A2", {3}, false, true, "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)[Y(3)[Y1(4)] Z(3)]] B(1) C(1)]", true},
      {"without children", {3}, false, false, "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)[Y(3) Z(3)]] B(1) C(1)]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again, because its expected text is built on the untouched menu.
    Start();
    const std::string before = Text(Tree().Records());
    // Y has a child and Z has none, so the include-children option shows in the result. Below A2,
    // which is at level 2, it gives Y(3)[Y1(4)] when checked and Y(3) when not.
    const auto y = Entry(Clip().Records(), "Y", 1);
    Entry(y->Childs(), "Y1", 2);
    Entry(Clip().Records(), "Z", 1);
    Clip().Populate();
    Form().CommandBars.Action(ID_CLIPBOARD_INCLUDE_CHILDREN)->Checked(c.includeChildren);
    SelectRows(Tree(), c.rows);
    mClipboard::PasteFromClipboard(c.insert);
    EXPECT_EQ(Text(Tree().Records()), c.changed ? c.tree : before);
    EXPECT_EQ(MB().gbChanges, c.changed);
    EXPECT_EQ(SaveEnabled(), c.changed);
    if (!c.changed) continue;
    // Two rows are selected even where three records were pasted: Y1 comes in as part of Y and is
    // not counted.
    EXPECT_EQ(Tree().SelectedRows().size(), 2u);
    EXPECT_EQ(Name(Tree().FocusedRow()), "Y") << "the first pasted entry";
    EXPECT_EQ(Name(Ed().Row(1)), "Y") << "the Editor shows it";
    EXPECT_EQ(Text(Clip().Records()), "Y(1)[Y1(2)] Z(1)") << "the Clipboard stays";
    for (const auto& row : Tree().SelectedRows()) EXPECT_EQ(row->Record()->Item(kColAddress)->Caption(), "");
  }
}

TEST_F(PanesTest, PasteAsChildExpandsTheTargetAndPasteInsertsBeforeInTheEditor) {
  Start();
  Entry(Clip().Records(), "Y", 1);
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  // Insert Before in the Editor on the rows of records 1 and 2 (A and B,
  // children 0 and 1 of the root): two copies before each.
  FocusTree("Menu");
  MB().glHasFocus = 1;
  // Rows 0 to 2 are the first heading, Menu and the second heading, which makes row 3 A and row 4
  // B.
  SelectRows(Ed(), {3, 4});
  mClipboard::PasteFromClipboard(true);
  const auto root = Tree().Records().Record(0);
  Names children;
  for (const auto& r : root->Childs().All()) children.push_back(r->Item(kColItem)->Caption());
  EXPECT_EQ(children, (Names{"Y", "Z", "A", "Y", "Z", "B", "C"}));
  EXPECT_EQ(MB().glHasFocus, 1);
  Names selected;
  for (const auto& row : Ed().SelectedRows()) selected.push_back(Name(row));
  EXPECT_EQ(selected, (Names{"Y", "Z", "Y", "Z"}));

  // Paste as Child on a child row of the Editor: the tree takes the focus.
  SelectRows(Ed(), {9});  // C
  mClipboard::PasteFromClipboard(false);
  EXPECT_EQ(MB().glHasFocus, 0);
  EXPECT_EQ(Name(Tree().FocusedRow()), "Y");
  EXPECT_TRUE(RowNamed(Tree(), "C")->Expanded());
  // The Editor has moved on from Menu to Y, because it follows the tree's focused row and that is
  // now the first pasted entry.
  EXPECT_EQ(Name(Ed().Row(1)), "Y");
}

TEST_F(PanesTest, CleanItemsEmptiesOneColumnAtEveryDepth) {
  Start();
  // The path is Menu, A, A1, A1x. CleanItems is handed the top records, so it reaches this one
  // only by going down through three levels of children.
  const auto a1x = Tree().Records().Record(0)->Childs().Record(0)->Childs().Record(0)->Childs().Record(0);
  a1x->Item(kColSelected)->Value(1);
  // A second column is filled as well, to show that the cleaning keeps to the column it was given.
  a1x->Item(kColExpanded)->Value(1);
  mClipboard::CleanItems(Tree().Records(), kColSelected, -1);
  EXPECT_EQ(a1x->Item(kColSelected)->Caption(), "");
  EXPECT_EQ(a1x->Item(kColExpanded)->Caption(), "1");
}

// --- Drag and drop ---------------------------------------------------------------------

// Rows go between the tree and the Clipboard both ways: a plain drag moves
// them with their children, Ctrl copies them with, Shift without their
// children; the grid dropped on takes the focus. The Editor has no drag.
TEST_F(PanesTest, RowsDragBetweenTheTreeAndTheClipboardButNeverOutOfTheEditor) {
  enum Grid { kTree, kClipboard, kEditor };
  // As the cases use it, shift is 0 for a plain drag, 1 for Shift and 2 for Ctrl.
  struct Case {
    const char* name;
    Grid from;
    std::int32_t row;  // tree rows: 0 Menu, 1 A, 2 A1, 3 A2, 4 B, 5 C; Clipboard: 0 Z (with Z1), 1 Y
    Grid onto;
    std::int32_t target;  // dropped on the lower half of this row; the row count: below the last row
    int shift;
    const char* tree;
    const char* clipboard;
    std::int32_t focus;  // glHasFocus afterwards
  };
  const char* const kTreeBefore = "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] B(1) C(1)]";
  const char* const kClipboardBefore = "Z(1)[Z1(2)] Y(1)";
  // A drop on the lower half of a row places the entry after it: Z dropped on tree row 4, which is
  // B, lands between B and C. The Clipboard counts two rows because Z is collapsed, so target 2
  // there means below the last row.
  const Case cases[] = {
      {"a tree row moves into the Clipboard", kTree, 4, kClipboard, 1, 0, "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] C(1)]",
       "Z(1)[Z1(2)] Y(1) B(1)", 2},
      {"Ctrl copies a tree row with its subtree", kTree, 1, kClipboard, 2, 2, kTreeBefore,
       "Z(1)[Z1(2)] Y(1) A(1)[A1(2)[A1x(3)] A2(2)]", 2},
      {"a Clipboard row moves into the tree", kClipboard, 0, kTree, 4, 0,
       "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] B(1) Z(1)[Z1(2)] C(1)]", "Y(1)", 0},
      {"Shift copies a Clipboard row without its children", kClipboard, 0, kTree, 5, 1,
       "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] B(1) C(1) Z(1)]", kClipboardBefore, 0},
      {"nothing is dragged out of the Editor", kEditor, 3, kTree, 5, 0, kTreeBefore, kClipboardBefore, 1},
  };
  // The drop service reaches the Menu Builder as a connection lets it.
  hooks::InstallFromBuilder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    const auto z = Entry(Clip().Records(), "Z", 1);
    Entry(z->Childs(), "Z1", 2);
    Entry(Clip().Records(), "Y", 1);
    Clip().Populate();
    // This also fills the Editor, so that its row 3 is A1 for the case that tries to drag from
    // there.
    FocusTree("A");
    // Cleared so that a true value after the drag comes from the drop and not from the setup.
    MB().gbChanges = false;
    // A drag from the Clipboard starts with 0 too, not 2; a 2 found afterwards therefore comes
    // from a drop on the Clipboard.
    MB().glHasFocus = c.from == kEditor ? 1 : 0;
    const auto grid = [&](Grid g) -> codejock::ReportControl& {
      return g == kTree ? Tree() : g == kClipboard ? Clip() : Ed();
    };
    SelectRows(grid(c.from), {c.row});
    const std::int32_t effect = grid(c.from).UserDragRowsOnto(grid(c.onto), c.target, false, c.shift);
    EXPECT_EQ(Text(Tree().Records()), c.tree);
    EXPECT_EQ(Text(Clip().Records()), c.clipboard);
    EXPECT_EQ(MB().glHasFocus, c.focus);
    // Unchanged grids alone would not tell a refused drag from a drop that had no result, so the
    // returned effect is checked too.
    if (c.from == kEditor) {
      EXPECT_EQ(effect, codejock::DROPEFFECT_NONE);
    }
    if (c.onto == kTree && c.from != kEditor) {
      EXPECT_TRUE(MB().gbChanges) << "a drop on the tree changes the menu";
      EXPECT_TRUE(SaveEnabled());
    }
    EXPECT_EQ(Form().CommandBars.Action(ID_CLIPBOARD_EMPTY)->Enabled(), Clip().Records().Count() > 0);
  }
}

}  // namespace
}  // namespace qy::test
