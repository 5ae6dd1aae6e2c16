// The Clipboard pane's keyboard and mouse.
#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mToolsWindows.h"
#include "editor/mEventsEdit.h"

namespace qy {
namespace {

using namespace mReport;
using codejock::ReportRowPtr;

constexpr int kTab = 9;
constexpr int kShiftKey = 16;
constexpr int kCtrlKey = 17;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kDelete = 46;

}  // namespace

void frmClipboard::Clipboard_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel) {
  std::int32_t lFirstVisibleColumn = -1;
  std::int32_t lRow = -1;
  std::int32_t lColumn = -1;
  TopLevel(
      {"frmClipboard.Clipboard_PreviewKeyDown(KeyCode,Shift,Cancel)",
       [&] {
         return Values{KeyCode, Shift, Cancel};
       },
       "lRow,lColumn,lFirstVisibleColumn",
       [&] {
         return Values{lRow, lColumn, lFirstVisibleColumn};
       }},
      [&] {
        if (Clipboard.Records().Count() == 0) return;
        if (KeyCode == kShiftKey || KeyCode == kCtrlKey) return;
        codejock::ReportColumns& columns = Clipboard.Columns();
        lFirstVisibleColumn = mEditor::FirstEditColumn(columns);
        const ReportRowPtr focused = Clipboard.FocusedRow();
        if (!focused) return;
        lRow = focused->Index();
        const codejock::ReportColumnPtr focusedColumn = Clipboard.FocusedColumn();
        const bool bColumnUsable = focusedColumn && focusedColumn->Visible() && focusedColumn->ItemIndex() != kColLevel;
        lColumn = bColumnUsable ? columns.IndexOf(focusedColumn) : lFirstVisibleColumn;
        bool bCellEditable = true;
        if (focusedColumn && !focused->GroupRow() && focusedColumn->ItemIndex() < focused->Record()->ItemCount())
          bCellEditable = focused->Record()->Item(focusedColumn->ItemIndex())->Editable() && focusedColumn->Editable();
        const bool bEditing = Clipboard.EditedItem() != nullptr;
        const auto column = [&](std::int32_t lPosition) -> codejock::ReportColumnPtr {
          if (lPosition < 0 || lPosition >= columns.Count()) return nullptr;
          return columns.Column(lPosition);
        };
        const auto endEdit = [&] {
          if (Clipboard.EditedItem()) Clipboard.EditItem(nullptr, nullptr);
        };
        const auto atStartColumn = [&] {
          const codejock::ReportColumnPtr at = Clipboard.FocusedColumn();
          return !at || columns.IndexOf(at) == 0 || at->ItemIndex() == kColLevel;
        };

        switch (KeyCode) {
          case kDelete: {
            if (bEditing) return;
            if (mClipboard::DeleteReportSelection(Clipboard)) {
              mEvents::UpdateScrollbar(Clipboard, ScrollBarVert);
              mPanes::FlagChanges();
            }
            EnableClipboardButtons();
            return;
          }
          case kTab: {
            KeyCode = 0;
            if (!bEditing && bCellEditable) {
              const std::vector<ReportRowPtr> selected = Clipboard.SelectedRows();
              if (selected.size() == 1 && !selected.front()->GroupRow())
                selected.front()->Expanded(!selected.front()->Expanded());
              return;
            }
            const bool bBack = Shift == 1;
            if (bBack && lRow == 0 && lColumn == lFirstVisibleColumn) return;
            endEdit();
            mPanes::FocusRow(Clipboard, mPanes::RowAt(Clipboard, lRow));
            Clipboard.FocusedColumn(column(lColumn));
            // Moves on past Menu Item and Level; a move that goes nowhere ends it.
            for (std::int32_t lGuard = 0; lGuard < columns.Count() * 2 + 2; ++lGuard) {
              const ReportRowPtr beforeRow = Clipboard.FocusedRow();
              const codejock::ReportColumnPtr beforeColumn = Clipboard.FocusedColumn();
              Clipboard.MoveFocusCell(!bBack);
              if (!atStartColumn()) break;
              if (Clipboard.FocusedRow() == beforeRow && Clipboard.FocusedColumn() == beforeColumn) break;
            }
            if (!atStartColumn()) mPanes::OpenCellEdit(Clipboard, Clipboard.FocusedRow(), Clipboard.FocusedColumn());
            return;
          }
          case kDown:
          case kUp: {
            if (!bEditing && bCellEditable) return;
            const bool bDown = KeyCode == kDown;
            KeyCode = 0;
            if (Shift > 1 || (bDown && lRow == Clipboard.RowCount() - 1) || (!bDown && lRow == 0)) return;
            endEdit();
            mPanes::FocusRow(Clipboard, mPanes::RowAt(Clipboard, lRow));
            Clipboard.FocusedColumn(column(lColumn));
            if (Shift == 0) {
              mPanes::OpenCellEdit(Clipboard, mPanes::RowAt(Clipboard, lRow + (bDown ? 1 : -1)), column(lColumn));
            } else if (Shift == 1) {
              Clipboard.FocusedColumn(columns.Find(kColAddress));
              Clipboard.MoveFocusRowExtend(bDown);
            }
            return;
          }
          default: {
            const codejock::ReportColumnPtr at = column(lColumn);
            if (!bEditing || !at || at->ItemIndex() != kColCriteria || focused->GroupRow()) return;
            if (RowType(*focused->Record()) >= 4) return;
            if (mTools::CharFromKeyCode(static_cast<std::int16_t>(KeyCode)) == ";") KeyCode = 0;
            return;
          }
        }
      });
}

void frmClipboard::Clipboard_MouseDown(int Button, int Shift, double x, double y) {
  TopLevel({"frmClipboard.Clipboard_MouseDown(Button,Shift,x,y)",
            [&] {
              return Values{Button, Shift, x, y};
            }},
           [&] { ClipboardHasFocus(); });
}

void frmClipboard::Clipboard_MouseUp(int Button, int Shift, double x, double y) {
  std::int32_t HitTestInfoCode = 0;
  TopLevel({"frmClipboard.Clipboard_MouseUp(Button,Shift,x,y)",
            [&] {
              return Values{Button, Shift, x, y};
            },
            "HitTestInfoCode", [&] { return Values{HitTestInfoCode}; }},
           [&] {
             Globals& g = G();
             const auto ix = static_cast<std::int32_t>(x);
             const auto iy = static_cast<std::int32_t>(y);
             const codejock::ReportHitTestInfo info = Clipboard.HitTest(ix, iy);
             HitTestInfoCode = info.HitTestInfoCode;
             if (HitTestInfoCode == codejock::xtpHitTestHeader) {
               if ((Button & forms::vbRightButton) == 0) return;
               const codejock::ReportColumnPtr column = mPanes::HeaderColumnAt(Clipboard, ix);
               if (!column) return;
               g.glSortColumn = column->ItemIndex();
               for (const std::int32_t lId : {mPanes::ID_FIELDS_SORT_ASCENDING, mPanes::ID_FIELDS_SORT_DESCENDING,
                                              mPanes::ID_SORT_INDEX, mPanes::ID_CLEAR_SORT_INDEX})
                 mPanes::ShowCommand(lId, false);
               mPanes::ShowCommand(mPanes::ID_FIELDS_REMOVE_COLUMN, column->ItemIndex() != kColItem);
               mPanes::ShowPopup(mPanes::ID_FIELDS_POPUP);
               return;
             }
             if (HitTestInfoCode != codejock::xtpHitTestReportArea || g.glOutlookVersion <= 11) return;
             if ((Button & forms::vbLeftButton) == 0 || !info.Column || !info.Row || info.Row->GroupRow()) return;
             if (info.Column->ItemIndex() != kColType || RowType(*info.Row->Record()) != kMenuTypeCategory) return;
             mEvents::ColorPickerEvent(ix, iy, shared_from_this(), Clipboard, info.Row,
                                       info.Row->Record()->Item(kColType), 0);
           });
}

void frmClipboard::Clipboard_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item) {
  (void)Row;
  (void)Item;
  TopLevel({"frmClipboard.Clipboard_RowRClick(Row,Item)"}, [] { mPanes::ShowPopup(mPanes::ID_CLIPBOARD_POPUP); });
}

}  // namespace qy
