// The Menu Builder's Editor pane: what it shows of the tree's focused entry,
// and how its child rows, values and order are written back into the tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "core/mSettings.h"
#include "tests/builder/PanesFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace mReport;

// Follows an entry from the tree into the Editor pane and back. Focusing a tree row fills the
// Editor with the entry's own row and a row for each direct child, under two headings;
// SyncReportOrder then writes the child rows' values and order into the tree's records. Both sides
// are tied by link numbers kept in the records' tags, so the Editor must have been loaded from the
// entry before a write-back. Later tests cover the pane's layout and the tree events that reload
// the Editor or check a typed value.
TEST_F(PanesTest, TheEditorShowsTheFocusedEntryAndItsDirectChildrenInTwoGroups) {
  struct Case {
    const char* focus;
    Names rows;
  };
  const Case cases[] = {
      {"A", {"[Selected Item]", "A", "[Child Item(s)]", "A1", "A2"}},
      {"B", {"[Selected Item]", "B"}},
      {"Menu", {"[Selected Item]", "Menu", "[Child Item(s)]", "A", "B", "C"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    FocusTree(c.focus);
    EXPECT_EQ(Shown(Ed()), c.rows) << "grandchildren never show";
    // EditorRecord gives the tree's own record, not the row made for the Editor.
    EXPECT_EQ(mEditor::EditorRecord(), RowNamed(Tree(), c.focus)->Record());
    EXPECT_EQ(Ed().FocusedRow()->Index(), 1) << "the entry's row, not the heading, has the focus";
  }
}

TEST_F(PanesTest, EditorRowsCarryTheLinkNumbersAndTheRootShowsTheAppTitleReadOnly) {
  Start();
  FocusTree("A");
  const auto a = RowNamed(Tree(), "A")->Record();
  ASSERT_EQ(Ed().RowCount(), 5);
  // Rows 0 to 2 are the first heading, A and the second heading, so child k is in Editor row 2 + k
  // and at index k - 1 in the tree: A2 is row 4 and record 1.
  for (std::int32_t k = 1; k <= 2; ++k) {
    const auto row = Ed().Row(2 + k)->Record();
    EXPECT_EQ(row->Tag(), std::to_string(k));
    // An Editor row holds its link number twice, in the tag and in the address column, while the
    // tree's record takes it in the tag alone.
    EXPECT_EQ(row->Item(kColAddress)->Caption(), std::to_string(k));
    EXPECT_EQ(a->Childs().Record(k - 1)->Tag(), std::to_string(k));
    EXPECT_EQ(a->Childs().Record(k - 1)->Item(kColAddress)->Caption(), "Node.1." + std::to_string(k))
        << "the tree's addresses stay";
  }
  EXPECT_EQ(Ed().Row(1)->Record()->Item(kColAddress)->Caption(), "");
  EXPECT_EQ(Ed().Row(1)->Record()->ItemCount(), 8);

  FocusTree("Menu");
  const auto root = Ed().Row(1)->Record();
  // The root's row has one item fewer than the eight of A's row, so code that walks the items
  // cannot assume the same count for both.
  EXPECT_EQ(root->ItemCount(), 7);
  EXPECT_EQ(root->Item(kColCaption)->Caption(), "Quillory");
  EXPECT_EQ(root->Item(kColCriteria)->Caption(), "");
  EXPECT_EQ(root->Item(kColLevel)->Caption(), "0");
  for (std::int32_t i = kColCaption; i <= kColSort; ++i) EXPECT_FALSE(root->Item(i)->Editable()) << i;
}

TEST_F(PanesTest, TheEditorColumnsStartAsDesignedAndTheWorkingColumnsNeverShow) {
  Start();
  auto& columns = Ed().Columns();
  EXPECT_EQ(columns.Find(kColItem)->Caption(), "Menu Item");
  Names shown;
  for (const auto& c : columns.All())
    if (c->Visible()) shown.push_back(c->Caption());
  EXPECT_THAT(shown, ElementsAre("Caption", "Criteria", "Type"));
  EXPECT_FALSE(columns.Find(kColLevel)->Editable());
  EXPECT_FALSE(columns.Find(kColAddress)->Sortable());
  // The Field Chooser offers what the user may show, never the working columns.
  for (const std::int32_t i : {kColItem, kColAddress, kColSelected})
    EXPECT_FALSE(columns.Find(i)->ShowInFieldChooser()) << "column " << i << " must stay out of the Field Chooser";
  for (const std::int32_t i : {kColCaption, kColCriteria, kColType, kColLevel, kColSort})
    EXPECT_TRUE(columns.Find(i)->ShowInFieldChooser()) << "column " << i << " is the user's to show";

  // A saved layout that shows Sort and Address: Sort comes back, Address not.
  columns.Find(kColSort)->Visible(true);
  columns.Find(kColAddress)->Visible(true);
  // Unload and Load take the column layout through a save and a restore: what the user may show
  // survives, and the working columns are hidden again.
  frmEditor::Instance().Unload();
  frmEditor::Instance().Load();
  EXPECT_TRUE(Ed().Columns().Find(kColSort)->Visible());
  EXPECT_FALSE(Ed().Columns().Find(kColAddress)->Visible());
  EXPECT_FALSE(Ed().Columns().Find(kColItem)->Visible());
}

TEST_F(PanesTest, SortingTheEditorReordersTheTreeChildrenWithTheirSubtrees) {
  Start();
  FocusTree("A");
  const auto caption = Ed().Columns().Find(kColCaption);
  // Sorted downwards by caption, A2 comes before A1, the reverse of the tree. Populate has to
  // arrange the rows before SyncReportOrder is called, as the write-back takes over the order they
  // show.
  caption->SortAscending(false);
  Ed().Columns().SortOrder().Add(caption);
  Ed().Populate();
  mEditor::SyncReportOrder();
  const auto a = RowNamed(Tree(), "A")->Record();
  EXPECT_EQ(Text(a->Childs()), "A2(2) A1(2)[A1x(3)]");
  EXPECT_EQ(a->Childs().Record(1)->Item(kColAddress)->Caption(), "Node.1.1") << "values travel with the copy";
  EXPECT_FALSE(MB().gbSkipRowExpanded);
  EXPECT_TRUE(RowNamed(Tree(), "A")->Expanded());

  // The copies keep their link numbers: a second write-back finds them.
  Ed().Row(3)->Record()->Item(kColCaption)->Value(std::string("&Work"));
  mEditor::SyncReportOrder();
  EXPECT_EQ(a->Childs().Record(0)->Item(kColCaption)->Caption(), "&Work");
  EXPECT_EQ(a->Childs().Record(0)->Item(kColItem)->Caption(), "Work");
  EXPECT_EQ(a->Childs().Count(), 2);
}

TEST_F(PanesTest, ChildrenWithTheSameCaptionAreMatchedByTheirLinkNumbers) {
  Start();
  FocusTree("A");
  const auto a = RowNamed(Tree(), "A")->Record();
  // A2 now has the caption A1 too, so captions no longer tell the children apart. Editor row 4 has
  // link number 2 and must be written to record 1.
  a->Childs().Record(1)->Item(kColCaption)->Value(std::string("A1"));
  mEditor::LoadEditor();
  Ed().Row(4)->Record()->Item(kColCriteria)->Value(std::string("second"));
  mEditor::SyncReportOrder();
  EXPECT_EQ(a->Childs().Record(0)->Item(kColCriteria)->Caption(), "A1-c");
  EXPECT_EQ(a->Childs().Record(1)->Item(kColCriteria)->Caption(), "second");
  EXPECT_EQ(Text(a->Childs()), "A1(2)[A1x(3)] A1(2)") << "Menu Item follows the caption";
}

TEST_F(PanesTest, AWriteBackWithoutChildrenOnlyRepopulatesAndNoFocusedRowWritesNothing) {
  Start();
  FocusTree("B");
  const std::string before = Text(Tree().Records());
  mEditor::SyncReportOrder();
  EXPECT_EQ(Text(Tree().Records()), before);

  // With no focused row the Editor is emptied, yet EditorRecord still answers with B. A kept
  // record is thus no sign that there are rows to write back.
  Tree().FocusedRow(nullptr);
  mEditor::LoadEditor();
  EXPECT_EQ(Ed().RowCount(), 0);
  EXPECT_EQ(mEditor::EditorRecord(), RowNamed(Tree(), "B")->Record()) << "the last shown entry is kept";
  mEditor::SyncReportOrder();
  EXPECT_EQ(Text(Tree().Records()), before);
}

TEST_F(PanesTest, TheEditorPaneLeavesItsScrollBarAStripAtTheRightEdge) {
  Start();
  frmEditor& pane = frmEditor::Instance();
  pane.Move(0, 0, 6000, 4500);
  pane.Resize();
  const double width = pane.ScaleWidth();
  EXPECT_EQ(pane.ScrollBarVert.Width(), 255) << "17 pixels at 15 twips a pixel";
  // Bar and grid share the scale width: the grid gets what the bar's 255 twips leave over.
  EXPECT_EQ(pane.ScrollBarVert.Left(), width - 255);
  EXPECT_EQ(Ed().Width(), width - 255);
  // The grid is 15 twips, one pixel, higher than the pane's inside.
  EXPECT_EQ(Ed().Height(), pane.ScaleHeight() + 15);
  EXPECT_TRUE(pane.ScrollBarVert.Visible()) << "before Outlook 2013 the bar always shows";
}

TEST_F(PanesTest, TheEditorGroupsCannotBeCollapsed) {
  Start();
  FocusTree("A");
  // Row 2 is the heading of the child group. Had it collapsed, A1 and A2 would be gone and three
  // rows left instead of five.
  Ed().Row(2)->Expanded(false);
  EXPECT_EQ(Ed().RowCount(), 5);
  EXPECT_TRUE(Ed().Row(2)->Expanded());
}

// --- The tree's selection and value events ---------------------------------------------

TEST_F(PanesTest, OneSelectedTreeRowReloadsTheEditorAndTheFocusGoesBack) {
  Start();
  FocusTree("A");
  // Two rows selected: the Editor keeps what it shows.
  RowNamed(Tree(), "B")->Selected(true);
  Tree().FocusedRow(RowNamed(Tree(), "B"));
  Form().Report_SelectionChanged();
  EXPECT_EQ(Name(Ed().Row(1)), "A");
  // While a scroll bar is measured nothing reloads.
  Tree().SelectOnly(RowNamed(Tree(), "B"));
  // B is the single selected row by now, so it is this flag alone that keeps the Editor on A.
  G().gbUpdatingScrollbar = true;
  Form().Report_SelectionChanged();
  G().gbUpdatingScrollbar = false;
  EXPECT_EQ(Name(Ed().Row(1)), "A");
  // The Editor had the focus: it has it again after the reload.
  MB().glHasFocus = 1;
  Form().Report_SelectionChanged();
  EXPECT_EQ(Name(Ed().Row(1)), "B");
  EXPECT_EQ(machine->windows().GetFocus(), Ed().hWnd());
}

TEST_F(PanesTest, ValuesTypedInTheTreePassTheSharedCheck) {
  Start();
  const auto b = RowNamed(Tree(), "B");
  const auto column = Tree().Columns().Find(kColCriteria);
  codejock::ReportValue value = std::string("Work;Home");
  bool cancel = false;
  // The check rewrites the value in place: the semicolon in Work;Home becomes a comma and a space,
  // and cancel stays false.
  Form().Report_ValueChanging(b, column, b->Record()->Item(kColCriteria), value, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(std::get<std::string>(value), "Work, Home");
  codejock::ReportValue level = 4;
  // A typed level is refused. Since cancel was still false after the call before, the true value
  // comes from this one.
  Form().Report_ValueChanging(b, Tree().Columns().Find(kColLevel), b->Record()->Item(kColLevel), level, cancel);
  EXPECT_TRUE(cancel);
}

}  // namespace
}  // namespace qy::test
