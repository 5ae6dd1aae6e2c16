// The Clipboard pane's keyboard and mouse: Delete and Tab on the rows, Up,
// Down and Tab moving an open edit, ";" kept out of list criteria, the
// focus on a press, the header menu, the colour picker and the row menu.
#include <vector>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mEventsEdit.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using namespace mReport;
using codejock::ReportRowPtr;

}  // namespace

void frmClipboard::Clipboard_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel) {
  const auto keys = [&](mPanes::KeyPress& key) {
    codejock::ReportColumns& columns = Clipboard.Columns();
    const auto atStartColumn = [&] {
      const codejock::ReportColumnPtr at = Clipboard.FocusedColumn();
      return !at || columns.IndexOf(at) == 0 || at->ItemIndex() == kColLevel;
    };
    switch (KeyCode) {
      case platform::VK_DELETE: {
        if (key.bEditing) return;
        if (mClipboard::DeleteReportSelection(Clipboard)) {
          mEvents::UpdateScrollbar(Clipboard, ScrollBarVert);
          mPanes::FlagChanges();
        }
        EnableClipboardButtons();
        return;
      }
      case platform::VK_TAB: {
        KeyCode = 0;
        if (!key.bEditing && key.bCellEditable) {
          const std::vector<ReportRowPtr> selected = Clipboard.SelectedRows();
          if (selected.size() == 1 && !selected.front()->GroupRow())
            selected.front()->Expanded(!selected.front()->Expanded());
          return;
        }
        const bool bBack = Shift == 1;
        if (bBack && key.lRow == 0 && key.lColumn == key.lFirstVisibleColumn) return;
        key.EndEdit();
        key.FocusAt(key.lRow);
        Clipboard.FocusedColumn(key.Column(key.lColumn));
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
      case platform::VK_UP:
      case platform::VK_DOWN: {
        if (!key.bEditing && key.bCellEditable) return;
        const bool bDown = KeyCode == platform::VK_DOWN;
        KeyCode = 0;
        if (Shift > 1 || (bDown && key.lRow == Clipboard.RowCount() - 1) || (!bDown && key.lRow == 0)) return;
        key.EndEdit();
        key.FocusAt(key.lRow);
        Clipboard.FocusedColumn(key.Column(key.lColumn));
        if (Shift == 0) {
          key.OpenAt(key.lRow + (bDown ? 1 : -1), key.lColumn);
        } else if (Shift == 1) {
          Clipboard.FocusedColumn(columns.Find(kColAddress));
          Clipboard.MoveFocusRowExtend(bDown);
        }
        return;
      }
    }
  };
  mPanes::PreviewKeyDown("frmClipboard.Clipboard_PreviewKeyDown(KeyCode,Shift,Cancel)", Clipboard, KeyCode, Shift,
                         Cancel, {.bEmptyGridKeepsKeys = true}, keys);
}

void frmClipboard::Clipboard_MouseDown(int Button, int Shift, double x, double y) {
  mPanes::MouseDown("frmClipboard.Clipboard_MouseDown(Button,Shift,x,y)", Button, Shift, x, y,
                    [&] { ClipboardHasFocus(); });
}

void frmClipboard::Clipboard_MouseUp(int Button, int Shift, double x, double y) {
  // A right click on a header opens the fields menu without the sort
  // commands; Menu Item cannot be removed.
  const auto header = [](const codejock::ReportColumnPtr& column, int lButton) {
    if ((lButton & forms::vbRightButton) == 0) return;
    MB().glSortColumn = column->ItemIndex();
    for (const std::int32_t lId : {mPanes::ID_FIELDS_SORT_ASCENDING, mPanes::ID_FIELDS_SORT_DESCENDING,
                                   mPanes::ID_SORT_INDEX, mPanes::ID_CLEAR_SORT_INDEX})
      mPanes::ShowCommand(lId, false);
    mPanes::ShowCommand(mPanes::ID_FIELDS_REMOVE_COLUMN, column->ItemIndex() != kColItem);
    mPanes::ShowPopup(mPanes::ID_FIELDS_POPUP);
  };
  mPanes::MouseUp("frmClipboard.Clipboard_MouseUp(Button,Shift,x,y)", Clipboard, Button, Shift, x, y, this, header);
}

void frmClipboard::Clipboard_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item) {
  (void)Row;
  (void)Item;
  TopLevel({"frmClipboard.Clipboard_RowRClick(Row,Item)"}, [] { mPanes::ShowPopup(mPanes::ID_CLIPBOARD_POPUP); });
}

}  // namespace qy
