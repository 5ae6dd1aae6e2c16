// The Menu Builder's tree answering the user: which in-place edits start
// and what a changed cell does to its row, the dialog button of a cell and
// the deferred edit after it, the mouse, the keys, opened and closed rows,
// the row menu and the drag and drop of rows.
#include <algorithm>
#include <string>
#include <vector>

#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mToolsWindows.h"
#include "editor/mConstraints.h"
#include "editor/mEventsDrop.h"
#include "editor/mEventsEdit.h"
#include "menus/CBar.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using namespace mReport;
using codejock::ReportColumnPtr;
using codejock::ReportRowPtr;

// The position of a column in the tree's collection (-1: none).
std::int32_t PositionOf(codejock::ReportControl& grid, const ReportColumnPtr& column) {
  return column ? grid.Columns().IndexOf(column) : -1;
}

// Whether the focused column stands where Tab must pass over it: the first
// position, or the Level column.
bool PassedOverByTab(codejock::ReportControl& grid) {
  const ReportColumnPtr column = grid.FocusedColumn();
  return !column || PositionOf(grid, column) == 0 || column->ItemIndex() == kColLevel;
}

}  // namespace

void frmReport::WireReport() {
  Report.RequestEdit = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column,
                              const codejock::ReportRecordItemPtr& Item,
                              bool& Cancel) { Report_RequestEdit(Row, Column, Item, Cancel); };
  Report.ValueChanging = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column,
                                const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue,
                                bool& Cancel) { Report_ValueChanging(Row, Column, Item, NewValue, Cancel); };
  Report.ValueChanged = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column,
                               const codejock::ReportRecordItemPtr& Item) { Report_ValueChanged(Row, Column, Item); };
  Report.EditCanceled = [this](const ReportRowPtr& Row, const ReportColumnPtr& Column,
                               const codejock::ReportRecordItemPtr& Item) { Report_EditCanceled(Row, Column, Item); };
  Report.InplaceButtonDown = [this](const codejock::ReportInplaceButton& Button) { Report_InplaceButtonDown(Button); };
  EditTimer.TimerEvent = [this] { EditTimer_Timer(); };
  picProgress.Resize = [this] { picProgress_Resize(); };
  Report.MouseDown = [this](int Button, int Shift, double X, double Y) { Report_MouseDown(Button, Shift, X, Y); };
  Report.MouseUp = [this](int Button, int Shift, double X, double Y) { Report_MouseUp(Button, Shift, X, Y); };
  Report.PreviewKeyDown = [this](int& KeyCode, int Shift, bool& Cancel) {
    Report_PreviewKeyDown(KeyCode, Shift, Cancel);
  };
  Report.RowExpanded = [this](const ReportRowPtr& Row) { Report_RowExpanded(Row); };
  Report.RowRClick = [this](const ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item) {
    Report_RowRClick(Row, Item);
  };
  Report.BeginDrag = [this](std::vector<codejock::ReportRecordPtr>& Records) { Report_BeginDrag(Records); };
  Report.DropRecordsEx = [this](const codejock::ReportRecordPtr& TargetRecord,
                                std::vector<codejock::ReportRecordPtr>& Records,
                                bool Above) { Report_DropRecordsEx(TargetRecord, Records, Above); };
}

// --- In-place editing ---------------------------------------------------------------

void frmReport::Report_RequestEdit(const ReportRowPtr& Row, const ReportColumnPtr& Column,
                                   const codejock::ReportRecordItemPtr& Item, bool& Cancel) {
  TopLevel({"frmReport.Report_RequestEdit(Row,Column,Item,Cancel)"}, [&] {
    // The deferred edit opens its own cell once its tick comes.
    if (EditTimer.Enabled()) {
      Cancel = true;
      return;
    }
    mEvents::RequestEditEvent(Row, Column, Item, Cancel, mConstraints::CategoryConstraints());
    mPanes::RemoveEditKeys();
  });
}

void frmReport::Report_ValueChanged(const ReportRowPtr& Row, const ReportColumnPtr& Column,
                                    const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  std::int32_t lColumnIndex = -1;
  std::int32_t lRowIndex = -1;
  std::int32_t lMenuIndex = 0;
  TopLevel({"frmReport.Report_ValueChanged(Row,Column,Item)",
            {},
            "lColumnIndex,lRowIndex,lMenuIndex",
            [&] {
              return Values{lColumnIndex, lRowIndex, lMenuIndex};
            }},
           [&] {
             if (!Column || !Row || Row->GroupRow()) return;
             lColumnIndex = Column->ItemIndex();
             if (lColumnIndex == kColItem) return;
             lRowIndex = Row->Index();
             mPanes::FlagChanges();
             const codejock::ReportRecordPtr record = Row->Record();
             lMenuIndex = RowType(*record);
             // The Item text, the criteria lists and the Type warning.
             mPanes::CommitCell(*record, lColumnIndex);
             if ((lColumnIndex == kColCriteria || lColumnIndex == kColType) && !G().gbInPlaceButton)
               AssignIcons(record, 0);
             mPanes::RestoreEditKeys();
           });
}

void frmReport::Report_EditCanceled(const ReportRowPtr& Row, const ReportColumnPtr& Column,
                                    const codejock::ReportRecordItemPtr& Item) {
  (void)Row, (void)Column, (void)Item;
  TopLevel({"frmReport.Report_EditCanceled(Row,Column,Item)"}, [] { mPanes::RestoreEditKeys(); });
}

void frmReport::Report_InplaceButtonDown(const codejock::ReportInplaceButton& Button) {
  const mPanes::Pane pane{Report, ScrollBarVert, EditTimer, mlEditRow, mlEditColumn};
  mPanes::InplaceButtonDown("frmReport.Report_InplaceButtonDown(Button)", pane, Button,
                            [&](const codejock::ReportRecordPtr&) { Report.Populate(); });
}

void frmReport::EditTimer_Timer() {
  const mPanes::Pane pane{Report, ScrollBarVert, EditTimer, mlEditRow, mlEditColumn};
  mPanes::EditTimerTick("frmReport.EditTimer_Timer", pane);
}

// --- Mouse -----------------------------------------------------------------------------

void frmReport::Report_MouseDown(int Button, int Shift, double X, double Y) {
  mPanes::MouseDown("frmReport.Report_MouseDown(Button,Shift,X,Y)", Button, Shift, X, Y, [&] { ReportHasFocus(); });
}

void frmReport::Report_MouseUp(int Button, int Shift, double X, double Y) {
  // A right click on a header opens the column menu for that column: sort
  // it, never renumber the sort index here, and remove it unless it is the
  // Item column.
  const auto header = [&](const ReportColumnPtr& column, int lButton) {
    if ((lButton & forms::vbRightButton) == 0) return;
    MB().glSortColumn = column->ItemIndex();
    mPanes::ShowCommand(mPanes::ID_FIELDS_SORT_ASCENDING, true);
    mPanes::ShowCommand(mPanes::ID_FIELDS_SORT_DESCENDING, true);
    mPanes::ShowCommand(mPanes::ID_SORT_INDEX, false);
    mPanes::ShowCommand(mPanes::ID_CLEAR_SORT_INDEX, false);
    mPanes::ShowCommand(mPanes::ID_FIELDS_REMOVE_COLUMN, column->ItemIndex() != kColItem);
    CBar::ShowContextPopup(CommandBars, ID_FIELDS_POPUP);
  };
  mPanes::MouseUp("frmReport.Report_MouseUp(Button,Shift,X,Y)", Report, Button, Shift, X, Y, this, header);
}

void frmReport::Report_RowRClick(const ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  TopLevel({"frmReport.Report_RowRClick(Row,Item)"}, [&] {
    // A row menu over a multiple selection acts on all of it.
    if (Row && Report.SelectedRows().size() < 2) mPanes::FocusRow(Report, Row);
    CBar::ShowContextPopup(CommandBars, ID_POPUP);
  });
}

// --- Keys ------------------------------------------------------------------------------

void frmReport::Report_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel) {
  std::int32_t lRow = -1;
  std::int32_t lColumn = -1;
  std::int32_t lFirstVisibleColumn = -1;
  TopLevel(
      {"frmReport.Report_PreviewKeyDown(KeyCode,Shift,Cancel)",
       [&] {
         return Values{KeyCode, Shift, Cancel};
       },
       "lRow,lColumn,lFirstVisibleColumn,glView",
       [&] {
         return Values{lRow, lColumn, lFirstVisibleColumn, MB().glView};
       }},
      [&] {
        if (KeyCode == platform::VK_SHIFT || KeyCode == platform::VK_CONTROL) return;
        const ReportRowPtr focused = Report.FocusedRow();
        if (!focused || focused->GroupRow()) return;
        codejock::ReportColumns& columns = Report.Columns();
        lFirstVisibleColumn = PositionOf(Report, FirstVisibleColumn(columns));
        lRow = focused->Index();
        const ReportColumnPtr focusedColumn = Report.FocusedColumn();
        const bool bColumnUsable = focusedColumn && focusedColumn->Visible() && focusedColumn->ItemIndex() != kColLevel;
        lColumn = bColumnUsable ? PositionOf(Report, focusedColumn) : lFirstVisibleColumn;
        bool bCellEditable = true;
        if (focusedColumn && focusedColumn->ItemIndex() < focused->Record()->ItemCount())
          bCellEditable = focused->Record()->Item(focusedColumn->ItemIndex())->Editable();
        const bool bEditing = Report.EditedItem() != nullptr;
        const auto column = [&](std::int32_t lPosition) -> ReportColumnPtr {
          return lPosition >= 0 && lPosition < columns.Count() ? columns.Column(lPosition) : nullptr;
        };
        const auto endEdit = [&] {
          if (Report.EditedItem()) Report.EditItem(nullptr, nullptr);
        };
        const auto focusCell = [&] {
          mPanes::FocusRow(Report, mPanes::RowAt(Report, lRow));
          Report.FocusedColumn(column(lColumn));
        };
        const bool bMenuEditorView = MB().glView == 0;

        switch (KeyCode) {
          case platform::VK_DELETE:
            if (bEditing) return;
            mClipboard::DeleteSelection();
            mEvents::UpdateScrollbar(Report, ScrollBarVert);
            return;
          case platform::VK_TAB: {
            KeyCode = 0;
            if (!bEditing && bCellEditable) {
              const std::vector<ReportRowPtr> selected = Report.SelectedRows();
              if (selected.size() == 1) selected.front()->Expanded(!selected.front()->Expanded());
              return;
            }
            if (!bMenuEditorView) return;
            const bool bBack = Shift == 1;
            // Back from the first edit cell of the first entry: nowhere to
            // go (a hidden or Level column focused is not that cell).
            const std::int32_t lFocusedPosition = focusedColumn ? PositionOf(Report, focusedColumn) : -1;
            if (bBack && lRow == 1 && lFocusedPosition == lFirstVisibleColumn) return;
            endEdit();
            focusCell();
            // Onward to the next cell that is neither at the first
            // position nor Level; the walk ends where the focus no
            // longer moves, and after one full pass over the cells.
            const std::int32_t lVisible = static_cast<std::int32_t>(std::count_if(
                columns.All().begin(), columns.All().end(), [](const ReportColumnPtr& c) { return c->Visible(); }));
            const std::int32_t lMaxMoves = Report.RowCount() * std::max(lVisible, 1);
            std::int32_t lMoves = 0;
            bool bMoved = true;
            do {
              const ReportRowPtr rowBefore = Report.FocusedRow();
              const ReportColumnPtr columnBefore = Report.FocusedColumn();
              Report.MoveFocusCell(!bBack);
              bMoved = Report.FocusedRow() != rowBefore || Report.FocusedColumn() != columnBefore;
              ++lMoves;
            } while (bMoved && lMoves < lMaxMoves && PassedOverByTab(Report));
            if (PassedOverByTab(Report)) return;
            mPanes::OpenCellEdit(Report, Report.FocusedRow(), Report.FocusedColumn());
            return;
          }
          case platform::VK_DOWN:
          case platform::VK_UP: {
            // While editing, or on a cell that cannot be edited, Up and
            // Down move the edit from row to row.
            if (!bEditing && bCellEditable) return;
            const bool bDown = KeyCode == platform::VK_DOWN;
            KeyCode = 0;
            const bool bAtEnd = bDown ? lRow >= Report.RowCount() - 1 : lRow <= 1;
            if (bAtEnd || Shift > 1) return;
            endEdit();
            focusCell();
            if (Shift == 0) {
              mPanes::OpenCellEdit(Report, mPanes::RowAt(Report, lRow + (bDown ? 1 : -1)), column(lColumn));
            } else {
              Report.FocusedColumn(columns.Find(kColAddress));
              Report.MoveFocusRowExtend(bDown);
            }
            return;
          }
          default: {
            if (!bMenuEditorView || !bEditing) return;
            const ReportColumnPtr at = column(lColumn);
            const ReportRowPtr row = mPanes::RowAt(Report, lRow);
            if (!at || at->ItemIndex() != kColCriteria || !row || row->GroupRow()) return;
            if (RowType(*row->Record()) >= 4) return;
            if (mTools::CharFromKeyCode(static_cast<std::int16_t>(KeyCode)) == ";") KeyCode = 0;
            return;
          }
        }
      });
}

// --- Rows opened and closed, drag and drop ----------------------------------------------

void frmReport::Report_RowExpanded(const ReportRowPtr& Row) {
  (void)Row;
  TopLevel({"frmReport.Report_RowExpanded(Row)"}, [&] {
    // An expansion the window made itself is not the user's.
    if (MB().gbSkipRowExpanded) {
      MB().gbSkipRowExpanded = false;
      return;
    }
    if (MB().gbReportSorting) return;
    RefreshIcons();
    mEvents::UpdateScrollbar(Report, ScrollBarVert);
    mClipboard::FocusActiveReport();
  });
}

void frmReport::Report_BeginDrag(std::vector<codejock::ReportRecordPtr>& Records) {
  TopLevel({"frmReport.Report_BeginDrag(Records)"}, [&] { mEvents::BeginDropEvent(Report, Records); });
}

void frmReport::Report_DropRecordsEx(const codejock::ReportRecordPtr& TargetRecord,
                                     std::vector<codejock::ReportRecordPtr>& Records, bool Above) {
  TopLevel({"frmReport.Report_DropRecordsEx(TargetRecord,Records,Above)"}, [&] {
    // The rows are placed here, not by the grid.
    Records.clear();
    codejock::ReportRecordPtr xTargetRecord = TargetRecord;
    bool bAbove = Above;
    mEvents::DropRecordsEvent(Report, xTargetRecord, bAbove);
  });
}

}  // namespace qy
