// The Menu Builder's editing commands: Edit Menu Item (Enter), which starts
// or ends the in-place edit of the grid with the focus; the Clipboard pane's
// commands; and sorting the tree or the children of the entry the Editor
// pane shows.
#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mEventsEdit.h"
#include "platform/Machine.h"

namespace qy {
namespace {

namespace cmd = MenuBuilderCommand;

// Whether a column may take an edit from Enter: shown and not Level.
bool EditTarget(const codejock::ReportColumnPtr& column) {
  return column && column->Visible() && column->ItemIndex() != mReport::kColLevel;
}

// The first column from position lFrom on that may take the edit (nullptr:
// none).
codejock::ReportColumnPtr FirstEditTarget(const codejock::ReportColumns& columns, std::int32_t lFrom) {
  for (std::int32_t i = lFrom; i < columns.Count(); ++i)
    if (EditTarget(columns.Column(i))) return columns.Column(i);
  return nullptr;
}

// Whether the Field Chooser window is loaded.
bool FieldChooserLoaded(platform::Machine& machine) {
  for (const std::shared_ptr<forms::Form>& form : forms::LoadedForms(machine))
    if (form->Name() == "frmFields") return true;
  return false;
}

// Whether the Editor pane shows the root: only the root's Caption is not
// editable.
bool RootShown() {
  const codejock::ReportRecordPtr shown = mEditor::EditorRecord();
  return shown && !shown->Item(mReport::kColCaption)->Editable();
}

// Ends the in-place edit of the grid and leaves the row focused without a
// focused column.
void EndEdit(codejock::ReportControl& grid, const codejock::ReportRowPtr& row) {
  grid.EditItem(nullptr, nullptr);
  if (row) grid.FocusedRow(row);
  grid.FocusedColumn(nullptr);
}

// The sort keys of a grid: Sort first, then the column lColumn, both in the
// one direction.
void SetSortKeys(codejock::ReportColumns& columns, std::int32_t lColumn, bool bSortAscending) {
  columns.SortOrder().DeleteAll();
  for (const std::int32_t lKey : {static_cast<std::int32_t>(mReport::kColSort), lColumn}) {
    const codejock::ReportColumnPtr column = columns.Find(lKey);
    if (!column) continue;
    column->SortAscending(bSortAscending);
    columns.SortOrder().Add(column);
  }
}

}  // namespace

void frmReport::ShortcutKeys(std::int32_t ControlID) {
  std::int32_t lRow = -1;
  std::int32_t lColumn = -1;
  PassOn({"frmReport.ShortcutKeys(ControlID)", [&] { return Values{ControlID}; }, "lRow,lColumn,glHasFocus,glView",
          [&] {
            return Values{lRow, lColumn, MB().glHasFocus, MB().glView};
          }},
         [&] {
           // Step 1: the focused row (the first, or in the Editor the shown
           // entry, when none is) and the focused column when it may take
           // the edit. A grid without that row (an empty pane) does nothing.
           codejock::ReportControl* grid = nullptr;
           if (MB().glHasFocus == 0)
             grid = &Report;
           else if (MB().glHasFocus == 1 && frmEditor::Loaded())
             grid = &frmEditor::Instance().Editor;
           else if (MB().glHasFocus == 2 && frmClipboard::Exists() && frmClipboard::Instance().IsLoaded())
             grid = &frmClipboard::Instance().Clipboard;
           if (!grid) return;
           if (!grid->FocusedRow()) {
             const codejock::ReportRowPtr first = mPanes::RowAt(*grid, MB().glHasFocus == 1 ? 1 : 0);
             if (!first) return;
             grid->FocusedRow(first);
           }
           lRow = grid->FocusedRow()->Index();
           const codejock::ReportColumnPtr focusedColumn = grid->FocusedColumn();
           if (EditTarget(focusedColumn)) lColumn = grid->Columns().IndexOf(focusedColumn);
           if (ControlID != cmd::ID_EDIT_EDIT_RECORD) return;

           if (MB().glHasFocus == 0 && MB().glView == 0) {
             if (ReportEditing()) {
               EndEdit(Report, mPanes::RowAt(Report, lRow));
               return;
             }
             if (Report.RowCount() <= 1) return;
             if (lRow == 0) lRow = 1;  // the root is never edited
             const codejock::ReportRowPtr row = mPanes::RowAt(Report, lRow);
             if (!row) return;
             Report.FocusedRow(row);
             const codejock::ReportColumnPtr column =
                 lColumn == -1 ? FirstEditTarget(Report.Columns(), 1) : Report.Columns().Column(lColumn);
             if (column) mPanes::OpenCellEdit(Report, row, column);
           } else if (MB().glHasFocus == 0 && MB().glView == 1) {
             // The edit takes place in the Editor pane.
             frmEditor& pane = frmEditor::Instance();
             codejock::ReportControl& editor = pane.Editor;
             pane.EditorHasFocus();
             if (!editor.FocusedRow())
               if (const codejock::ReportRowPtr shown = mPanes::RowAt(editor, 1)) editor.FocusedRow(shown);
             if (!editor.FocusedRow()) return;
             lRow = editor.FocusedRow()->Index();
             if (RootShown() && lRow < 3) lRow = 3;
             const codejock::ReportRowPtr row = mPanes::RowAt(editor, lRow);
             if (!row) return;
             if (editor.EditedItem()) editor.EditItem(nullptr, nullptr);
             editor.FocusedRow(row);
             // The tree's column stands for the Editor's column of the same
             // item, when the Editor shows it.
             codejock::ReportColumnPtr column;
             if (lColumn != -1) {
               const codejock::ReportColumnPtr treeColumn = Report.Columns().Column(lColumn);
               column = editor.Columns().Find(treeColumn->ItemIndex());
               if (!EditTarget(column)) column = nullptr;
             }
             if (!column) column = FirstEditTarget(editor.Columns(), 0);
             if (!column) return;
             if (FieldChooserLoaded(machine()))
               pane.EditEditorItem(row->Index(), column->ItemIndex(), 1);
             else
               mPanes::OpenCellEdit(editor, row, column);
           } else if (MB().glHasFocus == 1) {
             codejock::ReportControl& editor = *grid;
             const codejock::ReportRowPtr row = editor.FocusedRow();
             if (editor.EditedItem()) {
               EndEdit(editor, row);
               ReportHasFocus();
               return;
             }
             if (row->Index() <= 2 && RootShown()) return;
             const codejock::ReportColumnPtr column =
                 lColumn == -1 ? FirstEditTarget(editor.Columns(), 0) : editor.Columns().Column(lColumn);
             if (column) mPanes::OpenCellEdit(editor, row, column);
           } else if (MB().glHasFocus == 2) {
             codejock::ReportControl& clipboard = *grid;
             const codejock::ReportRowPtr row = mPanes::RowAt(clipboard, lRow);
             if (clipboard.EditedItem()) {
               EndEdit(clipboard, row);
               return;
             }
             if (!row) return;
             clipboard.FocusedRow(row);
             const codejock::ReportColumnPtr column =
                 lColumn == -1 ? FirstEditTarget(clipboard.Columns(), 1) : clipboard.Columns().Column(lColumn);
             if (column) mPanes::OpenCellEdit(clipboard, row, column);
           }
         });
}

void frmReport::ClipboardMenu(std::int32_t ControlID) {
  PassOn({"frmReport.ClipboardMenu(ControlID)", [&] { return Values{ControlID}; }}, [&] {
    frmClipboard& pane = frmClipboard::Instance();
    switch (ControlID) {
      case cmd::ID_CLIPBOARD_PASTE_INCLUDE_CHILDREN:
        ToggleCommand(ControlID);
        break;
      case cmd::ID_EDIT_DELETE_SELECTION:
        if (mClipboard::DeleteReportSelection(pane.Clipboard)) {
          mEvents::UpdateScrollbar(pane.Clipboard, pane.ScrollBarVert);
          ChangesState(true);
        }
        break;
      case cmd::ID_CLIPBOARD_EMPTY_CLIPBOARD:
        pane.Clipboard.Records().DeleteAll();
        pane.Clipboard.Populate();
        mEvents::UpdateScrollbar(pane.Clipboard, pane.ScrollBarVert);
        break;
      default:
        break;
    }
    pane.EnableClipboardButtons();
  });
}

void frmReport::SortReport(bool bSortAscending) {
  Handled(
      {"frmReport.SortReport(bSortAscending)", [&] { return Values{bSortAscending}; }},
      [&] {
        if (MB().glSortColumn == mReport::kColCaption) MB().glSortColumn = mReport::kColItem;
        frmEditor& pane = frmEditor::Instance();
        codejock::ReportControl& editor = pane.Editor;
        SetSortKeys(editor.Columns(), MB().glSortColumn, bSortAscending);
        if (MB().glHasFocus == 0) {
          SetSortKeys(Report.Columns(), MB().glSortColumn, bSortAscending);
          const std::string sText =
              bSortAscending ? "Sorting items in ascending order" : "Sorting items in descending order";
          IdleText(sText);
          ReportMask.PaintManager().NoItemsText = sText + "...";
          pane.EditorMask.PaintManager().NoItemsText = sText + "...";
          mReport::SortControls controls;
          controls.reportMask = &ReportMask;
          controls.editor = &editor;
          controls.editorMask = &pane.EditorMask;
          controls.editorScrollBar = &pane.ScrollBarVert;
          controls.lColumnTheme = MB().glColumnTheme;
          mReport::SortAll(controls);
          IdleText(mReport::GetIdleText());
        } else {
          editor.Populate();
          mEditor::SyncReportOrder();
        }
        Report.Columns().SortOrder().DeleteAll();
        editor.Columns().SortOrder().DeleteAll();
        Report.Populate();
        mEditor::LoadEditor();
        UpdateTreeScrollbar();
        MB().gbSkipRowExpanded = false;
        ChangesState(true);
      },
      ErrSteps<void>{.cleanUp = [&](Failure&) { MB().gbSkipRowExpanded = false; }, .flags = EA_DEFAULT});
}

}  // namespace qy
