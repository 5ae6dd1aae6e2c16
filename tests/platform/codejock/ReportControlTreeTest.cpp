// The report grid as a tree: a row expanded or collapsed from code lays the
// rows out at once, keeps the row objects of the records still shown and
// raises RowExpanded; EditItem focuses the row it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using CodejockReportTreeTest = FormsTest;

class frmTree : public Form {
public:
  explicit frmTree(platform::Machine& m) : Form(m, "frmTree") {}
  codejock::ReportControl Grid{*this, "Grid"};

  codejock::ReportRecordPtr Add(codejock::ReportRecords& into, const std::string& name) {
    const codejock::ReportRecordPtr record = into.Add();
    record->AddItem(name);
    return record;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const auto& row : Grid.Rows()) names.push_back(row->Record()->Item(0)->Caption());
    return names;
  }
};

TEST_F(CodejockReportTreeTest, ExpandingARowShowsItsChildrenAtOnceAndRaisesRowExpanded) {
  auto frm = New<frmTree>(machine());
  auto& grid = frm->Grid;
  grid.Columns().Add(0, "Name", 100);
  const auto root = frm->Add(grid.Records(), "root");
  const auto a = frm->Add(root->Childs(), "a");
  frm->Add(a->Childs(), "a1");
  frm->Add(root->Childs(), "b");
  grid.Populate();
  std::vector<std::string> raised;
  grid.RowExpanded = [&](const codejock::ReportRowPtr& row) {
    raised.push_back(row->Record()->Item(0)->Caption() + (row->Expanded() ? "+" : "-"));
  };

  const codejock::ReportRowPtr rootRow = grid.Row(0);
  rootRow->Expanded(true);
  EXPECT_EQ(frm->Shown(), (std::vector<std::string>{"root", "a", "b"}));
  EXPECT_TRUE(root->Expanded());
  const codejock::ReportRowPtr bRow = grid.Row(2);
  grid.FocusedRow(bRow);
  grid.Row(1)->Expanded(true);
  EXPECT_EQ(frm->Shown(), (std::vector<std::string>{"root", "a", "a1", "b"}));
  EXPECT_EQ(bRow->Index(), 3) << "a row object keeps standing for its record";
  EXPECT_EQ(grid.Row(3), bRow);
  EXPECT_EQ(grid.FocusedRow(), bRow);
  // Setting the state it has already changes nothing.
  grid.Row(1)->Expanded(true);
  rootRow->Expanded(false);
  EXPECT_EQ(frm->Shown(), std::vector<std::string>{"root"});
  EXPECT_EQ(grid.FocusedRow(), nullptr) << "the focused record is no longer shown";
  EXPECT_EQ(raised, (std::vector<std::string>{"root+", "a+", "root-"}));
}

TEST_F(CodejockReportTreeTest, ExpandingARowLaysOutOnlyItsOwnChildrenAndLeavesTheOtherRowsAsTheyWere) {
  auto frm = New<frmTree>(machine());
  auto& grid = frm->Grid;
  grid.Columns().Add(0, "Name", 100);
  const auto root = frm->Add(grid.Records(), "root");
  const auto a = frm->Add(root->Childs(), "a");
  frm->Add(a->Childs(), "a2");
  frm->Add(a->Childs(), "a1");
  frm->Add(root->Childs(), "b");
  frm->Add(grid.Records(), "c");
  root->Expanded(true);
  grid.Populate();
  // A record added after the last Populate stays unshown until the next one;
  // a key set since orders only the rows laid out anew.
  frm->Add(grid.Records(), "d");
  grid.Columns().SortOrder().Add(grid.Columns().Column(0));
  const codejock::ReportRowPtr cRow = grid.Row(3);
  const codejock::ReportRowPtr rootRow = grid.Row(0);

  struct Step {
    bool expand;
    std::vector<std::string> shown;
    std::int32_t rootChildren;
    std::int32_t cIndex;
  };
  const Step steps[] = {
      {true, {"root", "a", "a1", "a2", "b", "c"}, 4, 5},
      {false, {"root", "a", "b", "c"}, 2, 3},
      {true, {"root", "a", "a1", "a2", "b", "c"}, 4, 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expand ? "expand a" : "collapse a");
    grid.Row(1)->Expanded(step.expand);
    EXPECT_EQ(frm->Shown(), step.shown);
    EXPECT_EQ(grid.Row(1)->ChildCount(), step.expand ? 2 : 0);
    EXPECT_EQ(rootRow->ChildCount(), step.rootChildren) << "the rows that hold it grow and shrink with it";
    EXPECT_EQ(cRow->Index(), step.cIndex);
    EXPECT_EQ(grid.Row(step.cIndex), cRow);
    for (std::int32_t i = 0; i < grid.RowCount(); ++i) EXPECT_EQ(grid.Row(i)->Index(), i);
  }
  grid.Populate();
  EXPECT_EQ(frm->Shown(), (std::vector<std::string>{"c", "d", "root", "a", "a1", "a2", "b"}));
}

// A row deep in the tree, after an expanded sibling: only the rows that hold
// it (every level up) grow and shrink with it, not the sibling before it nor
// the rows of that sibling's part.
TEST_F(CodejockReportTreeTest, ADeepRowChangesTheRowCountsOfItsAncestorsOnly) {
  auto frm = New<frmTree>(machine());
  auto& grid = frm->Grid;
  grid.Columns().Add(0, "Name", 100);
  const auto root = frm->Add(grid.Records(), "root");
  const auto a = frm->Add(root->Childs(), "a");
  frm->Add(a->Childs(), "a1");
  frm->Add(a->Childs(), "a2");
  const auto b = frm->Add(root->Childs(), "b");
  const auto b1 = frm->Add(b->Childs(), "b1");
  frm->Add(b1->Childs(), "b11");
  frm->Add(b1->Childs(), "b12");
  frm->Add(grid.Records(), "c");
  for (const auto& r : {root, a, b}) r->Expanded(true);
  grid.Populate();
  ASSERT_EQ(frm->Shown(), (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1", "c"}));

  const auto counts = [&] {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < grid.RowCount(); ++i) {
      EXPECT_EQ(grid.Row(i)->Index(), i);
      out.push_back(grid.Row(i)->ChildCount());
    }
    return out;
  };
  grid.Row(5)->Expanded(true);
  EXPECT_EQ(frm->Shown(), (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1", "b11", "b12", "c"}));
  EXPECT_EQ(counts(), (std::vector<std::int32_t>{7, 2, 0, 0, 3, 2, 0, 0, 0}));
  grid.Row(1)->Expanded(false);
  EXPECT_EQ(counts(), (std::vector<std::int32_t>{5, 0, 3, 2, 0, 0, 0}));
  grid.Row(3)->Expanded(false);
  EXPECT_EQ(frm->Shown(), (std::vector<std::string>{"root", "a", "b", "b1", "c"}));
  EXPECT_EQ(counts(), (std::vector<std::int32_t>{3, 0, 1, 0, 0}));
}

TEST_F(CodejockReportTreeTest, CollapsingARowDropsTheSelectionOfTheRowsItHides) {
  auto frm = New<frmTree>(machine());
  auto& grid = frm->Grid;
  grid.Columns().Add(0, "Name", 100);
  const auto root = frm->Add(grid.Records(), "root");
  const auto a = frm->Add(root->Childs(), "a");
  frm->Add(root->Childs(), "b");
  root->Expanded(true);
  grid.Populate();
  grid.SelectOnly(grid.Row(1));
  grid.Row(2)->Selected(true);
  grid.FocusedRow(grid.Row(2));

  grid.Row(0)->Expanded(false);
  EXPECT_TRUE(grid.SelectedRows().empty());
  EXPECT_EQ(grid.FocusedRow(), nullptr);
  grid.Row(0)->Expanded(true);
  EXPECT_TRUE(grid.SelectedRows().empty()) << "the hidden rows' selection does not come back";
  EXPECT_EQ(grid.FindRow(*a), grid.Row(1));
}

TEST_F(CodejockReportTreeTest, EditItemFocusesTheRowEvenWhereNoEditorOpens) {
  auto frm = New<frmTree>(machine());
  auto& grid = frm->Grid;
  const auto column = grid.Columns().Add(0, "Name", 100);
  column->Editable(false);
  frm->Add(grid.Records(), "a");
  frm->Add(grid.Records(), "b");
  grid.Populate();
  grid.SelectOnly(grid.Row(0));
  grid.FocusedRow(grid.Row(0));

  grid.EditItem(grid.Row(1), column);

  EXPECT_EQ(grid.FocusedRow(), grid.Row(1));
  ASSERT_EQ(grid.SelectedRows().size(), 1u);
  EXPECT_EQ(grid.SelectedRows()[0], grid.Row(1));
  EXPECT_EQ(grid.EditedItem(), nullptr);
  EXPECT_EQ(grid.FocusedColumn(), column);
}

}  // namespace
}  // namespace qy::forms::testing
