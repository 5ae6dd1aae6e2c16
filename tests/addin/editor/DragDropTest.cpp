// Drag and drop in the add-in's grids: the Category Editor's rows reordered
// by their Sort keys around a drop, with the sort order put aside and back;
// and the Menu Builder's entries moved and copied within and between its
// tree and its Clipboard pane by the keys held at the drop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "editor/mEventsDrop.h"
#include "platform/forms/Types.h"
#include "tests/addin/editor/ChecksFixture.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Names = std::vector<std::string>;

std::string SortText(const codejock::ReportRecordPtr& record) {
  return record->Item(mReport::kColSort)->Caption();
}

// --- Reordering the Category Editor's rows --------------------------------------------

class CategoryDragTest : public ChecksTest {
protected:
  // Five rows: Blue, Extra, Red, work mixed and Bonus unchecked.
  void Start() {
    StartEditor(GetParam());
    SelectAndRead({"br", "b", "work", "none"});
    ASSERT_EQ(Grid().RowCount(), 5);
  }
  Names Shown() {
    Names out;
    for (const auto& row : Grid().Rows()) out.push_back(row->Record()->Item(2)->Caption());
    return out;
  }
  std::vector<std::int32_t> SortKeys() {
    std::vector<std::int32_t> out;
    for (const auto& c : Grid().Columns().SortOrder().All()) out.push_back(c->ItemIndex());
    return out;
  }
  // The user drags the rows (display positions) onto the row at position.
  void Drag(std::initializer_list<std::int32_t> rows, std::int32_t onto, bool above) {
    Grid().ClearSelection();
    for (const std::int32_t i : rows) Grid().Row(i)->Selected(true);
    EXPECT_EQ(Grid().UserDragRowsOnto(Grid(), onto, above), codejock::DROPEFFECT_MOVE);
  }
};

TEST_P(CategoryDragTest, DroppedRowsGetKeysBetweenTheirNewNeighboursAndTheSortColumnComesBack) {
  struct Case {
    const char* name;
    std::int32_t onto;
    bool above;
    std::vector<std::size_t> order;  // positions of the rows before the drag
    const char* keys[2];
  };
  const Case cases[] = {
      {"below row 1", 0, false, {0, 3, 4, 1, 2}, {"1.001", "1.002"}},
      {"above row 1", 0, true, {3, 4, 0, 1, 2}, {"0.001", "0.002"}},
      {"above row 3", 2, true, {0, 1, 3, 4, 2}, {"2.001", "2.002"}},
      {"below the last row", 5, false, {0, 1, 2, 3, 4}, {"5.001", "5.002"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows built afresh: no keys, sorted by check box and name.
    Editor().LoadCategories(false);
    const Names before = Shown();
    const std::vector<std::int32_t> sortedBy = SortKeys();
    ASSERT_FALSE(sortedBy.empty());
    const std::int32_t checkBefore = Check(before[3]);
    Drag({3, 4}, c.onto, c.above);
    Names expected;
    for (const std::size_t i : c.order) expected.push_back(before[i]);
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(SortText(RowOf(before[3])->Record()), c.keys[0]);
    EXPECT_EQ(SortText(RowOf(before[4])->Record()), c.keys[1]);
    EXPECT_EQ(Check(before[3]), checkBefore) << "the check value moves with the row";
    // Only the remembered first sort column is back; the rows stay as dropped.
    EXPECT_EQ(SortKeys(), std::vector<std::int32_t>{sortedBy.front()});
    EXPECT_EQ(Editor().SortColumnItemIndex(), sortedBy.front());
    EXPECT_EQ(Grid().Records().Count(), 5);
    if (HasFailure()) return;
  }
}

TEST_P(CategoryDragTest, TheNextRepopulationSortsByTheCheckColumnAgain) {
  Start();
  ASSERT_EQ(Shown().back(), "Bonus");
  Drag({4}, 0, true);
  EXPECT_EQ(Shown().front(), "Bonus");
  Grid().Populate();
  EXPECT_EQ(Shown().back(), "Bonus") << "the unchecked row goes back below the mixed ones";
}

TEST_P(CategoryDragTest, WithoutASortOrderTheDroppedOrderStays) {
  Start();
  Grid().Columns().SortOrder().DeleteAll();
  const Names before = Shown();
  Drag({0}, 4, false);
  EXPECT_TRUE(SortKeys().empty());
  EXPECT_EQ(Editor().SortColumnItemIndex(), 9);
  EXPECT_EQ(Shown(), (Names{before[1], before[2], before[3], before[4], before[0]}));
}

TEST_P(CategoryDragTest, ADragClosesAnOpenColourPicker) {
  Start();
  const auto [x, y] = At("Red", 2);
  Grid().UserMouseUp(forms::vbLeftButton, 0, x, y);
  Advance(10);
  ASSERT_TRUE(frmColorPicker::Exists() && frmColorPicker::Instance().IsLoaded());
  Drag({0}, 2, false);
  EXPECT_FALSE(frmColorPicker::Instance().IsLoaded());
  EXPECT_EQ(Editor().picOverlay.Tag(), "");
}

TEST_P(CategoryDragTest, OnlyTheShownRowsAreNumberedWhileAFilterHidesRows) {
  Start();
  Grid().FilterText("r");  // Extra, Red, work
  Grid().Populate();
  ASSERT_EQ(Grid().RowCount(), 3);
  const codejock::ReportRecordPtr blue = [&] {
    for (const auto& r : Grid().Records().All())
      if (r->Item(2)->Caption() == "Blue") return r;
    return codejock::ReportRecordPtr();
  }();
  ASSERT_TRUE(blue);
  Drag({2}, 0, true);
  EXPECT_EQ(SortText(blue), "") << "a hidden row keeps its key";
  EXPECT_EQ(SortText(Grid().Row(1)->Record()), "1");
  EXPECT_EQ(SortText(Grid().Row(0)->Record()), "0.001");
}

INSTANTIATE_TEST_SUITE_P(Versions, CategoryDragTest, ::testing::Values(12, 15),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Outlook" + std::to_string(info.param);
                         });

// --- Menu records in the Menu Builder ---------------------------------------------------

class MenuDropTest : public OutlookAppTest {
protected:
  // The tree: Menu (the root) with A (children A1, A2, expanded), B and C;
  // the Clipboard holds the names given.
  void Start(std::int32_t version, const Names& clipboard = {}) {
    if (!app) StartOutlook(version);
    HubHoldsOutlook(app, version, AppFolder());
    // The drops reach the Menu Builder through the hooks a connection
    // would install.
    hooks::InstallFromBuilder();
    if (!frmReport::Instance().IsLoaded()) {
      frmReport::Instance().Load();
      // The tree stays empty: the opening tick that fills it is not waited for.
      MB().gbReportLoaded = true;
      // The Clipboard pane is shown beside the tree.
      frmReport::Instance().CommandBars_Execute(ID_VIEW_CLIPBOARD);
    }
    ASSERT_TRUE(MB().gbReportLoaded);
    // A fresh start of the entries: no changes, no drag.
    MB().gbChanges = false;
    frmReport::Instance().CommandBars.Action(ID_FILE_SAVE)->Enabled(false);
    frmReport::Instance().IdleText("");
    mEvents::ResetDropRecords();
    Tree().Records().DeleteAll();
    Clip().Records().DeleteAll();
    Tree().Move(0, 0, 300 * 15, 400 * 15);
    Clip().Move(0, 0, 300 * 15, 300 * 15);
    const auto root = Entry(Tree().Records(), "Menu", 0, "");
    root->Item(mReport::kColCaption)->Editable(false);
    root->Expanded(true);
    const auto a = Entry(root->Childs(), "A", 1, "n1");
    a->Expanded(true);
    Entry(a->Childs(), "A1", 2, "n2");
    Entry(a->Childs(), "A2", 2, "n3");
    Entry(root->Childs(), "B", 1, "n4");
    Entry(root->Childs(), "C", 1, "n5");
    for (const std::string& name : clipboard) Entry(Clip().Records(), name, 1, "c" + name);
    Tree().Populate();
    Clip().Populate();
  }
  void TearDown() override {
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    OutlookAppTest::TearDown();
  }
  static codejock::ReportRecordPtr Entry(codejock::ReportRecords& into, const std::string& name, std::int32_t level,
                                         const std::string& address) {
    const auto record = mReport::NewMenuRecord(into);
    record->Item(mReport::kColItem)->Value(name);
    record->Item(mReport::kColCaption)->Value(name);
    record->Item(mReport::kColType)->Value(3);
    record->Item(mReport::kColLevel)->Value(level);
    record->Item(mReport::kColAddress)->Value(address);
    return record;
  }
  codejock::ReportControl& Tree() { return frmReport::Instance().Report; }
  codejock::ReportControl& Clip() { return frmClipboard::Instance().Clipboard; }
  // The records as "name(level,address)[children]".
  static std::string Text(const codejock::ReportRecords& records) {
    std::string out;
    for (const auto& r : records.All()) {
      out += (out.empty() ? "" : " ") + r->Item(mReport::kColItem)->Caption() + "(" +
             r->Item(mReport::kColLevel)->Caption() + "," + r->Item(mReport::kColAddress)->Caption() + ")";
      if (r->Childs().Count() > 0) out += "[" + Text(r->Childs()) + "]";
    }
    return out;
  }
  // The user selects the named rows of the grid and drags them onto the row
  // at index.
  void Drag(codejock::ReportControl& from, const Names& rows, codejock::ReportControl& to, std::int32_t index,
            bool above, int shift = 0) {
    from.ClearSelection();
    for (const auto& row : from.Rows())
      for (const std::string& name : rows)
        if (row->Record()->Item(mReport::kColItem)->Caption() == name) row->Selected(true);
    from.UserDragRowsOnto(to, index, above, shift);
  }
  std::string Status() { return frmReport::Instance().StatusBar.PaneText(0); }
  Names Selected(codejock::ReportControl& grid) {
    Names out;
    for (const auto& row : grid.SelectedRows()) out.push_back(row->Record()->Item(mReport::kColItem)->Caption());
    return out;
  }
  bool SaveEnabled() { return frmReport::Instance().CommandBars.Action(ID_FILE_SAVE)->Enabled(); }
};

constexpr const char* kTree = "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3)] B(1,n4) C(1,n5)]";
constexpr const char* kHint = "\"Ctrl\" copies, \"Shift\" removes children, and \"Alt\" inserts as child";

TEST_F(MenuDropTest, TheKeysAndTheDropPointPlaceTheEntriesInTheTree) {
  // Rows: 0 Menu, 1 A, 2 A1, 3 A2, 4 B, 5 C. Each case: the dragged rows,
  // the target row, above, the keys; the tree after, the selected rows and
  // the entry and level counts of the idle text.
  struct Case {
    const char* name;
    Names dragged;
    std::int32_t onto;
    bool above;
    int shift;
    const char* tree;
    Names selected;
    const char* idle;
  };
  const int ctrl = forms::vbCtrlMask;
  const int shift = forms::vbShiftMask;
  const int alt = forms::vbAltMask;
  // clang-format off
  const Case cases[] = {
      {"a move keeps the address", {"B"}, 3, false, 0,
       "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3) B(2,n4)] C(1,n5)]", {"B"}, "ITEMS: 5     LEVELS: 2"},
      {"Ctrl copies with the children, without addresses", {"A"}, 5, false, ctrl,
       "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3)] B(1,n4) C(1,n5) A(1,)[A1(2,) A2(2,)]]", {"A"}, "ITEMS: 8     LEVELS: 2"},
      {"Shift copies without the children", {"A"}, 5, false, shift | ctrl,
       "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3)] B(1,n4) C(1,n5) A(1,)]", {"A"}, "ITEMS: 6     LEVELS: 2"},
      {"Alt inserts as the first child", {"C"}, 4, false, alt,
       "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3)] B(1,n4)[C(2,n5)]]", {"C"}, "ITEMS: 5     LEVELS: 2"},
      {"onto an expanded entry", {"C"}, 1, false, 0,
       "Menu(0,)[A(1,n1)[C(2,n5) A1(2,n2) A2(2,n3)] B(1,n4)]", {"C"}, "ITEMS: 5     LEVELS: 2"},
      {"above a row: after the row over it", {"C"}, 4, true, 0,
       "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3) C(2,n5)] B(1,n4)]", {"C"}, "ITEMS: 5     LEVELS: 2"},
      {"two entries keep their order", {"B", "C"}, 2, false, 0,
       "Menu(0,)[A(1,n1)[A1(2,n2) B(2,n4) C(2,n5) A2(2,n3)]]", {"B", "C"}, "ITEMS: 5     LEVELS: 2"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(15);
    Drag(Tree(), c.dragged, Tree(), c.onto, c.above, c.shift);
    EXPECT_EQ(Text(Tree().Records()), c.tree);
    EXPECT_EQ(Selected(Tree()), c.selected);
    ASSERT_TRUE(Tree().FocusedRow());
    EXPECT_EQ(Tree().FocusedRow()->Record()->Item(mReport::kColItem)->Caption(), c.selected.front());
    EXPECT_TRUE(MB().gbChanges);
    EXPECT_TRUE(SaveEnabled());
    EXPECT_TRUE(mEvents::DragRecords().empty());
    EXPECT_EQ(Status(), c.idle);
  }
}

TEST_F(MenuDropTest, DropsOntoTheDraggedEntriesOrAboveTheRootChangeNothing) {
  struct Case {
    const char* name;
    Names dragged;
    std::int32_t onto;
    bool above;
    const char* status;  // nullptr: the idle text
    int shift = 0;
  };
  // An entry never goes into its own subtree, with any keys: the drop onto
  // one of its rows changes nothing, as the drop onto the entry does.
  const Case cases[] = {
      {"onto a dragged entry", {"B"}, 4, false, nullptr},
      {"above the root", {"B"}, 0, true, nullptr},
      {"below the last row, which is dragged", {"C"}, 6, false, nullptr},
      {"above a row whose row above is dragged", {"B"}, 5, true, kHint},
      {"onto its own child", {"A"}, 2, false, nullptr},
      {"onto its own child with Ctrl", {"A"}, 3, false, nullptr, forms::vbCtrlMask},
      {"onto its own child with Shift and Alt", {"A"}, 2, false, nullptr, forms::vbShiftMask | forms::vbAltMask},
      {"above a row whose row above is its own child", {"A"}, 4, true, kHint},
      {"the root onto an entry", {"Menu"}, 4, false, nullptr},
      {"the root below the last row, which is in its subtree", {"Menu"}, 6, false, nullptr},
      {"the root below the last row with Ctrl", {"Menu"}, 6, false, nullptr, forms::vbCtrlMask},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(12);
    Drag(Tree(), c.dragged, Tree(), c.onto, c.above, c.shift);
    EXPECT_EQ(Text(Tree().Records()), kTree);
    EXPECT_EQ(Status(), c.status ? c.status : "5 Items, 2 Levels");
    EXPECT_FALSE(MB().gbChanges);
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(mEvents::DragRecords().size(), 1u) << "the drag list stays until the next drag";
  }
  frmReport::Instance().Unload();
  EXPECT_TRUE(mEvents::DragRecords().empty()) << "the window's unload forgets it";
}

TEST_F(MenuDropTest, EntriesMoveBetweenTheTreeAndTheClipboard) {
  // The root to the empty Clipboard: a category entry with copies of every
  // entry; the root stays without children.
  Start(15);
  Drag(Tree(), {"Menu"}, Clip(), 0, false);
  EXPECT_EQ(Text(Clip().Records()), "Menu(1,)[A(2,n1)[A1(3,n2) A2(3,n3)] B(2,n4) C(2,n5)]");
  const auto copy = Clip().Records().Record(0);
  EXPECT_EQ(copy->Item(mReport::kColCaption)->Caption(), "Menu");
  EXPECT_EQ(copy->Item(mReport::kColType)->Value(), codejock::ReportValue(std::int32_t{1}));
  EXPECT_EQ(Text(Tree().Records()), "Menu(0,)");
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_EQ(MB().glHasFocus, 2);
  EXPECT_EQ(Selected(Clip()), Names{"Menu"});

  // Tree entries dropped above the Clipboard's first row come first, in
  // order; the Clipboard's entries dropped onto the collapsed root arrive at
  // the end of its children, the last dragged first.
  Start(15, {"X", "Y"});
  Drag(Tree(), {"B", "C"}, Clip(), 0, true);
  EXPECT_EQ(Text(Clip().Records()), "B(1,n4) C(1,n5) X(1,cX) Y(1,cY)");
  EXPECT_EQ(Text(Tree().Records()), "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3)]]");
  Tree().Records().Record(0)->Expanded(false);
  Tree().Populate();
  MB().gbChanges = false;
  Drag(Clip(), {"X", "Y"}, Tree(), 0, false);
  EXPECT_EQ(Text(Tree().Records()), "Menu(0,)[A(1,n1)[A1(2,n2) A2(2,n3)] Y(1,cY) X(1,cX)]");
  EXPECT_EQ(Text(Clip().Records()), "B(1,n4) C(1,n5)");
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_EQ(MB().glHasFocus, 0);
}

TEST_F(MenuDropTest, EntriesDroppedOnAnEmptyClipboardKeepTheirOrder) {
  Start(12);
  Drag(Tree(), {"A2", "B", "C"}, Clip(), 0, false);
  EXPECT_EQ(Text(Clip().Records()), "A2(1,n3) B(1,n4) C(1,n5)");
  EXPECT_EQ(Text(Tree().Records()), "Menu(0,)[A(1,n1)[A1(2,n2)]]");
  EXPECT_EQ(Selected(Clip()), (Names{"A2", "B", "C"}));
}

TEST_F(MenuDropTest, TheDragStartMarksTheDraggedEntriesAndShowsTheHint) {
  Start(12, {"X"});
  Clip().Records().Record(0)->Item(mReport::kColSelected)->Value(std::string("DropRecord"));
  Tree().Records().Record(0)->Childs().Record(1)->Item(mReport::kColExpanded)->Value(std::string("old"));
  std::vector<codejock::ReportRecordPtr> dragged{Tree().Row(5)->Record(), Tree().Row(2)->Record()};
  mEvents::BeginDropEvent(Tree(), dragged);
  EXPECT_EQ(mEvents::DropSourceReportTag(), "Report");
  EXPECT_EQ(mEvents::DragRecords(), dragged);
  EXPECT_EQ(dragged[0]->Item(mReport::kColSelected)->Caption(), "SourceRecord");
  EXPECT_EQ(Tree().Records().Record(0)->Childs().Record(1)->Item(mReport::kColExpanded)->Caption(), "")
      << "the source grid's markers are cleared";
  EXPECT_EQ(Clip().Records().Record(0)->Item(mReport::kColSelected)->Caption(), "DropRecord")
      << "the other grid's only at a drop";
  EXPECT_EQ(Status(), kHint);
}

}  // namespace
}  // namespace qy::test
