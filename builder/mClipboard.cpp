#include "builder/mClipboard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/WindowLock.h"
#include "editor/mEventsEdit.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::mClipboard {
namespace {

using namespace mReport;

struct ClipboardColumn {
  const char* caption;
  const char* name;
  std::int32_t width;
};

constexpr std::array<ClipboardColumn, kMenuColumnCount> kColumns = {{
    {"Menu Item", "Item", 100},
    {"Caption", "Caption", 100},
    {"Criteria", "Criteria", 100},
    {"Type", "Type", 100},
    {"Level", "Level", 35},
    {"Sort", "Sort", 35},
    {"Address", "Address", 100},
    {"Selected", "Selected", 100},
    {"Expanded", "Expanded", 100},
}};

bool ClipboardLoaded() {
  return frmClipboard::Exists() && frmClipboard::Instance().IsLoaded();
}

// The items of a new row: empty texts, Type lMenuType, Level, Sort 1.
void FillNewRow(codejock::ReportRecord& record, std::int32_t lMenuType, std::int32_t lLevel) {
  for (std::int32_t i = 0; i < record.ItemCount(); ++i) record.Item(i)->Value(std::string());
  record.Item(kColType)->Value(lMenuType);
  record.Item(kColLevel)->Value(lLevel);
  record.Item(kColSort)->Value(1);
}

// The end of a new Clipboard row: rows made again, icons, the focused row
// expanded or collapsed, the edit opened, the scroll bar and the idle text.
void ShowNewClipboardRow(const codejock::ReportRecordPtr& record, bool bChild) {
  frmClipboard& pane = frmClipboard::Instance();
  codejock::ReportControl& grid = pane.Clipboard;
  const codejock::ReportRowPtr focusedBefore = grid.FocusedRow();
  grid.Populate();
  if (bChild && focusedBefore && focusedBefore->Record()) AssignIcons(focusedBefore->Record(), 0);
  AssignIcons(record, 0);
  if (const codejock::ReportRowPtr focused = grid.FocusedRow(); focused && !focused->GroupRow())
    focused->Expanded(bChild || focused->Index() == 0);
  if (const codejock::ReportRowPtr row = grid.FindRow(*record)) {
    mPanes::FocusRow(grid, row);
    const std::int32_t lColumn = mEditor::FirstEditColumn(grid.Columns());
    if (lColumn >= 0) mPanes::OpenCellEdit(grid, row, grid.Columns().Column(lColumn));
  }
  mEvents::UpdateScrollbar(grid, pane.ScrollBarVert);
  mPanes::ShowIdleText();
}

}  // namespace

std::vector<codejock::ReportRowPtr> SelectedRowsInRowOrder(const codejock::ReportControl& xReport) {
  std::vector<codejock::ReportRowPtr> rows = xReport.SelectedRows();
  std::stable_sort(rows.begin(), rows.end(), [](const codejock::ReportRowPtr& a, const codejock::ReportRowPtr& b) {
    return a->Index() < b->Index();
  });
  return rows;
}

void CleanItems(codejock::ReportRecords& xRecords, std::int32_t lFirstColumn, std::int32_t lSecondColumn) {
  PassOn({"mClipboard.CleanItems(xRecords,lFirstColumn,lSecondColumn)",
          [&] {
            return Values{Variant::Object("ReportRecords", true), lFirstColumn, lSecondColumn};
          }},
         [&] {
           for (const codejock::ReportRecordPtr& record : xRecords.All()) {
             record->Item(lFirstColumn)->Value(std::string());
             if (lSecondColumn != -1) record->Item(lSecondColumn)->Value(std::string());
             CleanItems(record->Childs(), lFirstColumn, lSecondColumn);
           }
         });
}

void InitializeClipboard() {
  std::int32_t lColumn = 0;
  PassOn({"mClipboard.InitializeClipboard", {}, "lColumn", [&] { return Values{lColumn}; }}, [&] {
    codejock::ReportControl& grid = frmClipboard::Instance().Clipboard;
    codejock::ReportColumns& columns = grid.Columns();
    columns.DeleteAll();
    for (lColumn = 0; lColumn < kMenuColumnCount; ++lColumn) {
      const ClipboardColumn& c = kColumns[static_cast<std::size_t>(lColumn)];
      const codejock::ReportColumnPtr column = columns.Add(lColumn, c.caption, c.width);
      column->InternalName(c.name);
      column->Resizable(true);
    }
    for (lColumn = kColItem; lColumn <= kColSort; ++lColumn) {
      const codejock::ReportColumnPtr column = columns.Find(lColumn);
      column->Visible(lColumn <= kColType);
      column->Sortable(false);
    }
    mSettings::LoadReportLayout(grid, "Menu Builder", -1);

    // The switches of the Menu Builder's grids.
    grid.AllowEdit(true);
    grid.FocusSubItems(true);
    grid.MultipleSelection(true);
    codejock::ReportPaintManager& paint = grid.PaintManager();
    paint.HorizontalGridStyle = codejock::xtpReportGridSolid;
    paint.VerticalGridStyle = codejock::xtpReportGridSolid;
    paint.NoItemsText = "There are no items in the Clipboard";

    // After the layout: the working columns never show, Menu Item never goes.
    for (lColumn = kColAddress; lColumn <= kColExpanded; ++lColumn) {
      const codejock::ReportColumnPtr column = columns.Find(lColumn);
      column->Visible(false);
      column->ShowInFieldChooser(false);
      column->AllowRemove(false);
      column->AllowDrag(false);
    }
    const codejock::ReportColumnPtr item = columns.Find(kColItem);
    item->TreeColumn(true);
    item->Editable(false);
    item->AllowRemove(false);
    for (const codejock::ReportColumnPtr& column : columns.All()) column->Sortable(false);
    columns.SortOrder().DeleteAll();
    mEvents::AddReportConstraints(columns);
    columns.Find(kColLevel)->Editable(false);
    // The row icons, from the tree's icon set.
    LoadRowIcons(frmClipboard::Instance().ReportImages);
    grid.Icons(&frmClipboard::Instance().ReportImages);
  });
}

void FocusActiveReport() {
  codejock::ReportControl* grid = nullptr;
  switch (MB().glHasFocus) {
    case 0:
      if (frmReport* form = mPanes::MenuBuilder()) grid = &form->Report;
      break;
    case 1:
      if (frmEditor::Loaded()) grid = &frmEditor::Instance().Editor;
      break;
    case 2:
      if (ClipboardLoaded()) grid = &frmClipboard::Instance().Clipboard;
      break;
    default:
      break;
  }
  if (!grid) return;
  IgnoreErrors([&] { grid->Visible(false); });
  IgnoreErrors([&] { grid->Visible(true); });
  IgnoreErrors([&] { grid->SetFocus(); });
}

void InsertNewClipboardRecord(std::int32_t lMenuType) {
  PassOn({"mClipboard.InsertNewClipboardRecord(lMenuType)", [&] { return Values{lMenuType}; }}, [&] {
    if (!ClipboardLoaded()) return;
    codejock::ReportControl& grid = frmClipboard::Instance().Clipboard;
    if (grid.EditedItem()) grid.EditItem(nullptr, nullptr);
    const codejock::ReportRowPtr focused = grid.FocusedRow();
    codejock::ReportRecordPtr record;
    codejock::ReportRecord* parent = nullptr;
    if (!focused || focused->GroupRow()) {
      record = NewMenuRecord(grid.Records());
    } else if (!(parent = focused->Record()->ParentRecord())) {
      record = NewMenuRecord(grid.Records(), focused->Record()->Index() + 1);
    } else {
      record = NewMenuRecord(parent->Childs(), focused->Record()->Index() + 1);
    }
    FillNewRow(*record, lMenuType, parent ? mPanes::NumberOf(*parent->Item(kColLevel)) + 1 : 1);
    ShowNewClipboardRow(record, false);
  });
}

void AddNewClipboardChild(std::int32_t lMenuType) {
  PassOn({"mClipboard.AddNewClipboardChild(lMenuType)", [&] { return Values{lMenuType}; }}, [&] {
    if (!ClipboardLoaded()) return;
    codejock::ReportControl& grid = frmClipboard::Instance().Clipboard;
    if (grid.EditedItem()) grid.EditItem(nullptr, nullptr);
    const codejock::ReportRowPtr focused = grid.FocusedRow();
    codejock::ReportRecordPtr record;
    std::int32_t lLevel = 1;
    if (!focused || focused->GroupRow()) {
      record = NewMenuRecord(grid.Records());
    } else {
      record = NewMenuRecord(focused->Record()->Childs(), 0);
      lLevel = mPanes::NumberOf(*focused->Record()->Item(kColLevel)) + 1;
    }
    FillNewRow(*record, lMenuType, lLevel);
    ShowNewClipboardRow(record, true);
  });
}

bool DeleteReportSelection(codejock::ReportControl& xReport) {
  return PassOn({"mClipboard.DeleteReportSelection(xReport)"}, [&] {
    const std::vector<codejock::ReportRowPtr> selected = xReport.SelectedRows();
    if (selected.empty()) return false;
    std::int32_t lFocusRowIndex = selected.front()->Index();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      const codejock::ReportRecordPtr& record = (*it)->Record();
      if (!record || !record->InCollection()) continue;
      codejock::ReportRecords& holder = record->ParentRecord() ? record->ParentRecord()->Childs() : xReport.Records();
      holder.RemoveAt(record->Index());
    }
    xReport.Populate();
    if (lFocusRowIndex > xReport.RowCount() - 1) lFocusRowIndex = xReport.RowCount() - 1;
    if (lFocusRowIndex > 0) mPanes::FocusRow(xReport, xReport.Row(lFocusRowIndex));
    return true;
  });
}

void DeleteSelection() {
  PassOn({"mClipboard.DeleteSelection", {}, "glHasFocus", [&] { return Values{MB().glHasFocus}; }}, [&] {
    frmReport* form = mPanes::MenuBuilder();
    if (!form || (MB().glHasFocus != 0 && MB().glHasFocus != 1)) return;
    const bool bTree = MB().glHasFocus == 0;
    if (!bTree && !frmEditor::Loaded()) return;
    codejock::ReportControl& tree = form->Report;
    codejock::ReportControl& grid = bTree ? tree : frmEditor::Instance().Editor;
    const std::vector<codejock::ReportRowPtr> selected = SelectedRowsInRowOrder(grid);
    if (selected.empty()) return;
    if (selected.size() == 1 && (bTree ? selected.front()->Index() == 0 : selected.front()->GroupRow())) return;

    mPanes::FlagChanges();
    std::optional<WindowLock> lock(std::in_place);
    lock->LockWindow(tree.hWnd(), "mClipboard.DeleteSelection");
    CleanItems(tree.Records(), kColSelected, kColExpanded);

    // The focus marker: the row above the first deleted one.
    const std::int32_t lFirstPosition = selected.front()->Index();
    const codejock::ReportRowPtr treeFocused = tree.FocusedRow();
    const std::int32_t lMarkAbove =
        bTree ? lFirstPosition : (lFirstPosition == 1 && treeFocused ? treeFocused->Index() : 0);
    if (lMarkAbove > 0) tree.Row(lMarkAbove - 1)->Record()->Item(kColSelected)->Value(1);

    // The tree records to delete, resolved before any goes.
    std::vector<codejock::ReportRecordPtr> targets;
    const codejock::ReportRecordPtr shown = treeFocused ? treeFocused->Record() : nullptr;
    for (const codejock::ReportRowPtr& row : selected) {
      if (row->GroupRow() || IsRootRecord(*row->Record())) continue;
      if (bTree) {
        targets.push_back(row->Record());
        continue;
      }
      if (!shown) continue;
      const std::int32_t k = row->Record()->Index();
      if (k == 0)
        targets.push_back(shown);
      else if (k - 1 < shown->Childs().Count())
        targets.push_back(shown->Childs().Record(k - 1));
    }
    for (const codejock::ReportRecordPtr& record : targets) {
      if (!record->InCollection()) continue;
      codejock::ReportRecords& holder = record->ParentRecord() ? record->ParentRecord()->Childs() : tree.Records();
      holder.RemoveAt(record->Index());
    }

    tree.Populate();
    tree.ClearSelection();
    for (const codejock::ReportRowPtr& row : tree.Rows()) {
      if (!row->Record() || !mPanes::HasMark(*row->Record()->Item(kColSelected), 1)) continue;
      mPanes::FocusRow(tree, row);
      row->Record()->Item(kColSelected)->Value(0);
      break;
    }
    if (!tree.FocusedRow() && tree.RowCount() > 0) mPanes::FocusRow(tree, tree.Row(0));
    if (const codejock::ReportRowPtr focused = tree.FocusedRow(); focused && focused->Record())
      AssignIcons(focused->Record(), 0);
    if (bTree || lFirstPosition == 1) {
      const codejock::ReportRowPtr focused = tree.FocusedRow();
      if (focused && focused->Index() + 1 < tree.RowCount()) mPanes::FocusRow(tree, tree.Row(focused->Index() + 1));
    }
    mEditor::LoadEditor();
    if (!bTree) {
      codejock::ReportControl& editor = frmEditor::Instance().Editor;
      if (editor.RowCount() > 0) mPanes::FocusRow(editor, editor.Row(std::min(lFirstPosition, editor.RowCount() - 1)));
    }
    lock.reset();
    mPanes::ShowIdleText();
  });
}

}  // namespace qy::mClipboard
