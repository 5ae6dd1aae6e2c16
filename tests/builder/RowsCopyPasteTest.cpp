// Rows of the Menu Builder as its commands move them: copy, cut and paste
// through the Clipboard pane, new rows at the focus of each grid, the sort
// of the whole tree through the Editor pane and of the Editor's children,
// with the change flag and the Save command after each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "menus/CBar.h"
#include "platform/forms/Types.h"
#include "tests/builder/PanesFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using namespace mReport;

constexpr std::int32_t kPasteCommands[] = {ID_CLIPBOARD_INSERT_BEFORE, ID_CLIPBOARD_PASTE_AS_CHILD,
                                           ID_CLIPBOARD_INCLUDE_CHILDREN, ID_CLIPBOARD_EMPTY};

class RowsTest : public PanesTest {
protected:
  // A press on a row of a grid, as the user makes it (Ctrl adds to the
  // selection).
  static void Click(codejock::ReportControl& grid, std::int32_t row, int shift = 0) {
    const std::int32_t y = codejock::ReportControl::kHeaderHeight + 2 + row * grid.RowHeight();
    grid.UserMouseDown(1, shift, 10, y);
    grid.UserMouseUp(1, shift, 10, y);
  }
  codejock::ReportRecordPtr Root() { return Tree().Records().Record(0); }
  // The Clipboard holding Y (with Y1, which has Y1a) and Z.
  void FillClipboard() {
    const auto y = Entry(Clip().Records(), "Y", 1);
    Entry(Entry(y->Childs(), "Y1", 2)->Childs(), "Y1a", 3);
    Entry(Clip().Records(), "Z", 1);
    Clip().Populate();
    frmClipboard::Instance().EnableClipboardButtons();
  }
  Names Selected(codejock::ReportControl& grid) {
    Names out;
    for (const auto& row : grid.SelectedRows()) out.push_back(Name(row));
    return out;
  }
  static std::string Column(const codejock::ReportRecords& records, std::int32_t column) {
    std::string out;
    for (const auto& r : records.All()) {
      out += (out.empty() ? "" : " ") + r->Item(kColItem)->Caption() + "=" + r->Item(column)->Caption();
      if (r->Childs().Count() > 0) out += "[" + Column(r->Childs(), column) + "]";
    }
    return out;
  }
  static std::int32_t Level(const codejock::ReportRecordPtr& r) { return mPanes::NumberOf(*r->Item(kColLevel)); }
  bool Enabled(std::int32_t id) { return Form().CommandBars.Action(id)->Enabled(); }
};

// --- Copy and cut ---------------------------------------------------------------------

TEST_F(RowsTest, RowsAreTakenInRowOrderSoAnEntryClickedBeforeItsAncestorIsCopiedOnceInsideIt) {
  Start();
  // Tree rows: 0 Menu, 1 A, 2 A1, 3 A2, 4 B, 5 C.
  Click(Tree(), 4);
  Click(Tree(), 2, forms::vbCtrlMask);
  Click(Tree(), 1, forms::vbCtrlMask);
  ASSERT_EQ(Selected(Tree()), (Names{"A", "A1", "B"}));
  mClipboard::CopyToClipboard(true);
  EXPECT_EQ(Text(Clip().Records()), "A(1)[A1(2)[A1x(3)] A2(2)] B(1)");

  // In the Editor: a child row clicked before the row of the entry itself.
  FocusTree("A");
  MB().glHasFocus = 1;
  Click(Ed(), 4);
  Click(Ed(), 1, forms::vbCtrlMask);
  MB().glHasFocus = 1;
  mClipboard::CopyToClipboard(true);
  EXPECT_EQ(Text(Clip().Records()), "A(1)[A1(2)[A1x(3)] A2(2)]");
}

TEST_F(RowsTest, ACopyFillsTheClipboardAndEnablesItsCommandsWithoutChangingTheMenu) {
  struct Case {
    const char* name;
    std::int32_t focus;  // glHasFocus
    std::initializer_list<std::int32_t> rows;
    bool children;
    const char* clipboard;
  };
  const Case cases[] = {
      {"tree, with children", 0, {1, 5}, true, "A(1)[A1(2)[A1x(3)] A2(2)] C(1)"},
      {"tree, without children", 0, {1, 5}, false, "A(1) C(1)"},
      {"Editor of A: the entry's row", 1, {1}, true, "A(1)[A1(2)[A1x(3)] A2(2)]"},
      {"Editor of A: both children", 1, {3, 4}, true, "A1(1)[A1x(2)] A2(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    frmClipboard::Instance().EnableClipboardButtons();
    for (const std::int32_t id : kPasteCommands) ASSERT_FALSE(Enabled(id)) << id << " with an empty Clipboard";
    if (c.focus == 1) FocusTree("A");
    MB().glHasFocus = c.focus;
    SelectRows(c.focus == 0 ? Tree() : Ed(), c.rows);
    const std::string tree = Text(Tree().Records());
    mClipboard::CopyToClipboard(c.children);
    EXPECT_EQ(Text(Clip().Records()), c.clipboard);
    for (const std::int32_t id : kPasteCommands) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(Text(Tree().Records()), tree);
    EXPECT_FALSE(MB().gbChanges);
    EXPECT_FALSE(SaveEnabled());
  }
}

TEST_F(RowsTest, CutCopiesTheRowsThenDeletesThemAndTheyPasteBackAsNewEntries) {
  Start();
  // Cut A1 and B in the tree, as the command does.
  SelectRows(Tree(), {2, 4});
  mClipboard::CopyToClipboard(true);
  mClipboard::DeleteSelection();
  EXPECT_EQ(Text(Clip().Records()), "A1(1)[A1x(2)] B(1)");
  EXPECT_EQ(Text(Tree().Records()), "Menu(0)[A(1)[A2(2)] C(1)]");
  EXPECT_EQ(Name(Tree().FocusedRow()), "A2") << "the row that took the first cut row's place";
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_TRUE(SaveEnabled());
  for (const std::int32_t id : kPasteCommands) EXPECT_TRUE(Enabled(id)) << id;

  // Pasted before C, with empty addresses: saved as new entries.
  MB().gbChanges = false;
  SelectRows(Tree(), {3});
  mClipboard::PasteFromClipboard(true);
  EXPECT_EQ(Text(Tree().Records()), "Menu(0)[A(1)[A2(2)] A1(1)[A1x(2)] B(1) C(1)]");
  EXPECT_EQ(Column(Root()->Childs(), kColAddress), "A=Node.1[A2=Node.1.2] A1=[A1x=] B= C=Node.3");
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_EQ(Selected(Tree()), (Names{"A1", "B"}));

  // Cut in the Editor: the tree entry goes, the Editor keeps its place.
  FocusTree("A1");
  MB().glHasFocus = 1;
  SelectRows(Ed(), {3});  // A1x
  mClipboard::CopyToClipboard(true);
  mClipboard::DeleteSelection();
  EXPECT_EQ(Text(Clip().Records()), "A1x(1)");
  EXPECT_EQ(Text(Tree().Records()), "Menu(0)[A(1)[A2(2)] A1(1) B(1) C(1)]");
  EXPECT_EQ(Name(Tree().FocusedRow()), "A1");
  EXPECT_EQ(Shown(Ed()), (Names{"[Selected Item]", "A1"}));
}

// --- Paste ------------------------------------------------------------------------------

TEST_F(RowsTest, PastedRowsTakeTheLevelsOfTheirNewPlaceAtEveryDepth) {
  struct Case {
    bool includeChildren;
    const char* a1x;  // A1x's subtree afterwards
  };
  for (const Case& c : {Case{true, "A1x(3)[Y(4)[Y1(5)[Y1a(6)]] Z(4)]"}, Case{false, "A1x(3)[Y(4) Z(4)]"}}) {
    SCOPED_TRACE(c.includeChildren);
    Start();
    FillClipboard();
    Form().CommandBars.Action(ID_CLIPBOARD_INCLUDE_CHILDREN)->Checked(c.includeChildren);
    Root()->Childs().Record(0)->Childs().Record(0)->Expanded(true);  // A1
    Tree().Populate();
    SelectRows(Tree(), {3});  // A1x, Level 3
    mClipboard::PasteFromClipboard(false);
    const auto a1 = Root()->Childs().Record(0)->Childs().Record(0);
    EXPECT_EQ(Text(a1->Childs()), c.a1x);
    EXPECT_TRUE(RowNamed(Tree(), "A1x")->Expanded()) << "the target shows its new children";
    EXPECT_EQ(Selected(Tree()), (Names{"Y", "Z"}));
    EXPECT_EQ(Name(Tree().FocusedRow()), "Y");
    EXPECT_EQ(Text(Clip().Records()), "Y(1)[Y1(2)[Y1a(3)]] Z(1)") << "a paste leaves the Clipboard as it was";
  }
}

TEST_F(RowsTest, InsertBeforeInTheEditorCorrectsThePositionsOfTheLaterRows) {
  Start();
  Entry(Root()->Childs(), "D", 1, "Node.4");
  Tree().Populate();
  FocusTree("Menu");
  FillClipboard();
  Form().CommandBars.Action(ID_CLIPBOARD_INCLUDE_CHILDREN)->Checked(false);
  MB().glHasFocus = 1;
  // Editor rows: 3 A, 4 B, 5 C, 6 D; records 2 (B) and 4 (D) selected.
  SelectRows(Ed(), {4, 6});
  mClipboard::PasteFromClipboard(true);
  EXPECT_EQ(Text(Root()->Childs()), "A(1)[A1(2)[A1x(3)] A2(2)] Y(1) Z(1) B(1) C(1) Y(1) Z(1) D(1)");
  EXPECT_EQ(MB().glHasFocus, 1);
  EXPECT_EQ(Selected(Ed()), (Names{"Y", "Z", "Y", "Z"}));
  EXPECT_EQ(Name(Ed().FocusedRow()), "Y");
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_TRUE(SaveEnabled());
}

TEST_F(RowsTest, PasteAsChildOnTheEditorsEntryKeepsTheFocusInTheEditor) {
  Start();
  FocusTree("B");
  FillClipboard();
  MB().glHasFocus = 1;
  SelectRows(Ed(), {1});
  mClipboard::PasteFromClipboard(false);
  EXPECT_EQ(Text(Root()->Childs().Record(1)->Childs()), "Y(2)[Y1(3)[Y1a(4)]] Z(2)");
  EXPECT_EQ(MB().glHasFocus, 1);
  EXPECT_EQ(Name(Tree().FocusedRow()), "B") << "the tree stays on the entry";
  EXPECT_TRUE(RowNamed(Tree(), "B")->Expanded());
  EXPECT_EQ(Shown(Ed()), (Names{"[Selected Item]", "B", "[Child Item(s)]", "Y", "Z"}));
  EXPECT_EQ(Selected(Ed()), (Names{"Y", "Z"}));
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_TRUE(SaveEnabled());
}

// --- New rows ---------------------------------------------------------------------------

TEST_F(RowsTest, NewRowsOfEveryTypeAtTheFocusOfEachGrid) {
  enum Where { kTree, kEditor, kClipboard };
  struct Case {
    const char* name;
    Where where;
    std::int32_t view;  // glView, for the tree
    bool child;
    const char* shown;   // the entry whose children hold the new row
    Names children;      // its children afterwards
    const char* edited;  // the grid where the Caption opens
    bool changed;
  };
  // The tree's focus: A; the Editor's: row 3 (A1); the Clipboard's: Z.
  const Case cases[] = {
      {"tree insert", kTree, 0, false, "Menu", {"A", "", "B", "C"}, "tree", true},
      {"tree child", kTree, 0, true, "A", {"", "A1", "A2"}, "tree", true},
      {"tree insert, Item Editor View", kTree, 1, false, "Menu", {"A", "", "B", "C"}, "Editor", true},
      {"tree child, Item Editor View", kTree, 1, true, "A", {"", "A1", "A2"}, "Editor", true},
      {"Editor insert", kEditor, 1, false, "A", {"A1", "", "A2"}, "Editor", true},
      {"Editor child", kEditor, 1, true, "A1", {"", "A1x"}, "Editor", true},
      {"Clipboard insert", kClipboard, 1, false, "", {"Y", "Z", ""}, "Clipboard", false},
      {"Clipboard child", kClipboard, 1, true, "Z", {""}, "Clipboard", false},
  };
  for (const Case& c : cases) {
    for (std::int32_t type = 1; type <= 6; ++type) {
      SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(type));
      Start();
      MB().glView = c.view;
      mReport::SetView();
      FocusTree("A");
      if (c.where == kEditor) {
        frmEditor::Instance().EditorHasFocus();
        SelectRows(Ed(), {3});
      } else if (c.where == kClipboard) {
        Entry(Clip().Records(), "Y", 1);
        Entry(Clip().Records(), "Z", 1);
        Clip().Populate();
        frmClipboard::Instance().ClipboardHasFocus();
        SelectRows(Clip(), {1});
      }
      bool child = c.child;
      if (c.where == kTree && child) mReport::AddNewReportChild(type);
      if (c.where == kTree && !child) mReport::InsertNewReportRecord(type);
      if (c.where == kEditor) mEditor::AddNewEditorRecord(type, child);
      if (c.where == kClipboard && child) mClipboard::AddNewClipboardChild(type);
      if (c.where == kClipboard && !child) mClipboard::InsertNewClipboardRecord(type);

      codejock::ReportRecordPtr parent;
      if (c.where == kClipboard) {
        if (*c.shown) parent = Clip().Records().Record(1);
      } else {
        parent = RowNamed(Tree(), c.shown)->Record();
      }
      const codejock::ReportRecords& siblings = parent ? parent->Childs() : Clip().Records();
      Names children;
      codejock::ReportRecordPtr fresh;
      for (const auto& r : siblings.All()) {
        children.push_back(r->Item(kColItem)->Caption());
        if (r->Item(kColItem)->Caption().empty()) fresh = r;
      }
      EXPECT_EQ(children, c.children);
      ASSERT_TRUE(fresh);
      EXPECT_EQ(fresh->Item(kColType)->Caption(), std::to_string(type));
      EXPECT_EQ(fresh->Item(kColSort)->Caption(), "1");
      EXPECT_EQ(Level(fresh), (parent ? Level(parent) : 0) + 1);
      codejock::ReportControl& edited = std::string(c.edited) == "tree"     ? Tree()
                                        : std::string(c.edited) == "Editor" ? Ed()
                                                                            : Clip();
      EXPECT_EQ(EditedName(edited), ".Caption") << c.edited;
      if (&edited == &Ed()) {
        EXPECT_EQ(MB().glHasFocus, 1);
      }
      EXPECT_EQ(MB().gbChanges, c.changed);
      EXPECT_EQ(SaveEnabled(), c.changed);
      EXPECT_FALSE(MB().gbSkipRowExpanded);
      edited.EditItem(nullptr, nullptr);
    }
  }
}

// --- Sorting ----------------------------------------------------------------------------

class RowsSortTest : public RowsTest {
protected:
  // Sort values: A 3, B 2, C 1; A1 2, A2 1; the Editor sorted by them
  // first and by Item second, as the sort commands set its keys.
  void StartSorted(bool ascending) {
    Start();
    const auto root = Root();
    const auto a = root->Childs().Record(0);
    for (const auto& [record, sort] : {std::pair{a, 3},
                                       {root->Childs().Record(1), 2},
                                       {root->Childs().Record(2), 1},
                                       {a->Childs().Record(0), 2},
                                       {a->Childs().Record(1), 1}})
      record->Item(kColSort)->Value(sort);
    codejock::ReportColumns& columns = Ed().Columns();
    columns.SortOrder().DeleteAll();
    for (const std::int32_t key : {kColSort, kColItem}) {
      columns.Find(key)->SortAscending(ascending);
      columns.SortOrder().Add(columns.Find(key));
    }
    FocusTree("Menu");
  }
};

TEST_F(RowsSortTest, SortAllPutsEveryLevelInTheEditorsOrderAndKeepsEachEntrysValues) {
  struct Case {
    bool ascending;
    const char* tree;
  };
  for (const Case& c :
       {Case{true, "C(1) B(1) A(1)[A2(2) A1(2)[A1x(3)]]"}, Case{false, "A(1)[A1(2)[A1x(3)] A2(2)] B(1) C(1)"}}) {
    SCOPED_TRACE(c.ascending);
    StartSorted(c.ascending);
    mReport::SortAll();
    EXPECT_EQ(Text(Root()->Childs()), c.tree);
    const std::string criteria = Column(Root()->Childs(), kColCriteria);
    for (const char* name : {"A", "A1", "A1x", "A2", "B", "C"})
      EXPECT_THAT(criteria, ::testing::HasSubstr(std::string(name) + "=" + name + "-c"))
          << "values stay with their entry";
    // The tree looks as before: A expanded, A1 collapsed, the root focused.
    const auto a = RowNamed(Tree(), "A");
    ASSERT_TRUE(a && a->Expanded()) << "A expanded";
    const auto a1 = RowNamed(Tree(), "A1");
    ASSERT_TRUE(a1);
    EXPECT_FALSE(a1->Expanded());
    EXPECT_EQ(Name(Tree().FocusedRow()), "Menu");
    EXPECT_EQ(Name(Ed().Row(1)), "Menu");
    EXPECT_TRUE(Tree().Visible());
    EXPECT_FALSE(Form().ReportMask.Visible());
    EXPECT_TRUE(Ed().Visible());
    EXPECT_FALSE(frmEditor::Instance().EditorMask.Visible());
    EXPECT_TRUE(Form().Enabled());
    EXPECT_FALSE(MB().gbReportSorting);
    // The progress showed under "Sorting" and is hidden again.
    codejock::StatusBar& bar = Form().CommandBars.GetStatusBar();
    ASSERT_TRUE(bar.FindPane(CBar::kCaptionPane));
    EXPECT_EQ(bar.FindPane(CBar::kCaptionPane)->Text, "Sorting");
    EXPECT_FALSE(bar.FindPane(CBar::kProgressPane)->Visible);
    EXPECT_EQ(bar.FindPane(CBar::kProgressPane)->Handle, static_cast<std::uintptr_t>(Form().picProgress.hWnd()));
    EXPECT_FALSE(MB().gbStatusProgressBar);
    EXPECT_EQ(Form().IdleText(), GetIdleText());
  }
}

// On Outlook 2010 the progress picture of Sort All is 12 pixels high,
// centred where it was; elsewhere it keeps its size.
TEST_F(RowsSortTest, SortAllFitsTheProgressPictureToTheLowerStatusBarOf2010) {
  for (const std::int32_t version : {14, 15}) {
    SCOPED_TRACE(version);
    StartSorted(true);
    G().glOutlookVersion = version;
    const double twips = Form().TwipsPerPixelY();
    Form().picProgress.Move(0, 10 * twips, 100 * twips, 20 * twips);
    mReport::SortAll();
    const double height = version == 14 ? 12 : 20;
    EXPECT_NEAR(Form().picProgress.Height(), height * twips, 1);
    EXPECT_NEAR(Form().picProgress.Top(), (10 + (20 - height) / 2) * twips, 1);
  }
}

TEST_F(RowsSortTest, EntriesBelowACollapsedRowAreSortedAndTheFocusedEntryIsFoundAgain) {
  StartSorted(true);
  Root()->Childs().Record(0)->Expanded(false);  // A
  Tree().Populate();
  FocusTree("C");  // row 3 before the sort
  mReport::SortAll();
  EXPECT_EQ(Text(Root()->Childs()), "C(1) B(1) A(1)[A2(2) A1(2)[A1x(3)]]");
  EXPECT_EQ(Shown(Tree()), (Names{"Menu", "C", "B", "A"})) << "A collapsed again";
  EXPECT_EQ(Name(Tree().FocusedRow()), "C");
  EXPECT_EQ(Name(Ed().Row(1)), "C");
}

TEST_F(RowsSortTest, SortingTheEditorUsesTheSortIndexFirstAndTheChosenColumnSecond) {
  struct Case {
    bool ascending;
    Names order;
  };
  for (const Case& c : {Case{true, {"C", "B", "A"}}, Case{false, {"A", "B", "C"}}}) {
    SCOPED_TRACE(c.ascending);
    Start();
    // Sort 1 for B and C, 2 for A; the second key, the Criteria, puts C before B.
    Root()->Childs().Record(0)->Item(kColSort)->Value(2);
    Root()->Childs().Record(1)->Item(kColCriteria)->Value(std::string("z"));
    FocusTree("Menu");
    MB().glHasFocus = 1;
    MB().glSortColumn = kColCriteria;
    mEditor::SortEditor(c.ascending);
    Names order;
    for (const auto& r : Root()->Childs().All()) order.push_back(r->Item(kColItem)->Caption());
    EXPECT_EQ(order, c.order);
    EXPECT_TRUE(MB().gbChanges);
    EXPECT_TRUE(SaveEnabled());
  }
}

TEST_F(RowsTest, TheSortIndexCommandsOnAnEntryWithoutChildrenChangeNothing) {
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    Start();
    FocusTree("B");
    MB().glHasFocus = 1;
    const std::string before = Text(Tree().Records());
    mEditor::SortIndex(clear);
    EXPECT_EQ(Text(Tree().Records()), before);
    EXPECT_EQ(Shown(Ed()), (Names{"[Selected Item]", "B"}));
    EXPECT_FALSE(MB().gbChanges);
    EXPECT_FALSE(SaveEnabled());
  }
}

}  // namespace
}  // namespace qy::test
