// The report grid's group rows, expanding rows from code, the key preview,
// the right click on a row and the moves of the focused cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using CodejockReportGroupsTest = FormsTest;
using Names = std::vector<std::string>;

class frmGroups : public Form {
public:
  explicit frmGroups(platform::Machine& m) : Form(m, "frmGroups") {}
  codejock::ReportControl Grid{*this, "Grid"};

  // A record with its name and the caption of its group in item 1.
  codejock::ReportRecordPtr Add(const std::string& name, const std::string& group) {
    const codejock::ReportRecordPtr record = Grid.Records().Add();
    record->AddItem(name);
    record->AddItem(std::string("x"))->GroupCaption(group);
    return record;
  }
  Names Shown() const {
    Names out;
    for (const auto& row : Grid.Rows())
      out.push_back(row->GroupRow() ? "[" + row->GroupCaption() + "]" : row->Record()->Item(0)->Caption());
    return out;
  }
};

TEST_F(CodejockReportGroupsTest, GroupRowsStandBeforeTheirRecordsInTheGroupColumnsDirection) {
  auto frm = New<frmGroups>(machine());
  auto& grid = frm->Grid;
  grid.Columns().Add(0, "Name", 100);
  const auto group = grid.Columns().Add(1, "Group", 100);
  frm->Add("a", "Selected Item");
  frm->Add("b", "Child Item(s)");
  frm->Add("c", "Child Item(s)");
  grid.Populate();
  EXPECT_EQ(frm->Shown(), (Names{"a", "b", "c"})) << "no grouping column: no group rows";

  group->SortAscending(false);
  grid.Columns().GroupsOrder().Add(group);
  grid.Populate();
  EXPECT_EQ(frm->Shown(), (Names{"[Selected Item]", "a", "[Child Item(s)]", "b", "c"}));
  EXPECT_EQ(grid.Row(2)->ChildCount(), 2);
  EXPECT_TRUE(grid.Row(2)->Expanded());

  // A group collapsed from code raises RowExpanded with the new row.
  std::vector<std::string> raised;
  grid.RowExpanded = [&](const codejock::ReportRowPtr& row) {
    raised.push_back(row->GroupCaption() + (row->Expanded() ? "+" : "-"));
  };
  grid.Row(2)->Expanded(false);
  EXPECT_EQ(frm->Shown(), (Names{"[Selected Item]", "a", "[Child Item(s)]"}));
  EXPECT_EQ(raised, (Names{"Child Item(s)-"}));

  // A group row can be focused and selected; it has no record and no edit.
  grid.FocusedRow(grid.Row(0));
  grid.Row(0)->Selected(true);
  grid.Populate();
  EXPECT_TRUE(grid.FocusedRow()->GroupRow());
  EXPECT_EQ(grid.SelectedRows().size(), 1u);
  grid.AllowEdit(true);
  grid.EditItem(grid.Row(0), grid.Columns().Column(0));
  EXPECT_FALSE(grid.EditedItem());
}

TEST_F(CodejockReportGroupsTest, PreviewKeyDownSeesKeysFirstAndASwallowedKeyGoesNoFurther) {
  auto frm = New<frmGroups>(machine());
  auto& grid = frm->Grid;
  grid.Columns().Add(0, "Name", 100);
  frm->Add("a", "");
  frm->Add("b", "");
  grid.Populate();
  grid.FocusedRow(grid.Row(0));
  std::vector<int> previewed;
  bool swallow = true;
  grid.PreviewKeyDown = [&](int& key, int, bool&) {
    previewed.push_back(key);
    if (swallow) key = 0;
  };
  int selections = 0;
  grid.SelectionChanged = [&] { ++selections; };
  grid.UserKey(platform::VK_DOWN, 0);
  EXPECT_EQ(grid.FocusedRow()->Index(), 0);
  swallow = false;
  grid.UserKey(platform::VK_DOWN, 0);
  EXPECT_EQ(grid.FocusedRow()->Index(), 1);
  EXPECT_EQ(previewed, (std::vector<int>{platform::VK_DOWN, platform::VK_DOWN}));
  EXPECT_EQ(selections, 1);
}

TEST_F(CodejockReportGroupsTest, TheFocusedCellMovesInReadingOrderAndARightClickNamesTheRow) {
  auto frm = New<frmGroups>(machine());
  auto& grid = frm->Grid;
  grid.Columns().Add(0, "Name", 100);
  grid.Columns().Add(1, "Other", 100);
  frm->Add("a", "");
  frm->Add("b", "");
  grid.Populate();
  grid.FocusedRow(grid.Row(0));
  grid.FocusedColumn(grid.Columns().Column(1));
  grid.MoveFocusCell(true);
  EXPECT_EQ(grid.FocusedRow()->Index(), 1);
  EXPECT_EQ(grid.FocusedColumn()->ItemIndex(), 0);
  grid.MoveFocusCell(false);
  EXPECT_EQ(grid.FocusedRow()->Index(), 0);
  EXPECT_EQ(grid.FocusedColumn()->ItemIndex(), 1);
  grid.MoveFocusRowExtend(true);
  EXPECT_EQ(grid.SelectedRows().size(), 2u) << "the move selected row 0, the extension adds row 1";
  EXPECT_EQ(grid.FocusedRow()->Index(), 1);

  grid.Move(0, 0, 300 * 15, 200 * 15);
  grid.TopRowIndex(0);
  std::string clicked;
  grid.RowRClick = [&](const codejock::ReportRowPtr& row, const codejock::ReportRecordItemPtr&) {
    clicked = row->Record()->Item(0)->Caption();
  };
  grid.UserMouseUp(1, 0, 10, codejock::ReportControl::kHeaderHeight + 2);
  EXPECT_EQ(clicked, "") << "a left release is no right click";
  const std::int32_t y = codejock::ReportControl::kHeaderHeight + grid.RowHeight() + 2;
  grid.UserMouseUp(2, 0, 10, y);
  EXPECT_EQ(clicked, "b");

  int moved = 0;
  grid.ColumnOrderChanged = [&] { ++moved; };
  grid.UserMoveColumn(0, 1);
  EXPECT_EQ(grid.Columns().Column(1)->ItemIndex(), 0);
  EXPECT_EQ(moved, 1);
}

}  // namespace
}  // namespace qy::forms::testing
