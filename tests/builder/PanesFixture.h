// The Menu Builder window with its tree, its Editor pane and its Clipboard
// pane, over a small menu: Menu (the root) with A (children A1 and A2, A1
// with the grandchild A1x), B and C.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/Process.h"
#include "editor/mEventsDrop.h"
#include "tests/categories/HubOutlook.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {

using Names = std::vector<std::string>;

// Builds the records directly instead of loading them from a menus file, so that tests can address
// rows by position and compare whole trees as short strings. Start comes first in a test: it loads
// the window, fills and populates the grids, opens the Editor and ends with a selection that loads
// it. Entry adds a record but no row, so a test that adds more calls Populate before it looks at
// rows. Text walks the records, folded ones included, while Shown, RowNamed and SelectRows work on
// the rows a grid displays.
class PanesTest : public OutlookAppTest {
protected:
  void SetUp() override { OutlookAppTest::SetUp(); }
  void Start(std::int32_t version = 14) {
    // An Outlook already started is kept, and the window below is loaded once, so a further call
    // goes on to reset the flags and rebuild the records.
    if (!app) StartOutlook(version);
    HubHoldsOutlook(app, version, AppFolder());
    G().gsAppTitle = "Quillory";
    frmReport& form = frmReport::Instance();
    if (!form.IsLoaded()) {
      form.Load();
      form.AddPaneCommands();
      form.CommandBars_Execute(ID_VIEW_CLIPBOARD);
    }
    MB().gbChanges = false;
    MB().glHasFocus = 0;
    form.CommandBars.Action(ID_FILE_SAVE)->Enabled(false);
    Tree().Records().DeleteAll();
    Clip().Records().DeleteAll();
    Tree().Move(0, 0, 400 * 15, 600 * 15);
    Clip().Move(0, 0, 400 * 15, 300 * 15);
    const auto root = Entry(Tree().Records(), "Menu", 0);
    root->Item(mReport::kColCaption)->Editable(false);
    root->Expanded(true);
    const auto a = Entry(root->Childs(), "A", 1, "Node.1");
    // Menu and A are unfolded but A1 is not, so the tree shows 0 Menu, 1 A, 2 A1, 3 A2, 4 B, 5 C;
    // A1x has no row to select.
    a->Expanded(true);
    const auto a1 = Entry(a->Childs(), "A1", 2, "Node.1.1");
    Entry(a1->Childs(), "A1x", 3, "Node.1.1.1");
    Entry(a->Childs(), "A2", 2, "Node.1.2");
    Entry(root->Childs(), "B", 1, "Node.2");
    Entry(root->Childs(), "C", 1, "Node.3");
    Tree().Populate();
    Clip().Populate();
    // The Editor pane (made by the window's load, closed) opens with its form.
    Form().DockingPaneManager.ShowPane(1);
    Form().Dock_AttachPane(1);
    // The fixed width matters to tests that click headers at a given x, such as 10 for Caption.
    Ed().Move(0, 0, 400 * 15, 400 * 15);
    // Comes last because it looks up a populated row and its selection event loads the Editor.
    FocusTree("Menu");
  }
  void TearDown() override {
    if (frmEditor::Exists() && frmEditor::Instance().IsLoaded()) frmEditor::Instance().Unload();
    if (frmReport::Exists() && frmReport::Instance().IsLoaded()) frmReport::Instance().Unload();
    OutlookAppTest::TearDown();
  }
  // The criteria differ from the name (A1 gets "A1-c"), so a test can tell which column an edit
  // changed.
  static codejock::ReportRecordPtr Entry(codejock::ReportRecords& into, const std::string& name, std::int32_t level,
                                         const std::string& address = "", std::int32_t type = 1) {
    const auto record = mReport::NewMenuRecord(into);
    record->Item(mReport::kColItem)->Value(name);
    record->Item(mReport::kColCaption)->Value(name);
    record->Item(mReport::kColCriteria)->Value(name + "-c");
    record->Item(mReport::kColType)->Value(type);
    record->Item(mReport::kColLevel)->Value(level);
    record->Item(mReport::kColSort)->Value(1);
    record->Item(mReport::kColAddress)->Value(address);
    return record;
  }
  codejock::ReportControl& Tree() { return frmReport::Instance().Report; }
  codejock::ReportControl& Clip() { return frmClipboard::Instance().Clipboard; }
  codejock::ReportControl& Ed() { return frmEditor::Instance().Editor; }
  frmReport& Form() { return frmReport::Instance(); }

  static std::string Name(const codejock::ReportRowPtr& row) {
    // Tested first because a group heading is named by its caption, not by a Menu Item.
    if (row->GroupRow()) return "[" + row->GroupCaption() + "]";
    return row->Record()->Item(mReport::kColItem)->Caption();
  }
  static Names Shown(const codejock::ReportControl& grid) {
    Names out;
    for (const auto& row : grid.Rows()) out.push_back(Name(row));
    return out;
  }
  // The records as "name(level)[children]".
  static std::string Text(const codejock::ReportRecords& records) {
    std::string out;
    for (const auto& r : records.All()) {
      out += (out.empty() ? "" : " ") + r->Item(mReport::kColItem)->Caption() + "(" +
             r->Item(mReport::kColLevel)->Caption() + ")";
      // The children of A come out as "A1(2)[A1x(3)] A2(2)".
      if (r->Childs().Count() > 0) out += "[" + Text(r->Childs()) + "]";
    }
    return out;
  }
  codejock::ReportRowPtr RowNamed(codejock::ReportControl& grid, const std::string& name) {
    for (const auto& row : grid.Rows())
      if (Name(row) == name) return row;
    // The failure is recorded without ending the test, and the caller gets null.
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }
  // The user selects one tree row: the tree's selection event follows.
  void FocusTree(const std::string& name) {
    const auto row = RowNamed(Tree(), name);
    Tree().SelectOnly(row);
    Tree().FocusedRow(row);
    Form().Report_SelectionChanged();
  }
  void SelectRows(codejock::ReportControl& grid, std::initializer_list<std::int32_t> rows) {
    grid.ClearSelection();
    for (const std::int32_t i : rows) grid.Row(i)->Selected(true);
    // The first index listed takes the focus, so the list must not be empty; unlike FocusTree, no
    // selection handler is called here.
    grid.FocusedRow(grid.Row(*rows.begin()));
  }
  bool SaveEnabled() { return Form().CommandBars.Action(ID_FILE_SAVE)->Enabled(); }
  std::string EditedName(codejock::ReportControl& grid) {
    const auto row = grid.EditedRow();
    return row ? Name(row) + "." + grid.EditedColumn()->Caption() : "";
  }
};

}  // namespace qy::test
