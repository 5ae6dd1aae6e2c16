// The Editor and Clipboard panes under the user's hands: in-place edits and
// their write-back, the deferred edit, the keys and the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "platform/win/Windows.h"
#include "tests/builder/PanesFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using namespace mReport;

bool HasCopyKey(frmReport& form) {
  for (const auto& b : form.CommandBars.KeyBindings())
    if (b.Flags == mPanes::kBindCtrl && b.Key == 'C' && b.Command == mPanes::ID_EDIT_COPY) return true;
  return false;
}

void Type(codejock::ReportControl& grid, const std::string& text) {
  grid.EditSelect(0, grid.EditText().size());
  for (const char ch : text) grid.UserChar(std::string(1, ch));
  grid.UserKey(platform::VK_RETURN, 0);
}

TEST_F(PanesTest, AnEditorEditReachesTheTreeAndGivesTheCopyKeysBack) {
  Start();
  Form().CommandBars.KeyBindings().push_back({mPanes::kBindCtrl, 'C', mPanes::ID_EDIT_COPY});
  FocusTree("A");
  // A child's caption: written back, the edit opens again on the same cell.
  mPanes::OpenCellEdit(Ed(), Ed().Row(3), Ed().Columns().Find(kColCaption));
  EXPECT_FALSE(HasCopyKey(Form())) << "Ctrl+C belongs to the edit box";
  Type(Ed(), "&Work");
  const auto a = RowNamed(Tree(), "A")->Record();
  EXPECT_EQ(a->Childs().Record(0)->Item(kColCaption)->Caption(), "&Work");
  EXPECT_EQ(a->Childs().Record(0)->Item(kColItem)->Caption(), "Work");
  EXPECT_EQ(Text(a->Childs()), "Work(2)[A1x(3)] A2(2)");
  EXPECT_TRUE(G().gbChanges);
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(EditedName(Ed()), "Work.Caption");
  EXPECT_TRUE(HasCopyKey(Form()));
  Ed().UserKey(platform::VK_ESCAPE, 0);

  // The entry's own criteria go straight into the tree entry.
  mPanes::OpenCellEdit(Ed(), Ed().Row(1), Ed().Columns().Find(kColCriteria));
  Type(Ed(), "Blue");
  EXPECT_EQ(a->Item(kColCriteria)->Caption(), "Blue");
  EXPECT_FALSE(Ed().EditedItem()) << "no edit reopens for the entry";
}

TEST_F(PanesTest, ATypeChangeWithoutAFilterOnEitherSideKeepsTheCriteria) {
  Start();
  FocusTree("A");
  const auto row = Ed().Row(3);
  G().glOldMenuTypeIndex = 1;
  row->Record()->Item(kColType)->Value(2);
  frmEditor::Instance().Editor_ValueChanged(row, Ed().Columns().Find(kColType), row->Record()->Item(kColType));
  const auto a1 = RowNamed(Tree(), "A")->Record()->Childs().Record(0);
  EXPECT_EQ(a1->Item(kColType)->Caption(), "2");
  EXPECT_EQ(a1->Item(kColCriteria)->Caption(), "A1-c");
}

TEST_F(PanesTest, ADeferredEditRefusesOtherEditsUntilItOpens) {
  Start();
  FocusTree("A");
  frmEditor& pane = frmEditor::Instance();
  pane.EditEditorItem(4, kColCriteria, 1);
  Ed().SelectOnly(Ed().Row(3));
  Ed().FocusedRow(Ed().Row(3));
  Ed().FocusedColumn(Ed().Columns().Find(kColCaption));
  Ed().UserKey(platform::VK_F2, 0);
  EXPECT_FALSE(Ed().EditedItem()) << "refused while the timer is armed";
  machine->windows().Advance(20);
  EXPECT_EQ(EditedName(Ed()), "A2.Criteria");
  EXPECT_EQ(pane.mlEditRow, -1);
  EXPECT_FALSE(pane.EditTimer.Enabled());
  // A tick with no cell opens nothing.
  Ed().EditItem(nullptr, nullptr);
  pane.EditEditorItem(-1, kColCaption, 1);
  machine->windows().Advance(20);
  EXPECT_FALSE(Ed().EditedItem());
}

TEST_F(PanesTest, TheEditorArrowsAndTabCarryTheEditingCursor) {
  struct Case {
    const char* name;
    const char* focus;  // the tree entry shown
    std::int32_t row;
    bool editing;  // an edit is open in the focused cell first
    int key;
    int shift;
    const char* edited;  // the edit open afterwards ("" none)
  };
  using namespace platform;
  const Case cases[] = {
      {"Down from the entry skips the group", "A", 1, false, VK_DOWN, 0, "A1.Caption"},
      {"Up from the first child", "A", 3, true, VK_UP, 0, "A.Caption"},
      {"Down on the last row is swallowed", "A", 4, true, VK_DOWN, 0, "A2.Caption"},
      {"Up on the entry is swallowed", "A", 1, false, VK_UP, 0, ""},
      {"Ctrl+Down does nothing", "A", 3, false, VK_DOWN, 2, ""},
      {"Tab opens the first edit column", "A", 3, false, VK_TAB, 0, "A1.Caption"},
      {"Down from a read-only entry", "Menu", 1, false, VK_DOWN, 0, "A.Caption"},
      {"Up from the first child of a read-only entry", "Menu", 3, true, VK_UP, 0, "A.Caption"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusTree(c.focus);
    Ed().EditItem(nullptr, nullptr);
    Ed().SelectOnly(Ed().Row(c.row));
    Ed().FocusedRow(Ed().Row(c.row));
    Ed().FocusedColumn(Ed().Columns().Find(kColCaption));
    if (c.editing) mPanes::OpenCellEdit(Ed(), Ed().Row(c.row), Ed().Columns().Find(kColCaption));
    Ed().UserKey(c.key, c.shift);
    EXPECT_EQ(EditedName(Ed()), c.edited);
  }
}

TEST_F(PanesTest, DeleteInTheEditorDeletesTheRowsAndEditsTheRowThatTookTheirPlace) {
  Start();
  FocusTree("A");
  G().glHasFocus = 1;
  // An open edit keeps the key.
  mPanes::OpenCellEdit(Ed(), Ed().Row(3), Ed().Columns().Find(kColCaption));
  Ed().UserKey(platform::VK_DELETE, 0);
  EXPECT_EQ(Text(RowNamed(Tree(), "A")->Record()->Childs()), "A1(2)[A1x(3)] A2(2)");
  Ed().UserKey(platform::VK_ESCAPE, 0);
  // Without an edit the selected child goes and the next one is edited.
  Ed().SelectOnly(Ed().Row(3));
  Ed().FocusedRow(Ed().Row(3));
  Ed().UserKey(platform::VK_DELETE, 0);
  EXPECT_EQ(Text(RowNamed(Tree(), "A")->Record()->Childs()), "A2(2)");
  EXPECT_EQ(EditedName(Ed()), "A2.Caption");
  EXPECT_TRUE(G().gbChanges);
}

TEST_F(PanesTest, TabGoesOnInTheNextRowAfterTheLastColumn) {
  Start();
  FocusTree("A");
  mPanes::OpenCellEdit(Ed(), Ed().Row(3), Ed().Columns().Find(kColType));
  Ed().FocusedColumn(Ed().Columns().Find(kColType));
  ASSERT_EQ(EditedName(Ed()), "A1.Type");
  Ed().UserKey(platform::VK_TAB, 0);
  EXPECT_EQ(EditedName(Ed()), "A2.Caption");
  Ed().UserKey(platform::VK_TAB, 1);
  EXPECT_EQ(EditedName(Ed()), "A1.Type");
}

TEST_F(PanesTest, ASemicolonIsRefusedInTheCriteriaOfListEntriesOnly) {
  Start();
  FocusTree("A");
  const auto a2 = RowNamed(Tree(), "A")->Record()->Childs().Record(1);
  for (const auto& [type, refused] : {std::pair{1, true}, std::pair{2, true}, std::pair{5, false}}) {
    SCOPED_TRACE(type);
    a2->Item(kColType)->Value(type);
    mEditor::LoadEditor();
    Ed().FocusedRow(Ed().Row(4));
    Ed().FocusedColumn(Ed().Columns().Find(kColCriteria));
    mPanes::OpenCellEdit(Ed(), Ed().Row(4), Ed().Columns().Find(kColCriteria));
    int key = platform::VK_OEM_1;
    bool cancel = false;
    frmEditor::Instance().Editor_PreviewKeyDown(key, 0, cancel);
    EXPECT_EQ(key == 0, refused);
    Ed().EditItem(nullptr, nullptr);
  }
}

TEST_F(PanesTest, TheClipboardKeysDeleteAndFold) {
  Start();
  frmClipboard& pane = frmClipboard::Instance();
  int key = platform::VK_TAB;
  bool cancel = false;
  pane.Clipboard_PreviewKeyDown(key, 0, cancel);
  EXPECT_EQ(key, platform::VK_TAB) << "an empty Clipboard leaves every key to the grid";

  const auto z = Entry(Clip().Records(), "Z", 1);
  Entry(z->Childs(), "Z1", 2);
  Entry(Clip().Records(), "Y", 1);
  Clip().Populate();
  SelectRows(Clip(), {0});
  Clip().FocusedColumn(Clip().Columns().Find(kColCaption));
  key = platform::VK_TAB;
  pane.Clipboard_PreviewKeyDown(key, 0, cancel);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Shown(Clip()), (Names{"Z", "Z1", "Y"})) << "Tab unfolds the one selected row";

  // Delete with nothing selected: nothing goes, the commands are refreshed.
  Clip().ClearSelection();
  Form().CommandBars.Action(ID_CLIPBOARD_EMPTY)->Enabled(false);
  key = platform::VK_DELETE;
  pane.Clipboard_PreviewKeyDown(key, 0, cancel);
  EXPECT_EQ(Clip().Records().Count(), 2);
  EXPECT_FALSE(G().gbChanges);
  EXPECT_TRUE(Form().CommandBars.Action(ID_CLIPBOARD_EMPTY)->Enabled());
  SelectRows(Clip(), {0});
  pane.Clipboard_PreviewKeyDown(key, 0, cancel);
  EXPECT_EQ(Shown(Clip()), (Names{"Y"}));
  EXPECT_TRUE(G().gbChanges);
  EXPECT_TRUE(SaveEnabled());
}

TEST_F(PanesTest, TheClipboardArrowsAndTabMoveAnOpenEdit) {
  struct Case {
    const char* name;
    std::int32_t row;  // rows: 0 Z, 1 Y, 2 X
    int key;
    int shift;
    const char* edited;
  };
  using namespace platform;
  const Case cases[] = {
      {"Down", 0, VK_DOWN, 0, "Y.Caption"},
      {"Up", 2, VK_UP, 0, "Y.Caption"},
      {"Up on the first row stays", 0, VK_UP, 0, "Z.Caption"},
      {"Down on the last row stays", 2, VK_DOWN, 0, "X.Caption"},
      {"Tab goes to the next column", 1, VK_TAB, 0, "Y.Criteria"},
      {"Shift+Tab past Menu Item to the row above", 1, VK_TAB, 1, "Z.Type"},
      {"Shift+Tab on the first row's first edit column stays", 0, VK_TAB, 1, "Z.Caption"},
  };
  Start();
  for (const char* name : {"Z", "Y", "X"}) Entry(Clip().Records(), name, 1);
  Clip().Populate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mPanes::OpenCellEdit(Clip(), Clip().Row(c.row), Clip().Columns().Find(kColCaption));
    Clip().UserKey(c.key, c.shift);
    EXPECT_EQ(EditedName(Clip()), c.edited);
    Clip().EditItem(nullptr, nullptr);
  }
}

TEST_F(PanesTest, HeaderClicksOpenTheFieldsMenuWithTheEntriesOfThePane) {
  Start();
  FocusTree("A");
  auto& popups = Form().CommandBars.ContextPopups();
  const auto visible = [&](std::int32_t id) { return Form().CommandBars.Action(id)->Visible(); };
  // The Clipboard's Menu Item header: no remove-column, no sort commands.
  frmClipboard::Instance().Clipboard_MouseUp(2, 0, 10, 5);
  EXPECT_THAT(popups, ElementsAre(1130));
  EXPECT_FALSE(visible(mPanes::ID_FIELDS_REMOVE_COLUMN));
  EXPECT_FALSE(visible(mPanes::ID_FIELDS_SORT_ASCENDING));
  EXPECT_EQ(G().glSortColumn, kColItem);
  // The Editor's first header (Caption): sort commands and remove-column.
  frmEditor::Instance().Editor_MouseUp(2, 0, 10, 5);
  EXPECT_TRUE(visible(mPanes::ID_FIELDS_REMOVE_COLUMN));
  EXPECT_TRUE(visible(mPanes::ID_FIELDS_SORT_ASCENDING));
  EXPECT_FALSE(visible(mPanes::ID_SORT_INDEX)) << "only on the Sort column";
  EXPECT_EQ(G().glSortColumn, kColCaption);
  Ed().Columns().Find(kColSort)->Visible(true);
  frmEditor::Instance().Editor_MouseUp(2, 0, 310, 5);  // Caption, Criteria, Type, Sort
  EXPECT_TRUE(visible(mPanes::ID_SORT_INDEX));
  EXPECT_EQ(G().glSortColumn, kColSort);
  // Past the last header nothing happens.
  frmEditor::Instance().Editor_MouseUp(2, 0, 390, 5);
  EXPECT_EQ(G().glSortColumn, kColSort);
  EXPECT_EQ(popups.size(), 3u);
}

TEST_F(PanesTest, LeftClicksOnAnEditorHeaderSortDescendingThenAscending) {
  Start();
  FocusTree("Menu");
  const auto a = Tree().Records().Record(0);
  frmEditor::Instance().Editor_MouseUp(1, 0, 10, 5);  // Caption: by Sort, then Item
  EXPECT_EQ(Text(a->Childs()).substr(0, 4), "C(1)");
  frmEditor::Instance().Editor_MouseUp(1, 0, 10, 5);
  EXPECT_EQ(Text(a->Childs()).substr(0, 4), "A(1)");
  EXPECT_EQ(G().glSortColumn, kColItem) << "Caption sorts by the Menu Item";
}

TEST_F(PanesTest, RightClicksOnRowsOpenTheRowMenus) {
  Start();
  FocusTree("A");
  auto& popups = Form().CommandBars.ContextPopups();
  const std::int32_t y0 = codejock::ReportControl::kHeaderHeight + 2;
  const std::int32_t h = Ed().RowHeight();
  Ed().UserMouseUp(2, 0, 10, y0);  // the heading "Selected Item"
  EXPECT_TRUE(popups.empty());
  Ed().UserMouseUp(2, 0, 10, y0 + h);
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  Clip().UserMouseUp(2, 0, 10, y0);
  EXPECT_THAT(popups, ElementsAre(1032, 1081));
  Clip().UserMouseDown(1, 0, 10, y0);
  EXPECT_EQ(G().glHasFocus, 2);
  Ed().UserMouseDown(1, 0, 10, y0 + h);
  EXPECT_EQ(G().glHasFocus, 1);
}

}  // namespace
}  // namespace qy::test
