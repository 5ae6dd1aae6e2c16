// The rule grid's keys (seen before the grid sees them), its context menu
// and the end of a drag that reorders the rules.
#include <string>

#include "categories/frmCatActions.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mToolsWindows.h"
#include "platform/win/Windows.h"

namespace qy::frmCatActions {
namespace {

constexpr const char* kFilterPrompt = "Type here to filter Category Actions (Ctrl+F)";
// Bits of the Shift argument. Ctrl is tested with &, so other keys may be held with it; Shift is
// compared for equality, so Shift together with Ctrl does not count as Shift.
constexpr int kShift = 1;
constexpr int kCtrl = 2;

}  // namespace

// Each case reads the focused cell, acts, and sets KeyCode to 0 where the grid must not handle the
// key as well. Cancel is only logged and stays as it came.
void Form::CatActions_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel) {
  // Declared outside the body so that the callback below can report them when the body fails.
  std::int32_t lRow = -1, lColumn = 0;
  (void)Cancel;
  TopLevel({"frmCatActions.CatActions_PreviewKeyDown(KeyCode,Shift,Cancel)",
            [&] {
              return Values{KeyCode, Shift, Cancel};
            },
            "lRow,lColumn",
            [&] {
              return Values{lRow, lColumn};
            }},
           [&] {
             if (CatActions.Records().Count() == 0) return;
             if (KeyCode == platform::VK_SHIFT || KeyCode == platform::VK_CONTROL) return;
             const codejock::ReportRowPtr focused = CatActions.FocusedRow();
             if (!focused) return;
             lRow = focused->Index();
             const codejock::ReportColumnPtr focusedColumn = CatActions.FocusedColumn();
             // With the focus on a hidden column, as Shift with an arrow key leaves it, lColumn
             // stays 0 and the key works from the first column.
             if (focusedColumn && focusedColumn->Visible()) lColumn = focusedColumn->ItemIndex();
             // Taken before endEdit can run, so the cases below decide by the state at the time of
             // the key press.
             const bool bEditing = static_cast<bool>(CatActions.EditedItem());
             const codejock::ReportColumnPtr column = ColumnOf(lColumn);
             auto refocus = [&] {
               CatActions.FocusedRow(CatActions.Row(lRow));
               CatActions.FocusedColumn(column);
             };
             auto endEdit = [&] {
               if (CatActions.EditedItem()) CatActions.EditItem(nullptr, nullptr);
             };
             switch (KeyCode) {
               case platform::VK_ESCAPE:
                 CommandBars.Action(cmd::ID_FILTERBAR_FILTER)->Text("");
                 SetFilterHint(kFilterPrompt, false);
                 CatActions.FilterText("");
                 // The new filter text takes effect with Populate; the scrollbar and the idle text
                 // depend on the resulting rows and follow it.
                 CatActions.Populate();
                 hooks::Editor().UpdateScrollbar(CatActions, ScrollBarVert);
                 UpdateIdleText();
                 return;
               case 'F':
                 // A plain F leaves here with KeyCode unchanged and is typed as usual.
                 if ((Shift & kCtrl) == 0 || VisibleRowCount() == 0) return;
                 endEdit();
                 if (!FilterBoxFocused()) CommandBars.FocusEdit(cmd::ID_FILTERBAR_FILTER);
                 KeyCode = 0;
                 return;
               case platform::VK_RETURN:
                 if (Shift != 0 || bEditing) return;
                 refocus();
                 EditCell(CatActions.Row(lRow), column);
                 return;
               case platform::VK_DELETE:
                 if (bEditing) return;
                 // Only a deletion that took place marks the rules as changed.
                 if (hooks::MenuBuilder().DeleteReportSelection(CatActions)) {
                   hooks::Editor().UpdateScrollbar(CatActions, ScrollBarVert);
                   MarkChanged();
                 }
                 return;
               case platform::VK_TAB: {
                 // Tab is withheld from the grid in every case, even when no cell or box takes the
                 // focus.
                 KeyCode = 0;
                 if (bEditing) {
                   // Shift+Tab in the very first cell has nowhere to go, so the edit stays open.
                   if (Shift == kShift && lRow == 0 && lColumn == 0) return;
                   endEdit();
                   refocus();
                   codejock::ReportColumnPtr target = NeighbourColumn(column, Shift != kShift);
                   std::int32_t lTargetRow = lRow;
                   if (!target) {
                     // Past the end of a row: the first cell of the next row
                     // (or the last of the previous one).
                     lTargetRow += Shift == kShift ? -1 : 1;
                     // Past the first or last row the edit has already ended and the focus stays
                     // on the old cell.
                     if (lTargetRow < 0 || lTargetRow >= VisibleRowCount()) return;
                     // Forward, the first visible column is kept; backward, each visible one
                     // replaces the last. With columns 0, 1 and 3 visible, Tab gives 0 and
                     // Shift+Tab gives 3.
                     for (const codejock::ReportColumnPtr& c : CatActions.Columns().All())
                       if (c->Visible() && (Shift == kShift || !target)) target = c;
                   }
                   EditCell(CatActions.Row(lTargetRow), target);
                 } else if (VisibleRowCount() > 0 && !FilterBoxFocused()) {
                   CommandBars.FocusEdit(cmd::ID_FILTERBAR_FILTER);
                 }
                 return;
               }
               case platform::VK_DOWN:
               case platform::VK_UP: {
                 if (!bEditing) return;
                 const bool bDown = KeyCode == platform::VK_DOWN;
                 KeyCode = 0;
                 if (Shift != 0 && Shift != kShift) return;
                 // Checked before endEdit, so in the top or bottom row the edit simply goes on.
                 if (bDown ? lRow == VisibleRowCount() - 1 : lRow == 0) return;
                 endEdit();
                 refocus();
                 const codejock::ReportRowPtr next = CatActions.Row(lRow + (bDown ? 1 : -1));
                 if (Shift == 0) {
                   EditCell(next, column);
                 } else {
                   // The hidden column takes the focus: no cell stays
                   // focused while the selection grows by the row.
                   CatActions.FocusedColumn(ColumnOf(kColConstraints));
                   CatActions.Row(lRow)->Selected(true);
                   next->Selected(true);
                   CatActions.FocusedRow(next);
                 }
                 return;
               }
               default:
                 break;
             }
             if (!bEditing) return;
             const codejock::ReportRecordItemPtr item = CatActions.Row(lRow)->Record()->Item(lColumn);
             // While a cell tagged Categories is edited, a semicolon is withheld. A key that
             // cannot be turned into a character passes unchanged.
             if (item->Tag() != "Categories") return;
             std::string sChar;
             if (!IgnoreErrors([&] { sChar = mTools::CharFromKeyCode(static_cast<std::int16_t>(KeyCode)); })) return;
             if (sChar == ";") KeyCode = 0;
           });
}

// The row and the item are only logged as present or absent; the same menu opens whatever was
// clicked.
void Form::CatActions_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item) {
  TopLevel({"frmCatActions.CatActions_RowRClick(Row,Item)",
            [&] {
              return Values{Variant::Object("ReportRow", static_cast<bool>(Row)),
                            Variant::Object("ReportRecordItem", static_cast<bool>(Item))};
            }},
           [&] { hooks::Menus().ShowContextPopup(CommandBars, cmd::ID_POPUP); });
}

void Form::CatActions_DragDropCompleted(const std::vector<codejock::ReportRecordPtr>& Records,
                                        std::int32_t dropEffect) {
  (void)Records;
  (void)dropEffect;
  // The order is not compared with the former one, so any completed drag counts as a change.
  TopLevel({"frmCatActions.CatActions_DragDropCompleted(Records,dropEffect)"}, [&] { MarkChanged(); });
}

}  // namespace qy::frmCatActions
