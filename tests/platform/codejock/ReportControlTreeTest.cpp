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
