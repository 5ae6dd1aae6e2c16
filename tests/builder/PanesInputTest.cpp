// The Editor and Clipboard panes under the user's hands: in-place edits and
// their write-back, the deferred edit, the keys and the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "categories/frmColorPicker.h"
#include "core/CallsUp.h"
#include "editor/mConstraints.h"
#include "platform/win/Windows.h"
#include "tests/builder/MenuBuilderFixture.h"
#include "tests/builder/PanesFixture.h"
#include "tests/platform/codejock/ShownPopups.h"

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

// How many of Ctrl+C, Ctrl+X and Ctrl+V the window binds to their row commands.
int EditKeysBound(frmReport& form) {
  int n = 0;
  for (const auto& b : form.CommandBars.KeyBindings())
    if (b.Flags == mPanes::kBindCtrl &&
        ((b.Key == 'C' && b.Command == mPanes::ID_EDIT_COPY) || (b.Key == 'X' && b.Command == mPanes::ID_EDIT_CUT) ||
         (b.Key == 'V' && b.Command == mPanes::ID_EDIT_PASTE_INSERT)))
      ++n;
  return n;
}

// The user asks to edit a cell as F2 does on the focused cell.
void AskToEdit(codejock::ReportControl& grid, const codejock::ReportRowPtr& row, std::int32_t lColumn) {
  grid.EditItem(nullptr, nullptr);
  grid.SelectOnly(row);
  grid.FocusedRow(row);
  grid.FocusedColumn(grid.Columns().Find(lColumn));
  grid.UserKey(platform::VK_F2, 0);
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
  EXPECT_TRUE(MB().gbChanges);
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

// Ctrl+C, Ctrl+X and Ctrl+V belong to the edit box while a cell is edited
// and come back however the edit ends.
TEST_F(PanesTest, TheEditKeysComeBackAtEveryEndOfAnEdit) {
  struct Case {
    const char* name;
    bool clipboard;  // the Clipboard's first row, else the Editor's first child
    std::function<void(codejock::ReportControl&)> end;
  };
  const Case cases[] = {
      {"Editor: a new value committed", false, [](auto& grid) { Type(grid, "New"); }},
      {"Editor: Enter on the old value", false, [](auto& grid) { grid.UserKey(platform::VK_RETURN, 0); }},
      {"Editor: Esc", false, [](auto& grid) { grid.UserKey(platform::VK_ESCAPE, 0); }},
      {"Editor: ended by a click elsewhere", false,
       [](auto& grid) { grid.UserMouseDown(1, 0, 10, codejock::ReportControl::kHeaderHeight + 2); }},
      {"Editor: the write-back fails", false,
       [](auto& grid) {
         grid.faults.Fail("Populate", ERR_SAVE_ONLY, "The grid could not be filled.", 1);
         Type(grid, "Broken");
       }},
      {"Clipboard: a new value committed", true, [](auto& grid) { Type(grid, "New"); }},
      {"Clipboard: Esc", true, [](auto& grid) { grid.UserKey(platform::VK_ESCAPE, 0); }},
  };
  Start();
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusTree("A");
    mPanes::RestoreEditKeys();
    codejock::ReportControl& grid = c.clipboard ? Clip() : Ed();
    AskToEdit(grid, grid.Row(c.clipboard ? 0 : 3), kColCaption);
    ASSERT_TRUE(grid.EditedItem());
    EXPECT_EQ(EditKeysBound(Form()), 0) << "the keys belong to the edit box";
    c.end(grid);
    EXPECT_EQ(EditKeysBound(Form()), 3);
    Ed().EditItem(nullptr, nullptr);
    Clip().EditItem(nullptr, nullptr);
  }
}

// An edit open in the Editor when the tree's selection moves on (a host
// step, a command) ends with the reload, which drops its rows: the keys
// come back with it.
TEST_F(PanesTest, AnEditorReloadEndsAnOpenEditAndGivesTheKeysBack) {
  Start();
  FocusTree("A");
  mPanes::RestoreEditKeys();
  AskToEdit(Ed(), Ed().Row(3), kColCaption);
  ASSERT_TRUE(Ed().EditedItem());
  ASSERT_EQ(EditKeysBound(Form()), 0);
  FocusTree("B");
  EXPECT_FALSE(Ed().EditedItem());
  EXPECT_EQ(EditKeysBound(Form()), 3);
  EXPECT_EQ(Text(RowNamed(Tree(), "A")->Record()->Childs()), "A1(2)[A1x(3)] A2(2)") << "nothing written back";
}

// Rows copied from the tree (the toolbar's Copy) while a Clipboard cell is
// being edited replace the Clipboard's rows and the edit with them: the
// keys come back all the same.
TEST_F(PanesTest, ACopyThatReplacesAnEditedClipboardRowGivesTheKeysBack) {
  Start();
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  mPanes::RestoreEditKeys();
  AskToEdit(Clip(), Clip().Row(0), kColCaption);
  ASSERT_TRUE(Clip().EditedItem());
  MB().glHasFocus = 0;
  SelectRows(Tree(), {4});
  mClipboard::CopyToClipboard(true);
  EXPECT_EQ(Text(Clip().Records()), "B(1)");
  EXPECT_FALSE(Clip().EditedItem());
  EXPECT_EQ(EditKeysBound(Form()), 3);
}

// What a committed value does in each column: the Editor writes the entry
// and its children into the tree at once and flags the change; the
// Clipboard keeps the change to its own row.
TEST_F(PanesTest, ACommittedValueReachesTheTreeFromTheEditorOnly) {
  struct Case {
    const char* name;
    std::int32_t column;
    const char* typed;
    const char* item;  // the row's Menu Item afterwards
  };
  const Case cases[] = {
      {"Caption", kColCaption, "&Work", "Work"},
      {"Criteria", kColCriteria, "Blue Category", "A1"},
      {"Sort", kColSort, "7", "A1"},
  };
  Start();
  // Level and Sort shown, as the user may show them.
  for (auto* grid : {&Ed(), &Clip()})
    for (const std::int32_t i : {kColLevel, kColSort}) grid->Columns().Find(i)->Visible(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::int32_t lRow : {1, 3}) {
      SCOPED_TRACE(lRow == 1 ? "the entry" : "a child");
      // A and A1 named again after the case before.
      const auto a = Tree().Records().Record(0)->Childs().Record(0);
      for (const auto& r : {a, a->Childs().Record(0)}) {
        const std::string sName = r == a ? "A" : "A1";
        r->Item(kColItem)->Value(sName);
        r->Item(kColCaption)->Value(sName);
      }
      Tree().Populate();
      FocusTree("A");
      MB().gbChanges = false;
      Form().CommandBars.Action(ID_FILE_SAVE)->Enabled(false);
      const auto tree = lRow == 1 ? a : a->Childs().Record(0);
      AskToEdit(Ed(), Ed().Row(lRow), c.column);
      ASSERT_TRUE(Ed().EditedItem());
      Type(Ed(), c.typed);
      EXPECT_EQ(tree->Item(c.column)->Caption(), c.typed);
      EXPECT_EQ(tree->Item(kColItem)->Caption(), lRow == 1 && c.column != kColCaption ? "A" : c.item);
      EXPECT_TRUE(MB().gbChanges);
      EXPECT_TRUE(SaveEnabled());
      Ed().UserKey(platform::VK_ESCAPE, 0);
    }
  }
  // The category named in a category row's criteria is offered to the next
  // criteria edit of any Menu Builder grid.
  const auto& shared = mConstraints::CategoryConstraints()->All();
  EXPECT_TRUE(std::ranges::any_of(shared, [](const auto& k) { return k.Caption == "Blue Category"; }));
  // The Clipboard's rows are its own.
  FocusTree("A");
  MB().gbChanges = false;
  Form().CommandBars.Action(ID_FILE_SAVE)->Enabled(false);
  const std::string treeBefore = Text(Tree().Records());
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  AskToEdit(Clip(), Clip().Row(0), kColCaption);
  Type(Clip(), "&Zed");
  EXPECT_EQ(Clip().Records().Record(0)->Item(kColItem)->Caption(), "Zed");
  EXPECT_FALSE(Clip().EditedItem()) << "the Clipboard reopens no edit";
  EXPECT_EQ(Text(Tree().Records()), treeBefore);
  EXPECT_FALSE(MB().gbChanges);
  EXPECT_FALSE(SaveEnabled());
  // Level is never edited, in either pane.
  AskToEdit(Clip(), Clip().Row(0), kColLevel);
  EXPECT_FALSE(Clip().EditedItem());
  AskToEdit(Ed(), Ed().Row(3), kColLevel);
  EXPECT_FALSE(Ed().EditedItem());
}

// The Type cell's list: a pick from it commits at once; its drop-down
// button is the grid's own and arms no deferred edit.
TEST_F(PanesTest, ATypePickedFromTheListIsCommittedWithoutTheExpandButtonsAction) {
  Start();
  FocusTree("A");
  frmEditor& pane = frmEditor::Instance();
  AskToEdit(Ed(), Ed().Row(3), kColType);
  ASSERT_TRUE(Ed().EditedItem());
  ASSERT_TRUE(Ed().UserPressInplaceButton(codejock::xtpReportComboButtonId));
  EXPECT_FALSE(pane.EditTimer.Enabled()) << "only the expand button (100) is the pane's";
  EXPECT_EQ(pane.mlEditRow, -1);
  ASSERT_TRUE(Ed().UserChooseConstraint("Email Address"));
  const auto a1 = RowNamed(Tree(), "A")->Record()->Childs().Record(0);
  EXPECT_EQ(a1->Item(kColType)->Caption(), "2");
  EXPECT_EQ(a1->Item(kColCriteria)->Caption(), "A1-c") << "no custom filter on either side: no warning";
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_EQ(EditKeysBound(Form()), 3);
}

// A warning that cannot be shown is no OK: the row keeps its criteria and
// has its old type back, in the Editor and in the tree.
TEST_F(PanesTest, AWarningThatCannotBeShownKeepsTheCriteriaAndTheOldType) {
  Start(12);
  FocusTree("A");
  AskToEdit(Ed(), Ed().Row(3), kColType);
  ASSERT_TRUE(Ed().UserPressInplaceButton(codejock::xtpReportComboButtonId));
  ASSERT_TRUE(Ed().UserChooseConstraint("Outlook Filter"));
  const auto a1 = RowNamed(Tree(), "A")->Record()->Childs().Record(0);
  EXPECT_EQ(a1->Item(kColType)->Caption(), "1");
  EXPECT_EQ(a1->Item(kColCriteria)->Caption(), "A1-c");
  EXPECT_EQ(Ed().Row(3)->Record()->Item(kColType)->Caption(), "1");
  EXPECT_EQ(Ed().Row(3)->Record()->Item(kColCriteria)->Caption(), "A1-c");
  EXPECT_EQ(EditKeysBound(Form()), 3);
  EXPECT_THAT(ErrorLog(), ::testing::HasSubstr("Criteria Edit Warning"));
}

// The expand button of a category row's Type cell opens the colour picker
// beside the cell, owned by the Menu Builder for the Editor and by the pane
// for the Clipboard; the cell's edit opens again a moment later, and no
// other edit can open before it.
TEST_F(PanesTest, TheTypeCellsExpandButtonOpensThePickerAndTheEditComesBack) {
  Start(14);
  hooks::InstallFromBuilder();
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  FocusTree("A");
  struct Case {
    const char* name;
    codejock::ReportControl* grid;
    std::int32_t row;
    forms::Timer* timer;
    const char* edited;
  };
  const Case cases[] = {
      {"Editor", &Ed(), 3, &frmEditor::Instance().EditTimer, "A1.Type"},
      {"Clipboard", &Clip(), 0, &frmClipboard::Instance().EditTimer, "Z.Type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AskToEdit(*c.grid, c.grid->Row(c.row), kColType);
    ASSERT_TRUE(c.grid->EditedItem());
    ASSERT_TRUE(c.grid->UserPressInplaceButton(codejock::xtpReportExpandButtonId));
    EXPECT_TRUE(c.timer->Enabled()) << "the edit opens again a moment later";
    AskToEdit(*c.grid, c.grid->Row(c.row), kColCaption);
    EXPECT_FALSE(c.grid->EditedItem()) << "no other edit while it waits";
    machine->windows().Advance(10);
    machine->windows().Advance(10);
    EXPECT_EQ(EditedName(*c.grid), c.edited);
    EXPECT_FALSE(c.timer->Enabled());
    ASSERT_TRUE(frmColorPicker::Exists() && frmColorPicker::Instance().Loaded());
    frmColorPicker::Instance().Unload();
    c.grid->UserKey(platform::VK_ESCAPE, 0);
  }
  // (The window's own opening tick, which the clock reaches here, fails on
  // the fixture's empty menus file; the panes record nothing.)
  EXPECT_THAT(ErrorLog(), ::testing::Not(::testing::HasSubstr("frmEditor.")));
  EXPECT_THAT(ErrorLog(), ::testing::Not(::testing::HasSubstr("frmClipboard.")));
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
  MB().glHasFocus = 1;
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
  EXPECT_TRUE(MB().gbChanges);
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
  // On the Menu Item cell as well: its column is not editable, its cell is.
  Clip().FocusedColumn(Clip().Columns().Find(kColItem));
  key = platform::VK_TAB;
  pane.Clipboard_PreviewKeyDown(key, 0, cancel);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Shown(Clip()), (Names{"Z", "Y"})) << "Tab on Menu Item folds it again";
  EXPECT_FALSE(Clip().EditedItem());

  // Delete with nothing selected: nothing goes, the commands are refreshed.
  Clip().ClearSelection();
  Form().CommandBars.Action(ID_CLIPBOARD_EMPTY)->Enabled(false);
  key = platform::VK_DELETE;
  pane.Clipboard_PreviewKeyDown(key, 0, cancel);
  EXPECT_EQ(Clip().Records().Count(), 2);
  EXPECT_FALSE(MB().gbChanges);
  EXPECT_TRUE(Form().CommandBars.Action(ID_CLIPBOARD_EMPTY)->Enabled());
  SelectRows(Clip(), {0});
  pane.Clipboard_PreviewKeyDown(key, 0, cancel);
  EXPECT_EQ(Shown(Clip()), (Names{"Y"}));
  EXPECT_TRUE(MB().gbChanges);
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

// On a read-only cell (Menu Item) the Clipboard's Down and Up take the
// key and move to the cell below or above, as opening its edit does; the
// cell being read-only, no edit opens there.
TEST_F(PanesTest, TheClipboardArrowsOnAReadOnlyCellMoveToTheNextRow) {
  Start();
  for (const char* name : {"Z", "Y"}) Entry(Clip().Records(), name, 1);
  Clip().Populate();
  for (const auto& [key, from, to] : {std::tuple{platform::VK_DOWN, 0, 1}, std::tuple{platform::VK_UP, 1, 0}}) {
    SCOPED_TRACE(key == platform::VK_DOWN ? "Down" : "Up");
    Clip().SelectOnly(Clip().Row(from));
    Clip().FocusedRow(Clip().Row(from));
    Clip().FocusedColumn(Clip().Columns().Find(kColItem));
    Clip().UserKey(key, 0);
    EXPECT_EQ(Clip().FocusedRow()->Index(), to);
    EXPECT_EQ(Clip().FocusedColumn()->ItemIndex(), kColItem);
    EXPECT_FALSE(Clip().EditedItem());
  }
}

// A left click on the Type cell's icon of a category row opens the colour
// picker in both panes; the right button, another column, another type of
// row or Outlook 2003 open nothing.
TEST_F(PanesTest, ALeftClickOnACategoryTypeOpensTheColourPicker) {
  struct Case {
    const char* name;
    bool clipboard;
    int button;
    std::int32_t column;
    std::int32_t type;
    std::int32_t version;
    bool opens;
  };
  const Case cases[] = {
      {"Editor", false, 1, kColType, 1, 14, true},
      {"Clipboard", true, 1, kColType, 1, 14, true},
      {"the right button", false, 2, kColType, 1, 14, false},
      {"the Criteria column", true, 1, kColCriteria, 1, 14, false},
      {"an e-mail address row", false, 1, kColType, 2, 14, false},
      {"Outlook 2003", true, 1, kColType, 1, 11, false},
  };
  Start(14);
  hooks::InstallFromBuilder();
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  FocusTree("A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().glOutlookVersion = c.version;
    codejock::ReportControl& grid = c.clipboard ? Clip() : Ed();
    const auto row = grid.Row(c.clipboard ? 0 : 3);
    row->Record()->Item(kColType)->Value(c.type);
    const auto item = row->Record()->Item(c.column);
    const platform::RECT r = row->ItemRect(item);
    const double x = r.left + 4;
    const double y = (r.top + r.bottom) / 2;
    if (c.clipboard) {
      frmClipboard::Instance().Clipboard_MouseUp(c.button, 0, x, y);
    } else {
      frmEditor::Instance().Editor_MouseUp(c.button, 0, x, y);
    }
    machine->windows().Advance(10);
    machine->windows().Advance(10);
    const bool bOpen = frmColorPicker::Exists() && frmColorPicker::Instance().Loaded();
    EXPECT_EQ(bOpen, c.opens);
    if (bOpen) frmColorPicker::Instance().Unload();
    row->Record()->Item(kColType)->Value(1);
  }
  G().glOutlookVersion = 14;
}

TEST_F(PanesTest, HeaderClicksOpenTheFieldsMenuWithTheEntriesOfThePane) {
  Start();
  FocusTree("A");
  const auto popups = [&] { return ShownPopupIds(Form().CommandBars); };
  const auto visible = [&](std::int32_t id) { return Form().CommandBars.Action(id)->Visible(); };
  // The Clipboard's Menu Item header: no remove-column, no sort commands.
  frmClipboard::Instance().Clipboard_MouseUp(2, 0, 10, 5);
  EXPECT_THAT(popups(), ElementsAre(1130));
  EXPECT_FALSE(visible(mPanes::ID_FIELDS_REMOVE_COLUMN));
  EXPECT_FALSE(visible(mPanes::ID_FIELDS_SORT_ASCENDING));
  EXPECT_EQ(MB().glSortColumn, kColItem);
  // The Editor's first header (Caption): sort commands and remove-column.
  frmEditor::Instance().Editor_MouseUp(2, 0, 10, 5);
  EXPECT_TRUE(visible(mPanes::ID_FIELDS_REMOVE_COLUMN));
  EXPECT_TRUE(visible(mPanes::ID_FIELDS_SORT_ASCENDING));
  EXPECT_FALSE(visible(mPanes::ID_SORT_INDEX)) << "only on the Sort column";
  EXPECT_EQ(MB().glSortColumn, kColCaption);
  Ed().Columns().Find(kColSort)->Visible(true);
  frmEditor::Instance().Editor_MouseUp(2, 0, 310, 5);  // Caption, Criteria, Type, Sort
  EXPECT_TRUE(visible(mPanes::ID_SORT_INDEX));
  EXPECT_EQ(MB().glSortColumn, kColSort);
  // Past the last header nothing happens.
  frmEditor::Instance().Editor_MouseUp(2, 0, 390, 5);
  EXPECT_EQ(MB().glSortColumn, kColSort);
  EXPECT_EQ(popups().size(), 3u);
}

TEST_F(PanesTest, LeftClicksOnAnEditorHeaderSortDescendingThenAscending) {
  Start();
  FocusTree("Menu");
  const auto a = Tree().Records().Record(0);
  // A click as the user makes it: the press gives the pane the focus.
  const auto click = [] {
    frmEditor::Instance().Editor_MouseDown(1, 0, 10, 5);
    frmEditor::Instance().Editor_MouseUp(1, 0, 10, 5);  // Caption: by Sort, then Item
  };
  click();
  EXPECT_EQ(Text(a->Childs()).substr(0, 4), "C(1)");
  // The sort leaves no sort keys on either grid: rows added later keep
  // the places they are given.
  EXPECT_EQ(Ed().Columns().SortOrder().Count(), 0);
  EXPECT_EQ(Tree().Columns().SortOrder().Count(), 0);
  EXPECT_TRUE(MB().gbChanges);
  EXPECT_TRUE(SaveEnabled());
  click();
  EXPECT_EQ(Text(a->Childs()).substr(0, 4), "A(1)");
  EXPECT_EQ(Ed().Columns().SortOrder().Count(), 0);
  EXPECT_EQ(MB().glSortColumn, kColItem) << "Caption sorts by the Menu Item";
}

TEST_F(PanesTest, RightClicksOnRowsOpenTheRowMenus) {
  Start();
  FocusTree("A");
  const auto popups = [&] { return ShownPopupIds(Form().CommandBars); };
  const std::int32_t y0 = codejock::ReportControl::kHeaderHeight + 2;
  const std::int32_t h = Ed().RowHeight();
  Ed().UserMouseUp(2, 0, 10, y0);  // the heading "Selected Item"
  EXPECT_TRUE(popups().empty());
  Ed().UserMouseUp(2, 0, 10, y0 + h);
  Entry(Clip().Records(), "Z", 1);
  Clip().Populate();
  Clip().UserMouseUp(2, 0, 10, y0);
  EXPECT_THAT(popups(), ElementsAre(1032, 1081));
  Clip().UserMouseDown(1, 0, 10, y0);
  EXPECT_EQ(MB().glHasFocus, 2);
  Ed().UserMouseDown(1, 0, 10, y0 + h);
  EXPECT_EQ(MB().glHasFocus, 1);
}

// --- The Criteria Edit Warning -------------------------------------------------------

// The Menu Builder on Outlook 2007 (the last with the Outlook Filter type)
// over the small menu (Work with the child Red, and Blue), with its Editor
// and Clipboard panes; the warning is a box of the Dialog program.
class TypeWarningTest : public MenuBuilderTest {
protected:
  void SetUp() override {
    MenuBuilderTest::SetUp();
    Start(12);
    Open();
    Window().DockingPaneManager.ShowPane(1);
    Window().Dock_AttachPane(1);
    Window().CommandBars_Execute(ID_VIEW_CLIPBOARD);
    frmEditor::Instance().Editor.Move(0, 0, 400 * 15, 400 * 15);
    frmClipboard::Instance().Clipboard.Move(0, 0, 400 * 15, 300 * 15);
    Root()->Expanded(true);
    Tree().Populate();
  }
  void TearDown() override {
    if (frmEditor::Exists() && frmEditor::Instance().IsLoaded()) frmEditor::Instance().Unload();
    MenuBuilderTest::TearDown();
  }
  // The user selects the tree entry with this Menu Item.
  void FocusTree(const std::string& item) {
    for (const auto& row : Tree().Rows())
      if (!row->GroupRow() && ItemText(row->Record()) == item) {
        Tree().SelectOnly(row);
        Tree().FocusedRow(row);
        Window().Report_SelectionChanged();
        return;
      }
    ADD_FAILURE() << "no tree entry " << item;
  }
  static codejock::ReportControl& Ed() { return frmEditor::Instance().Editor; }
  static codejock::ReportControl& Clip() { return frmClipboard::Instance().Clipboard; }
  // The user picks a type from the list of the row's Type cell.
  static void PickType(codejock::ReportControl& grid, const codejock::ReportRowPtr& row, const std::string& type) {
    AskToEdit(grid, row, kColType);
    ASSERT_TRUE(grid.EditedItem());
    ASSERT_TRUE(grid.UserPressInplaceButton(codejock::xtpReportComboButtonId));
    ASSERT_TRUE(grid.UserChooseConstraint(type));
  }
};

// Only OK lets the criteria go (and the new type stay); Cancel and the
// box closed keep the criteria with the old type, in the Editor's entry,
// its child and the Clipboard alike. The Editor's change is flagged either
// way, and the edit keys come back.
TEST_F(TypeWarningTest, OnlyOkOnTheWarningEmptiesTheCriteria) {
  enum Where { kEntry, kChild, kClipboard };
  struct Case {
    const char* name;
    Where where;
    const char* answer;
    bool emptied;
  };
  const Case cases[] = {
      {"the entry, OK", kEntry, "answer ok", true},
      {"the entry, Cancel", kEntry, "answer cancel", false},
      {"the entry, the box closed", kEntry, "close", false},
      {"a child, OK", kChild, "answer ok", true},
      {"a child, Cancel", kChild, "answer cancel", false},
      {"the Clipboard, OK", kClipboard, "answer ok", true},
      {"the Clipboard, the box closed", kClipboard, "close", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Blue (criteria "Blue Category") as the entry, Red as Work's child, or
    // a copy of Blue in the Clipboard.
    FocusTree(c.where == kChild ? "Work" : "Blue");
    MB().gbChanges = false;
    Window().CommandBars.Action(ID_FILE_SAVE)->Enabled(false);
    mPanes::RestoreEditKeys();
    DialogWill(std::string("when messagebox \"Criteria Edit Warning\" containing \"Custom Filters must be entered "
                           "using the Custom Filter Dialog.\" ") +
               c.answer);
    // The record the case changes, as it stands now (the Editor's write-back
    // puts a new record for a child into the tree).
    const auto current = [&]() -> codejock::ReportRecordPtr {
      if (c.where == kClipboard) return Clip().Records().Record(0);
      const auto entry = Tree().FocusedRow()->Record();
      return c.where == kChild ? entry->Childs().Record(0) : entry;
    };
    if (c.where == kClipboard) {
      mClipboard::CopyToClipboard(true);
      ASSERT_EQ(Clip().Records().Count(), 1);
      PickType(Clip(), Clip().Row(0), "Outlook Filter");
    } else {
      PickType(Ed(), Ed().Row(c.where == kEntry ? 1 : 3), "Outlook Filter");
    }
    const codejock::ReportRecordPtr record = current();
    EXPECT_EQ(DialogScriptLeft(), "") << "the warning was shown";
    const std::string sCriteria = c.emptied ? "" : (c.where == kChild ? "Red Category" : "Blue Category");
    const std::string sType = c.emptied ? "3" : "1";
    EXPECT_EQ(record->Item(kColCriteria)->Caption(), sCriteria);
    EXPECT_EQ(record->Item(kColType)->Caption(), sType);
    if (c.where != kClipboard) {
      // The Editor's row shows what the tree holds.
      const auto shown = Ed().Row(c.where == kEntry ? 1 : 3)->Record();
      EXPECT_EQ(shown->Item(kColCriteria)->Caption(), sCriteria);
      EXPECT_EQ(shown->Item(kColType)->Caption(), sType);
    }
    EXPECT_EQ(MB().gbChanges, c.where != kClipboard);
    EXPECT_EQ(SaveEnabled(), c.where != kClipboard);
    EXPECT_EQ(EditKeysBound(Window()), 3);
    Ed().EditItem(nullptr, nullptr);
    Clip().EditItem(nullptr, nullptr);
    // The next case starts from the menu as it was.
    record->Item(kColType)->Value(1);
    record->Item(kColCriteria)->Value(std::string(c.where == kChild ? "Red Category" : "Blue Category"));
    Clip().Records().DeleteAll();
    Clip().Populate();
  }
}

}  // namespace
}  // namespace qy::test
