// The Editor pane's new rows, sort indexes and header sort.
#include <string>

#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "editor/mEventsEdit.h"

namespace qy::mEditor {
namespace {

using namespace mReport;

using mPanes::NumberOf;

}  // namespace

void AddNewEditorRecord(std::int32_t lMenuType, bool& bAddChild) {
  Handled({"mEditor.AddNewEditorRecord(lMenuType,bAddChild)",
           [&] {
             return Values{lMenuType, bAddChild};
           }},
          [&] {
            frmReport* form = mPanes::MenuBuilder();
            if (!form || !frmEditor::Loaded()) return;
            codejock::ReportControl& report = form->Report;
            frmEditor& pane = frmEditor::Instance();
            codejock::ReportControl& editor = pane.Editor;

            // 1.
            if (!editor.FocusedRow() && editor.RowCount() > 1) editor.FocusedRow(editor.Row(1));
            if (editor.EditedItem()) editor.EditItem(nullptr, nullptr);
            // 2.
            const codejock::ReportRowPtr shownRow = EditorRecord() ? report.FindRow(*EditorRecord()) : nullptr;
            if (shownRow) {
              MB().gbSkipRowExpanded = true;
              shownRow->Expanded(true);
            }
            // 3. A child row asked to take a child becomes the selected entry.
            const codejock::ReportRowPtr focused = editor.FocusedRow();
            if (bAddChild && focused && focused->Index() > 2 && focused->Record() && EditorRecord()) {
              const std::int32_t k = focused->Record()->Index();
              const codejock::ReportRecords& children = EditorRecord()->Childs();
              if (k - 1 >= 0 && k - 1 < children.Count()) {
                if (const codejock::ReportRowPtr childRow = report.FindRow(*children.Record(k - 1))) {
                  report.SelectOnly(childRow);
                  report.FocusedRow(childRow);
                  form->Report_SelectionChanged();
                  MB().gbSkipRowExpanded = true;
                  if (const codejock::ReportRowPtr again = report.FindRow(*children.Record(k - 1)))
                    again->Expanded(true);
                }
              }
            }
            // 4.
            report.Redraw();
            const codejock::ReportRecordPtr parent = EditorRecord();
            if (!parent) return;

            // 5. and 6.
            const codejock::ReportRowPtr at = editor.FocusedRow();
            codejock::ReportRecordPtr entry;
            codejock::ReportRecordPtr tree;
            if (!at || at->GroupRow()) {
              entry = editor.Records().Add();
              tree = NewMenuRecord(parent->Childs());
            } else {
              const std::int32_t lPosition = at->Record()->Index();
              entry = editor.Records().Insert(lPosition + 1);
              tree = NewMenuRecord(parent->Childs(), lPosition);
            }
            const std::string sPairing = std::to_string(parent->Childs().Count());
            const codejock::ReportRowPtr entryRow = mPanes::RowAt(editor, 1);
            const std::int32_t lLevel =
                entryRow && entryRow->Record() ? NumberOf(*entryRow->Record()->Item(kColLevel)) + 1 : 1;
            for (std::int32_t i = kColItem; i <= kColSelected; ++i) entry->AddItem(std::string());
            entry->Item(kColType)->Value(lMenuType);
            entry->Item(kColLevel)->Value(lLevel);
            entry->Item(kColSort)->Value(1);
            entry->Item(kColAddress)->Value(parent->Childs().Count());
            entry->Item(kColAddress)->GroupCaption(kChildItemsGroup);
            entry->Tag(sPairing);
            tree->Tag(sPairing);

            // 7.
            editor.Populate();
            report.Populate();
            SyncReportOrder();
            // 8.
            if (const codejock::ReportRowPtr treeFocused = report.FocusedRow(); treeFocused && treeFocused->Record()) {
              AssignIcons(treeFocused->Record(), 0);
              if (entryRow && entryRow->Record())
                AssignIcons(entryRow->Record(), treeFocused->Record()->Childs().Count());
            }
            AssignIcons(entry, 0);
            // 9.
            if (const codejock::ReportRowPtr newRow = editor.FindRow(*entry)) {
              editor.SelectOnly(newRow);
              editor.FocusedRow(newRow);
              const std::int32_t lColumn = FirstEditColumn(editor.Columns());
              if (lColumn >= 0) mPanes::OpenCellEdit(editor, newRow, editor.Columns().Column(lColumn));
            }
            // 10.
            mEvents::UpdateScrollbar(report, form->ScrollBarVert);
            mEvents::UpdateScrollbar(editor, pane.ScrollBarVert);
            MB().gbSkipRowExpanded = false;
            mPanes::FlagChanges();
            mPanes::ShowIdleText();
          },
          {.cleanUp = [&](Failure&) { MB().gbSkipRowExpanded = false; }, .flags = EA_DEFAULT});
}

void SortIndex(bool bClear) {
  PassOn({"mEditor.SortIndex(bClear)", [&] { return Values{bClear}; }}, [&] {
    if (!frmEditor::Loaded()) return;
    codejock::ReportControl& editor = frmEditor::Instance().Editor;
    bool bChildren = false;
    if (editor.Records().Count() > 1 && editor.RowCount() > 2) {
      const codejock::ReportRowPtr heading = editor.Row(2);
      const std::int32_t lLast = heading->Index() + heading->ChildCount();
      for (std::int32_t r = heading->Index() + 1; r <= lLast; ++r) {
        const codejock::ReportRecordPtr record = editor.Row(r)->Record();
        if (record) record->Item(kColSort)->Value(bClear ? 1 : r - 2);
      }
      bChildren = true;
    }
    editor.Populate();
    SyncReportOrder();
    // New Sort values are a change to save, as a header sort is.
    if (bChildren) mPanes::FlagChanges();
  });
}

void SortEditor(bool bSortAscending) {
  PassOn({"mEditor.SortEditor(bSortAscending)", [&] { return Values{bSortAscending}; }}, [&] {
    if (!frmEditor::Loaded()) return;
    if (MB().glSortColumn == kColCaption) MB().glSortColumn = kColItem;
    codejock::ReportControl& editor = frmEditor::Instance().Editor;
    codejock::ReportColumns& columns = editor.Columns();
    columns.SortOrder().DeleteAll();
    for (const std::int32_t lKey : {static_cast<std::int32_t>(kColSort), MB().glSortColumn}) {
      const codejock::ReportColumnPtr column = columns.Find(lKey);
      if (!column) continue;
      column->SortAscending(bSortAscending);
      columns.SortOrder().Add(column);
    }
    editor.Populate();
    SyncReportOrder();
    mPanes::FlagChanges();
  });
}

}  // namespace qy::mEditor
