// The Editor pane's keyboard and mouse: Delete, Tab, Up and Down as an
// editing cursor, ";" kept out of list criteria, the focus on a press, the
// header menu and header sort, the colour picker and the row menu.
#include <string>

#include "builder/frmEditor.h"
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

void frmEditor::Editor_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel) {
  std::int32_t lFirstVisibleColumn = -1;
  std::int32_t lRow = -1;
  std::int32_t lColumn = -1;
  TopLevel({"frmEditor.Editor_PreviewKeyDown(KeyCode,Shift,Cancel)",
            [&] {
              return Values{KeyCode, Shift, Cancel};
            },
            "lRow,lColumn,lFirstVisibleColumn",
            [&] {
              return Values{lRow, lColumn, lFirstVisibleColumn};
            }},
           [&] {
             if (KeyCode == kShiftKey || KeyCode == kCtrlKey) return;
             codejock::ReportColumns& columns = Editor.Columns();
             lFirstVisibleColumn = mEditor::FirstEditColumn(columns);
             const ReportRowPtr focused = Editor.FocusedRow();
             if (!focused) return;
             lRow = focused->Index();
             const codejock::ReportColumnPtr focusedColumn = Editor.FocusedColumn();
             const bool bColumnUsable =
                 focusedColumn && focusedColumn->Visible() && focusedColumn->ItemIndex() != kColLevel;
             lColumn = bColumnUsable ? columns.IndexOf(focusedColumn) : lFirstVisibleColumn;
             bool bCellEditable = true;
             if (focusedColumn && !focused->GroupRow() && focusedColumn->ItemIndex() < focused->Record()->ItemCount())
               bCellEditable = focused->Record()->Item(focusedColumn->ItemIndex())->Editable();
             const bool bEditing = Editor.EditedItem() != nullptr;
             const ReportRowPtr entryRow = mPanes::RowAt(Editor, 1);
             const bool bReadOnlyEntry =
                 entryRow && entryRow->Record() && !entryRow->Record()->Item(kColCaption)->Editable();
             const std::int32_t lLast = Editor.RowCount() - 1;

             const auto column = [&](std::int32_t lPosition) -> codejock::ReportColumnPtr {
               if (lPosition < 0 || lPosition >= columns.Count()) return nullptr;
               return columns.Column(lPosition);
             };
             const auto openAt = [&](std::int32_t r, std::int32_t lPosition) {
               mPanes::OpenCellEdit(Editor, mPanes::RowAt(Editor, r), column(lPosition));
             };
             const auto endEdit = [&] {
               if (Editor.EditedItem()) Editor.EditItem(nullptr, nullptr);
             };
             const auto focusRow = [&](std::int32_t r) {
               if (const ReportRowPtr row = mPanes::RowAt(Editor, r)) {
                 Editor.SelectOnly(row);
                 Editor.FocusedRow(row);
               }
             };
             const auto captionEditable = [](const ReportRowPtr& row) {
               return row && !row->GroupRow() && row->Record()->Item(kColCaption)->Editable();
             };

             switch (KeyCode) {
               case kDelete: {
                 if (bEditing) return;
                 mClipboard::DeleteSelection();
                 const ReportRowPtr now = Editor.FocusedRow();
                 if (!now || now->GroupRow()) return;
                 focusRow(now->Index());
                 if (captionEditable(now)) openAt(now->Index(), lFirstVisibleColumn);
                 return;
               }
               case kTab: {
                 KeyCode = 0;
                 if (focused->GroupRow()) return;
                 if (bEditing || !bCellEditable) {
                   const bool bBack = Shift == 1;
                   if (bBack && lColumn == lFirstVisibleColumn && (lRow == 1 || (lRow == 3 && bReadOnlyEntry))) return;
                   endEdit();
                   focusRow(lRow);
                   Editor.FocusedColumn(column(lColumn));
                   Editor.MoveFocusCell(!bBack);
                   if (Editor.FocusedRow()->GroupRow()) Editor.MoveFocusCell(!bBack);
                   if (Editor.FocusedColumn() && Editor.FocusedColumn()->ItemIndex() == kColLevel) {
                     Editor.MoveFocusCell(!bBack);
                     if (Editor.FocusedRow()->GroupRow()) Editor.MoveFocusCell(!bBack);
                   }
                   mPanes::OpenCellEdit(Editor, Editor.FocusedRow(), Editor.FocusedColumn());
                 } else {
                   if (!captionEditable(focused)) return;
                   focusRow(lRow);
                   openAt(lRow, lFirstVisibleColumn);
                 }
                 return;
               }
               case kDown: {
                 if (Shift > 1 || lRow == lLast) {
                   KeyCode = 0;
                   return;
                 }
                 if (Shift == 0) {
                   KeyCode = 0;
                   if (bReadOnlyEntry && (lRow == 0 || lRow == 1)) {
                     openAt(3, lColumn);
                     return;
                   }
                   if (bEditing || focused->GroupRow()) {
                     endEdit();
                     focusRow(lRow);
                   }
                   const std::int32_t r = Editor.FocusedRow()->Index();
                   openAt(r == 1 && Editor.RowCount() > 3 ? 3 : r + 1, lColumn);
                 } else if (Shift == 1 && bEditing) {
                   Editor.FocusedColumn(column(0));
                   Editor.MoveFocusRowExtend(true);
                 }
                 return;
               }
               case kUp: {
                 if (Shift > 1 || lRow == 1) {
                   KeyCode = 0;
                   return;
                 }
                 if (Shift == 0) {
                   KeyCode = 0;
                   if (bEditing || focused->GroupRow()) {
                     endEdit();
                     focusRow(lRow);
                   }
                   const std::int32_t r = Editor.FocusedRow()->Index();
                   if (r > 3) {
                     openAt(r - 1, lColumn);
                   } else if ((r == 3 || r == 2) && captionEditable(entryRow)) {
                     openAt(1, lColumn);
                   } else {
                     focusRow(r);
                     openAt(r, lColumn);
                   }
                 } else if (Shift == 1 && bEditing) {
                   Editor.FocusedColumn(column(0));
                   Editor.MoveFocusRowExtend(false);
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

void frmEditor::Editor_MouseDown(int Button, int Shift, double x, double y) {
  TopLevel({"frmEditor.Editor_MouseDown(Button,Shift,x,y)",
            [&] {
              return Values{Button, Shift, x, y};
            }},
           [&] { EditorHasFocus(); });
}

void frmEditor::Editor_MouseUp(int Button, int Shift, double x, double y) {
  std::int32_t HitTestInfoCode = 0;
  TopLevel({"frmEditor.Editor_MouseUp(Button,Shift,X,Y)",
            [&] {
              return Values{Button, Shift, x, y};
            },
            "HitTestInfoCode", [&] { return Values{HitTestInfoCode}; }},
           [&] {
             Globals& g = G();
             const auto ix = static_cast<std::int32_t>(x);
             const auto iy = static_cast<std::int32_t>(y);
             const codejock::ReportHitTestInfo info = Editor.HitTest(ix, iy);
             HitTestInfoCode = info.HitTestInfoCode;
             if (HitTestInfoCode == codejock::xtpHitTestHeader) {
               const codejock::ReportColumnPtr column = mPanes::HeaderColumnAt(Editor, ix);
               if (!column) return;
               g.glSortColumn = column->ItemIndex();
               if ((Button & forms::vbRightButton) != 0) {
                 mPanes::ShowCommand(mPanes::ID_FIELDS_SORT_ASCENDING, true);
                 mPanes::ShowCommand(mPanes::ID_FIELDS_SORT_DESCENDING, true);
                 const bool bSortColumn = column->ItemIndex() == kColSort;
                 mPanes::ShowCommand(mPanes::ID_SORT_INDEX, bSortColumn);
                 mPanes::ShowCommand(mPanes::ID_CLEAR_SORT_INDEX, bSortColumn);
                 mPanes::ShowCommand(mPanes::ID_FIELDS_REMOVE_COLUMN, true);
                 mPanes::ShowPopup(mPanes::ID_FIELDS_POPUP);
               } else if ((Button & forms::vbLeftButton) != 0) {
                 mbSortAscending = !mbSortAscending;
                 mEditor::SortEditor(mbSortAscending);
               }
               return;
             }
             if (HitTestInfoCode != codejock::xtpHitTestReportArea || g.glOutlookVersion <= 11) return;
             if ((Button & forms::vbLeftButton) == 0 || !info.Column || !info.Row || info.Row->GroupRow()) return;
             if (info.Column->ItemIndex() != kColType || RowType(*info.Row->Record()) != kMenuTypeCategory) return;
             frmReport* form = mPanes::MenuBuilder();
             if (!form) return;
             mEvents::ColorPickerEvent(ix, iy, form->shared_from_this(), Editor, info.Row,
                                       info.Row->Record()->Item(kColType), 0);
           });
}

void frmEditor::Editor_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  TopLevel({"frmEditor.Editor_RowRClick(Row,Item)"}, [&] {
    if (!Row || Row->GroupRow()) return;
    mPanes::ShowPopup(mPanes::ID_EDIT_POPUP);
  });
}

}  // namespace qy
