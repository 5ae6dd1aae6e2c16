// The Editor pane's keyboard and mouse: Delete, Tab, Up and Down as an
// editing cursor, ";" kept out of list criteria, the focus on a press, the
// header menu and header sort, the colour picker and the row menu.
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using namespace mReport;
using codejock::ReportRowPtr;

}  // namespace

void frmEditor::Editor_PreviewKeyDown(int& KeyCode, int Shift, bool& Cancel) {
  const auto keys = [&](mPanes::KeyPress& key) {
    const ReportRowPtr& focused = key.focused;
    const std::int32_t lRow = key.lRow;
    const std::int32_t lColumn = key.lColumn;
    const ReportRowPtr entryRow = mPanes::RowAt(Editor, 1);
    const bool bReadOnlyEntry = entryRow && entryRow->Record() && !entryRow->Record()->Item(kColCaption)->Editable();
    const std::int32_t lLast = Editor.RowCount() - 1;
    const auto captionEditable = [](const ReportRowPtr& row) {
      return row && !row->GroupRow() && row->Record()->Item(kColCaption)->Editable();
    };

    switch (KeyCode) {
      case platform::VK_DELETE: {
        if (key.bEditing) return;
        mClipboard::DeleteSelection();
        const ReportRowPtr now = Editor.FocusedRow();
        if (!now || now->GroupRow()) return;
        key.FocusAt(now->Index());
        if (captionEditable(now)) key.OpenAt(now->Index(), key.lFirstVisibleColumn);
        return;
      }
      case platform::VK_TAB: {
        KeyCode = 0;
        if (focused->GroupRow()) return;
        if (key.bEditing || !key.bCellEditable) {
          const bool bBack = Shift == 1;
          if (bBack && lColumn == key.lFirstVisibleColumn && (lRow == 1 || (lRow == 3 && bReadOnlyEntry))) return;
          key.EndEdit();
          key.FocusAt(lRow);
          Editor.FocusedColumn(key.Column(lColumn));
          Editor.MoveFocusCell(!bBack);
          if (Editor.FocusedRow()->GroupRow()) Editor.MoveFocusCell(!bBack);
          if (Editor.FocusedColumn() && Editor.FocusedColumn()->ItemIndex() == kColLevel) {
            Editor.MoveFocusCell(!bBack);
            if (Editor.FocusedRow()->GroupRow()) Editor.MoveFocusCell(!bBack);
          }
          mPanes::OpenCellEdit(Editor, Editor.FocusedRow(), Editor.FocusedColumn());
        } else {
          if (!captionEditable(focused)) return;
          key.FocusAt(lRow);
          key.OpenAt(lRow, key.lFirstVisibleColumn);
        }
        return;
      }
      case platform::VK_DOWN: {
        if (Shift > 1 || lRow == lLast) {
          KeyCode = 0;
          return;
        }
        if (Shift == 0) {
          KeyCode = 0;
          if (bReadOnlyEntry && (lRow == 0 || lRow == 1)) {
            key.OpenAt(3, lColumn);
            return;
          }
          if (key.bEditing || focused->GroupRow()) {
            key.EndEdit();
            key.FocusAt(lRow);
          }
          const std::int32_t r = Editor.FocusedRow()->Index();
          key.OpenAt(r == 1 && Editor.RowCount() > 3 ? 3 : r + 1, lColumn);
        } else if (Shift == 1 && key.bEditing) {
          Editor.FocusedColumn(key.Column(0));
          Editor.MoveFocusRowExtend(true);
        }
        return;
      }
      case platform::VK_UP: {
        if (Shift > 1 || lRow == 1) {
          KeyCode = 0;
          return;
        }
        if (Shift == 0) {
          KeyCode = 0;
          if (key.bEditing || focused->GroupRow()) {
            key.EndEdit();
            key.FocusAt(lRow);
          }
          const std::int32_t r = Editor.FocusedRow()->Index();
          if (r > 3) {
            key.OpenAt(r - 1, lColumn);
          } else if ((r == 3 || r == 2) && captionEditable(entryRow)) {
            key.OpenAt(1, lColumn);
          } else {
            key.FocusAt(r);
            key.OpenAt(r, lColumn);
          }
        } else if (Shift == 1 && key.bEditing) {
          Editor.FocusedColumn(key.Column(0));
          Editor.MoveFocusRowExtend(false);
        }
        return;
      }
    }
  };
  mPanes::PreviewKeyDown("frmEditor.Editor_PreviewKeyDown(KeyCode,Shift,Cancel)", Editor, KeyCode, Shift, Cancel, {},
                         keys);
}

void frmEditor::Editor_MouseDown(int Button, int Shift, double x, double y) {
  mPanes::MouseDown("frmEditor.Editor_MouseDown(Button,Shift,x,y)", Button, Shift, x, y, [&] { EditorHasFocus(); });
}

void frmEditor::Editor_MouseUp(int Button, int Shift, double x, double y) {
  // A right click on a header opens the fields menu with the sort commands
  // (the sort-index ones on the Sort column); a left click sorts the
  // children, the other way round each time.
  const auto header = [&](const codejock::ReportColumnPtr& column, int lButton) {
    MB().glSortColumn = column->ItemIndex();
    if ((lButton & forms::vbRightButton) != 0) {
      mPanes::ShowCommand(mPanes::ID_FIELDS_SORT_ASCENDING, true);
      mPanes::ShowCommand(mPanes::ID_FIELDS_SORT_DESCENDING, true);
      const bool bSortColumn = column->ItemIndex() == kColSort;
      mPanes::ShowCommand(mPanes::ID_SORT_INDEX, bSortColumn);
      mPanes::ShowCommand(mPanes::ID_CLEAR_SORT_INDEX, bSortColumn);
      mPanes::ShowCommand(mPanes::ID_FIELDS_REMOVE_COLUMN, true);
      mPanes::ShowPopup(mPanes::ID_FIELDS_POPUP);
    } else if ((lButton & forms::vbLeftButton) != 0) {
      mbSortAscending = !mbSortAscending;
      frmReport::Instance().SortReport(mbSortAscending);
    }
  };
  // The colour picker belongs to the Menu Builder window.
  mPanes::MouseUp("frmEditor.Editor_MouseUp(Button,Shift,X,Y)", Editor, Button, Shift, x, y, mPanes::MenuBuilder(),
                  header);
}

void frmEditor::Editor_RowRClick(const codejock::ReportRowPtr& Row, const codejock::ReportRecordItemPtr& Item) {
  (void)Item;
  TopLevel({"frmEditor.Editor_RowRClick(Row,Item)"}, [&] {
    if (!Row || Row->GroupRow()) return;
    mPanes::ShowPopup(mPanes::ID_EDIT_POPUP);
  });
}

}  // namespace qy
