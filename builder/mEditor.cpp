/*
 * Fills the Editor grid with flat copies of the tree's focused entry and its direct children, and
 * carries edited values and order back into the tree. LoadEditor links each child with its Editor
 * record by giving both the same number as Tag; SyncReportOrder finds the pairs by it and
 * re-creates the tree children in the order displayed. CopyRecord and CopyChildRecords do the
 * copying with whole subtrees. InitializeEditor must run first, since loading relies on the
 * columns it sets up. While the write-back opens and closes tree rows, the shared flag
 * gbSkipRowExpanded is held True.
 */
#include "builder/mEditor.h"

#include <algorithm>
#include <array>
#include <string>

#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mEventsEdit.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::mEditor {
namespace {

using namespace mReport;

// Written by LoadEditor only when the tree has a focused row; a load without one leaves the former
// record here.
struct EditorState {
  codejock::ReportRecordPtr gEditorRecord;
};

EditorState& St() {
  return P().State<EditorState>();
}

constexpr std::int32_t kEditorItems = 8;
constexpr const char* kSection = "Menu Builder";

// The Editor's columns: the tree's first eight (its Expanded is absent).
void AddColumns(codejock::ReportControl& xReport, bool bMask) {
  mReport::AddMenuColumns(xReport.Columns(), kEditorItems, bMask);
  for (const codejock::ReportColumnPtr& column : xReport.Columns().All()) column->Resizable(true);
}

// Column 6 is the grid's only grouping column: not sortable by the user,
// sorting descending so that "Selected Item" stands above "Child Item(s)".
void MakeGroupingColumn(codejock::ReportControl& xReport) {
  const codejock::ReportColumnPtr address = xReport.Columns().Find(kColAddress);
  address->Sortable(false);
  address->SortAscending(false);
}

// Exists is asked first, so that Instance is called only for a form that is there.
bool TreeLoaded() {
  return frmReport::Exists() && frmReport::Instance().IsLoaded();
}

// The record of the tree's focused row (nullptr: none).
codejock::ReportRecordPtr TreeFocusedRecord() {
  if (!TreeLoaded()) return nullptr;
  const codejock::ReportRowPtr row = frmReport::Instance().Report.FocusedRow();
  return row ? row->Record() : nullptr;
}

// Copies the values from lFirst to lLast, both included. The target must already have these items,
// and the icons are left for the caller to assign.
void CopyItems(const codejock::ReportRecord& from, codejock::ReportRecord& to, std::int32_t lFirst,
               std::int32_t lLast) {
  for (std::int32_t i = lFirst; i <= lLast; ++i) to.Item(i)->Value(from.Item(i)->Value());
}

}  // namespace

codejock::ReportRecordPtr EditorRecord() {
  return St().gEditorRecord;
}

std::string MenuItemText(const std::string& sCaption) {
  std::string s = sCaption;
  // Each "&" goes, doubled ones too: "&File" becomes "File", and "A&&B" becomes "AB".
  std::erase(s, '&');
  return s;
}

std::int32_t FirstEditColumn(const codejock::ReportColumns& xColumns) {
  if (xColumns.Count() == 0) return -1;
  return xColumns.IndexOf(mReport::FirstVisibleColumn(xColumns));
}

void InitializeEditor() {
  // Declared outside the guarded body so that a failure can report the column being worked on.
  std::int32_t lColumn = 0;
  PassOn({"mEditor.InitializeEditor", {}, "lColumn", [&] { return Values{lColumn}; }}, [&] {
    frmEditor& form = frmEditor::Instance();
    codejock::ReportControl& editor = form.Editor;
    editor.Tag("Editor");
    editor.Visible(true);
    AddColumns(editor, false);
    codejock::ReportColumns& columns = editor.Columns();
    // Starting state only: Caption to Type are shown, the columns after them up to Sort hidden. It
    // is set before the saved layout is loaded, so that the layout can still change it.
    for (lColumn = kColCaption; lColumn <= kColSort; ++lColumn) columns.Find(lColumn)->Visible(lColumn <= kColType);
    mSettings::LoadReportLayout(editor, kSection, -1);

    // The switches of the Menu Builder's grids.
    editor.AllowEdit(true);
    editor.FocusSubItems(true);
    editor.MultipleSelection(true);
    editor.AutoColumnSizing(true);
    codejock::ReportPaintManager& paint = editor.PaintManager();
    paint.HorizontalGridStyle = codejock::xtpReportGridSolid;
    paint.VerticalGridStyle = codejock::xtpReportGridSolid;
    paint.NoItemsText = "Loading...";

    // After the layout: no saved layout brings these back.
    for (const std::int32_t lHidden : {kColAddress, kColSelected, kColItem}) {
      lColumn = lHidden;
      const codejock::ReportColumnPtr column = columns.Find(lHidden);
      column->Visible(false);
      column->ShowInFieldChooser(false);
      column->AllowRemove(false);
      column->AllowDrag(false);
    }
    // Makes every column sortable, the grouping column included, so MakeGroupingColumn has to come
    // after it.
    for (const codejock::ReportColumnPtr& column : columns.All()) column->Sortable(true);
    MakeGroupingColumn(editor);
    mEvents::AddReportConstraints(columns);
    columns.Find(kColLevel)->Editable(false);
    // The row icons, from the tree's icon set.
    LoadRowIcons(form.ReportImages);
    editor.Icons(&form.ReportImages);

    form.EditorMask.Visible(false);
    form.EditorMask.Tag("EditorMask");
    AddColumns(form.EditorMask, true);
    // Comes last because the load looks up the Address column and groups by it.
    LoadEditor();
  });
}

// Rebuilds all rows from the tree. Values changed only in the Editor are lost, so they must be
// written back before this is called. Items are appended in column order, which is why an empty or
// numbered Address item has to stand before the Selected one.
void LoadEditor() {
  PassOn({"mEditor.LoadEditor"}, [&] {
    frmEditor& form = frmEditor::Instance();
    codejock::ReportControl& editor = form.Editor;
    // An edit still open ends with the rows it edits, its text dropped; the
    // edit keys come back as at every end of an edit (below).
    const bool bEditing = editor.EditedItem() != nullptr;
    editor.Records().DeleteAll();
    editor.Columns().GroupsOrder().DeleteAll();
    const codejock::ReportRecordPtr tree = TreeFocusedRecord();
    if (tree) {
      codejock::ReportRecordPtr entry = editor.Records().Add();
      St().gEditorRecord = tree;
      // The root is shown with the application title as its Caption, and its columns from Caption
      // to Sort are locked against editing.
      if (IsRootRecord(*tree)) {
        entry->AddItem(tree->Item(kColItem)->Value());
        entry->AddItem(G().gsAppTitle);
        for (std::int32_t i = kColCriteria; i <= kColAddress; ++i) entry->AddItem(std::string());
        for (std::int32_t i = kColCaption; i <= kColSort; ++i) entry->Item(i)->Editable(false);
        entry->Item(kColLevel)->Value(tree->Item(kColLevel)->Value());
      } else {
        for (std::int32_t i = kColItem; i <= kColSort; ++i) entry->AddItem(tree->Item(i)->Value());
        entry->AddItem(std::string());
        entry->AddItem(tree->Item(kColSelected)->Value());
        entry->Item(kColType)->Icon(tree->Item(kColType)->Icon());
      }
      // The group caption hangs on the Address item, the column the grid is grouped by. The item's
      // own value is empty here and the link number for the children.
      entry->Item(kColAddress)->GroupCaption(kSelectedItemGroup);

      std::int32_t n = 0;
      for (const codejock::ReportRecordPtr& child : tree->Childs().All()) {
        ++n;
        // The icons are assigned to the tree child first, since its Type icon is copied to the
        // Editor record a few lines down.
        AssignIcons(child, 0);
        const codejock::ReportRecordPtr row = editor.Records().Add();
        // Numbers from an earlier load are overwritten, so the tags of the children are unique
        // within this entry: three children get "1", "2" and "3".
        child->Tag(std::to_string(n));
        row->Tag(std::to_string(n));
        for (std::int32_t i = kColItem; i <= kColSort; ++i) row->AddItem(child->Item(i)->Value());
        row->AddItem(n);
        // Brings the mark of freshly pasted entries into the Editor, where PasteFromClipboard
        // selects rows by it.
        row->AddItem(child->Item(kColSelected)->Value());
        row->Item(kColType)->Icon(child->Item(kColType)->Icon());
        row->Item(kColAddress)->GroupCaption(kChildItemsGroup);
      }
      editor.Columns().GroupsOrder().Add(editor.Columns().Find(kColAddress));
      // Repeated at each load, so that the group order is descending again whatever was set since
      // the last one.
      MakeGroupingColumn(editor);
    }
    editor.Populate();
    // Only when the edit is really over: if an item is still being edited after the rows were
    // rebuilt, the keys stay as they are.
    if (bEditing && !editor.EditedItem()) mPanes::RestoreEditKeys();
    if (tree) {
      const codejock::ReportRowPtr focused = editor.FocusedRow();
      // Row 0 is the heading of the first group and holds no entry, so a missing focus or one on
      // the heading moves to row 1, the entry itself.
      if ((!focused || focused->Index() == 0) && editor.RowCount() > 1) {
        editor.SelectOnly(editor.Row(1));
        editor.FocusedRow(editor.Row(1));
      }
    }
    mEvents::UpdateScrollbar(editor, form.ScrollBarVert);
  });
}

// Takes the children in the order the Editor displays them, appends a copy of each to the parent
// and removes the older record. Example: tree A B C, Editor C A B. The steps give A B C, then B C
// A, then C A B. A child without a matching Editor row is not touched and so ends up before the
// moved ones.
void SyncReportOrder() {
  Handled({"mEditor.SyncReportOrder"},
          [&] {
            if (!TreeLoaded() || !frmEditor::Loaded()) return;
            codejock::ReportControl& report = frmReport::Instance().Report;
            const codejock::ReportRowPtr treeRow = report.FocusedRow();
            if (!treeRow || treeRow->GroupRow()) return;
            const codejock::ReportRecordPtr parent = treeRow->Record();
            codejock::ReportControl& editor = frmEditor::Instance().Editor;
            // Fewer than two rows means no entry is displayed; one reload is tried before giving
            // up.
            if (editor.RowCount() < 2) {
              LoadEditor();
              if (editor.RowCount() < 2) return;
            }
            MB().gbSkipRowExpanded = true;
            // The children need rows of their own, because CopyRecord does nothing for a record
            // that no tree row shows.
            treeRow->Expanded(true);
            if (editor.Records().Count() > 1 && editor.RowCount() > 2) {
              // Row 0 is the first heading, row 1 the entry and row 2 the heading of the children.
              // With three children ChildCount is 3, and the loop runs over rows 3 to 5.
              const codejock::ReportRowPtr heading = editor.Row(2);
              const std::int32_t lLast = heading->Index() + heading->ChildCount();
              for (std::int32_t r = heading->Index() + 1; r <= lLast; ++r) {
                const codejock::ReportRecordPtr e = editor.Row(r)->Record();
                if (!e) continue;
                codejock::ReportRecordPtr c;
                // Matched by Tag and not by position, as the user may have sorted the Editor and
                // the loop itself reorders the tree children.
                for (const codejock::ReportRecordPtr& child : parent->Childs().All())
                  if (child->Tag() == e->Tag()) {
                    c = child;
                    break;
                  }
                if (!c) continue;
                // The Item text follows the Caption, so it is derived anew before both are written
                // to the tree.
                e->Item(kColItem)->Value(MenuItemText(e->Item(kColCaption)->Caption()));
                CopyItems(*e, *c, kColItem, kColSort);
                AssignIcons(c, 0);
                // Editor records have no child records, so the number of children is taken from
                // the tree child.
                AssignIcons(e, c->Childs().Count());
                const std::int32_t lBefore = parent->Childs().Count();
                CopyRecord(c, -1);
                // The older record goes only once its copy exists.
                if (parent->Childs().Count() > lBefore) parent->Childs().RemoveAt(c->Index());
              }
            }
            editor.Populate();
            if (MB().gbReportSorting) {
              // The sort walks the whole tree: only this row's children
              // changed, so only its rows are laid out anew (closed and
              // opened again) rather than the whole tree once per row.
              MB().gbSkipRowExpanded = true;
              treeRow->Expanded(false);
              treeRow->Expanded(true);
            } else {
              report.Populate();
            }
            // The cleanUp step below resets the flag as well, for a run that fails before this
            // line.
            MB().gbSkipRowExpanded = false;
          },
          {.cleanUp = [&](Failure&) { MB().gbSkipRowExpanded = false; }, .flags = EA_DEFAULT});
}

// The copy goes to the same parent as Record, or to the top level when it has none. Record itself
// stays; removing it is up to the caller.
void CopyRecord(const codejock::ReportRecordPtr& Record, std::int32_t iIndex) {
  PassOn({"mEditor.CopyRecord(Record,iIndex)",
          [&] {
            return Values{Variant::Object("ReportRecord", static_cast<bool>(Record)), iIndex};
          }},
         [&] {
           if (!Record || !TreeLoaded()) return;
           codejock::ReportControl& report = frmReport::Instance().Report;
           if (!report.FindRow(*Record)) return;
           codejock::ReportRecords& holder =
               Record->ParentRecord() ? Record->ParentRecord()->Childs() : report.Records();
           const codejock::ReportRecordPtr copy = iIndex == -1 ? holder.Add() : holder.Insert(iIndex);
           // The copy keeps the link number, so it still matches its Editor record after the older
           // one is removed.
           copy->Tag(Record->Tag());
           for (std::int32_t i = 0; i < Record->ItemCount(); ++i) copy->AddItem(Record->Item(i)->Value());
           for (const std::int32_t i : {kColItem, kColType})
             if (i < Record->ItemCount()) copy->Item(i)->Icon(Record->Item(i)->Icon());
           CopyChildRecords(*Record, *copy);
         });
}

// InsertRecord gets the copies appended after any children it already has. Tags are not carried
// over below the first level: only the direct children of the entry shown are linked, and
// LoadEditor numbers them at each load.
void CopyChildRecords(const codejock::ReportRecord& Record, codejock::ReportRecord& InsertRecord) {
  for (const codejock::ReportRecordPtr& child : Record.Childs().All()) {
    const codejock::ReportRecordPtr copy = InsertRecord.Childs().Add();
    for (std::int32_t i = 0; i < child->ItemCount(); ++i) copy->AddItem(child->Item(i)->Value());
    for (const std::int32_t i : {kColItem, kColType})
      if (i < child->ItemCount()) copy->Item(i)->Icon(child->Item(i)->Icon());
    CopyChildRecords(*child, *copy);
  }
}

}  // namespace qy::mEditor
