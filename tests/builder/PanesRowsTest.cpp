// New rows in the Editor and Clipboard panes, the deletions of the Menu
// Builder's grids and the Editor's sort indexes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "tests/builder/PanesFixture.h"

namespace qy::test {
namespace {

using namespace mReport;

std::string Values(const codejock::ReportRecordPtr& r) {
  return "T" + r->Item(kColType)->Caption() + " L" + r->Item(kColLevel)->Caption() + " S" +
         r->Item(kColSort)->Caption();
}

TEST_F(PanesTest, ANewClipboardRowIsPlacedByTheFocusedRowAndOpensItsCaption) {
  Start();
  frmClipboard::Instance().ClipboardHasFocus();
  // Empty Clipboard: a top-level row.
  mClipboard::InsertNewClipboardRecord(1);
  ASSERT_EQ(Clip().Records().Count(), 1);
  EXPECT_EQ(Values(Clip().Records().Record(0)), "T1 L1 S1");
  EXPECT_EQ(EditedName(Clip()), ".Caption");
  EXPECT_FALSE(MB().gbChanges) << "Clipboard rows are no document change";
  Clip().EditItem(nullptr, nullptr);

  // A child of the focused row: first child, Level + 1, parent expanded.
  mClipboard::AddNewClipboardChild(2);
  const auto first = Clip().Records().Record(0);
  ASSERT_EQ(first->Childs().Count(), 1);
  EXPECT_EQ(Values(first->Childs().Record(0)), "T2 L2 S1");
  EXPECT_TRUE(Clip().Row(0)->Expanded());
  Clip().EditItem(nullptr, nullptr);

  // After the first row: the new row follows its children, the row stays expanded.
  Clip().SelectOnly(Clip().Row(0));
  Clip().FocusedRow(Clip().Row(0));
  mClipboard::InsertNewClipboardRecord(3);
  EXPECT_EQ(Clip().Records().Count(), 2);
  EXPECT_EQ(Values(Clip().Records().Record(1)), "T3 L1 S1");
  EXPECT_EQ(Clip().RowCount(), 3);
  EXPECT_EQ(EditedName(Clip()), ".Caption");
  EXPECT_EQ(Clip().EditedRow()->Index(), 2);
}

TEST_F(PanesTest, NewEditorRowsGoWhereTheFocusedRowSaysAndIntoTheTree) {
  struct Case {
    const char* name;
    std::int32_t focus;  // Editor row focused (entry A: 1 A, 3 A1, 4 A2; 2 the group)
    bool child;
    const char* a;      // A's subtree afterwards (the new entry has no name yet)
    const char* shown;  // the entry the Editor shows afterwards
  };
  const Case cases[] = {
      {"insert on the entry", 1, false, "A(1)[(2) A1(2)[A1x(3)] A2(2)]", "A"},
      {"insert on a child", 3, false, "A(1)[A1(2)[A1x(3)] (2) A2(2)]", "A"},
      {"insert on the group row", 2, false, "A(1)[A1(2)[A1x(3)] A2(2) (2)]", "A"},
      {"child on the entry", 1, true, "A(1)[(2) A1(2)[A1x(3)] A2(2)]", "A"},
      {"child on a child", 3, true, "A(1)[A1(2)[(3) A1x(3)] A2(2)]", "A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    FocusTree("A");
    MB().glHasFocus = 1;
    Ed().SelectOnly(Ed().Row(c.focus));
    Ed().FocusedRow(Ed().Row(c.focus));
    bool child = c.child;
    mEditor::AddNewEditorRecord(1, child);
    const auto a = Tree().Records().Record(0)->Childs().Record(0);
    std::string text = Text(a->Childs());
    EXPECT_EQ("A(1)[" + text + "]", c.a);
    EXPECT_EQ(Name(Ed().Row(1)), c.shown);
    EXPECT_EQ(EditedName(Ed()), ".Caption") << "the new row's caption is open";
    EXPECT_TRUE(MB().gbChanges);
    EXPECT_TRUE(SaveEnabled());
    EXPECT_FALSE(MB().gbSkipRowExpanded);
    Ed().EditItem(nullptr, nullptr);
  }
}

TEST_F(PanesTest, DeletingInTheTreeKeepsTheRootAndFocusesTheFollowingRow) {
  struct Case {
    const char* name;
    std::initializer_list<std::int32_t> rows;  // 0 Menu, 1 A, 2 A1, 3 A2, 4 B, 5 C
    const char* tree;
    const char* focus;
  };
  const Case cases[] = {
      {"the root alone", {0}, "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] B(1) C(1)]", "Menu"},
      {"a block", {2, 3}, "Menu(0)[A(1) B(1) C(1)]", "B"},
      {"the root with others", {0, 4}, "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)] C(1)]", "A"},
      {"a block at the end", {4, 5}, "Menu(0)[A(1)[A1(2)[A1x(3)] A2(2)]]", "A2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    SelectRows(Tree(), c.rows);
    mClipboard::DeleteSelection();
    EXPECT_EQ(Text(Tree().Records()), c.tree);
    EXPECT_EQ(Name(Tree().FocusedRow()), c.focus);
    EXPECT_EQ(MB().gbChanges, std::string(c.name) != "the root alone");
    EXPECT_EQ(Name(Ed().Row(1)), c.focus) << "the Editor follows";
  }
}

TEST_F(PanesTest, DeletingInTheEditorDeletesTheTreeEntries) {
  Start();
  FocusTree("A");
  MB().glHasFocus = 1;
  SelectRows(Ed(), {3});  // A1 with its child
  mClipboard::DeleteSelection();
  EXPECT_EQ(Text(Tree().Records()), "Menu(0)[A(1)[A2(2)] B(1) C(1)]");
  EXPECT_EQ(Name(Tree().FocusedRow()), "A") << "the tree keeps its focus";
  EXPECT_EQ(Ed().FocusedRow()->Index(), 3);

  // The selected entry itself: the row that took its place is shown.
  SelectRows(Ed(), {1});
  mClipboard::DeleteSelection();
  EXPECT_EQ(Text(Tree().Records()), "Menu(0)[B(1) C(1)]");
  EXPECT_EQ(Name(Tree().FocusedRow()), "B");
  EXPECT_EQ(Name(Ed().Row(1)), "B");
  EXPECT_EQ(Ed().FocusedRow()->Index(), 1);

  // With the Clipboard focused nothing happens.
  MB().glHasFocus = 2;
  SelectRows(Ed(), {1});
  mClipboard::DeleteSelection();
  EXPECT_EQ(Text(Tree().Records()), "Menu(0)[B(1) C(1)]");
}

TEST_F(PanesTest, DeleteReportSelectionAnswersWhetherItDeleted) {
  Start();
  EXPECT_FALSE(mClipboard::DeleteReportSelection(Clip()));
  Entry(Clip().Records(), "Z", 1);
  Entry(Clip().Records(), "Y", 1);
  Entry(Clip().Records(), "X", 1);
  Clip().Populate();
  SelectRows(Clip(), {1});
  EXPECT_TRUE(mClipboard::DeleteReportSelection(Clip()));
  EXPECT_EQ(Shown(Clip()), (Names{"Z", "X"}));
  EXPECT_EQ(Name(Clip().FocusedRow()), "X");
  SelectRows(Clip(), {1});
  EXPECT_TRUE(mClipboard::DeleteReportSelection(Clip()));
  EXPECT_EQ(Shown(Clip()), (Names{"Z"})) << "at row 0 the grid keeps the focus it chose";
  EXPECT_FALSE(MB().gbChanges);
}

TEST_F(PanesTest, SortIndexFreezesTheShownOrderOrResetsItAndMarksTheChange) {
  Start();
  FocusTree("Menu");
  // Shown B, A, C.
  const auto caption = Ed().Columns().Find(kColCaption);
  Ed().Records().Record(2)->Item(kColCaption)->Value(std::string("0B"));
  Ed().Columns().SortOrder().Add(caption);
  Ed().Populate();
  mEditor::SortIndex(false);
  const auto root = Tree().Records().Record(0);
  EXPECT_EQ(Text(root->Childs()), "0B(1) A(1)[A1(2)[A1x(3)] A2(2)] C(1)");
  Names sorts;
  for (const auto& r : root->Childs().All()) sorts.push_back(r->Item(kColSort)->Caption());
  EXPECT_EQ(sorts, (Names{"1", "2", "3"}));
  // New Sort values are a change to save, each command on its own.
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_TRUE(SaveEnabled());
  MB().gbChanges = false;
  Form().CommandBars.Action(ID_FILE_SAVE)->Enabled(false);
  mEditor::SortIndex(true);
  sorts.clear();
  for (const auto& r : root->Childs().All()) sorts.push_back(r->Item(kColSort)->Caption());
  EXPECT_EQ(sorts, (Names{"1", "1", "1"}));
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_TRUE(SaveEnabled());
}

}  // namespace
}  // namespace qy::test
