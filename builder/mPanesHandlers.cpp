// The parts of the Editor's and the Clipboard's grid handlers that the two
// panes share: layout and unload, the deferred edit, the focus, the edit
// requests and commits, the expand buttons, the keys and the mouse.
#include <string>

#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "core/mToolsWindows.h"
#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"
#include "platform/Ui.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy::mPanes {
namespace {

using namespace mReport;

// The Type warning of a committed Type change: answers whether the row's
// Criteria was emptied. Only the user's OK lets the criteria go; after any
// other answer, and while the warning is up or when it cannot be shown, the
// row has its old Type back and keeps its criteria.
bool TypeWarning(codejock::ReportRecord& record) {
  Globals& g = G();
  const std::int32_t lNew = RowType(record);
  const std::string sCriteria = record.Item(kColCriteria)->Caption();
  if (lNew == g.glOldMenuTypeIndex || sCriteria.empty() || sCriteria == kGroupCriteria) return false;
  if (g.glOldMenuTypeIndex != 3 && lNew != 3) return false;
  const std::string sMsg = std::string("Custom Filters must be entered using the Custom Filter Dialog.  ") +
                           g.gsXPLineBreak +
                           "Therefore, if you continue, the current Filter Criteria will be deleted.\r\n\r\n"
                           "Do you wish to continue?";
  mShared::WindowObject owner;
  if (frmReport* form = MenuBuilder()) owner = mShared::WindowObject::OfForm(*form, "frmReport");
  const codejock::ReportValue newType = record.Item(kColType)->Value();
  record.Item(kColType)->Value(g.glOldMenuTypeIndex);
  if (mTools::DialogBox(sMsg, 305, "Criteria Edit Warning", owner) != platform::IDOK) return false;
  record.Item(kColType)->Value(newType);
  record.Item(kColCriteria)->Value(std::string());
  return true;
}

// The record of a handler that works on the deferred edit's cell: the
// cell's values go into it.
ErrSite EditCellSite(std::string_view signature, const Pane& pane) {
  return {signature, {}, "mlEditRow,mlEditColumn", [pane] { return Values{pane.mlEditRow, pane.mlEditColumn}; }};
}

}  // namespace

void Resize(const forms::Form& form, const Pane& pane, codejock::ReportControl* mask) {
  const double tppx = form.TwipsPerPixelX();
  const double tppy = form.TwipsPerPixelY();
  const double barWidth = static_cast<std::int32_t>(255.0 / tppx) * tppx;
  const double width = form.ScaleWidth();
  const double height = form.ScaleHeight();
  IgnoreErrors([&] { pane.scrollBar.Width(barWidth); });
  IgnoreErrors([&] {
    if (G().glOutlookVersion > 14) pane.scrollBar.Visible(false);
  });
  IgnoreErrors([&] { pane.scrollBar.Move(width - barWidth, 0, barWidth, height); });
  IgnoreErrors([&] { pane.grid.Move(0, 0, width - barWidth, height + tppy); });
  if (mask) IgnoreErrors([&] { mask->Move(0, 0, width - barWidth, height + tppy); });
  // A repaint shows the grid: one hidden behind its mask stays hidden.
  IgnoreErrors([&] {
    if (!mask || pane.grid.Visible()) Repaint(pane.grid);
  });
  IgnoreErrors([&] { mEvents::UpdateScrollbar(pane.grid, pane.scrollBar); });
}

void Unload(std::string_view signature, const Pane& pane, std::source_location where) {
  // A layout that cannot be saved must not end the host: recorded only.
  TopLevel(
      {signature},
      [&] {
        pane.editTimer.Enabled(false);
        mSettings::SaveReportLayout(pane.grid, "Menu Builder", -1);
      },
      where);
}

void EditTimerTick(std::string_view signature, const Pane& pane, std::source_location where) {
  TopLevel(
      EditCellSite(signature, pane),
      [&] {
        codejock::ReportControl& grid = pane.grid;
        pane.editTimer.Enabled(false);
        if (pane.mlEditRow >= 0 && pane.mlEditColumn >= 0) {
          if (grid.EditedItem()) grid.EditItem(nullptr, nullptr);
          OpenCellEdit(grid, RowAt(grid, pane.mlEditRow), grid.Columns().Find(pane.mlEditColumn));
        }
        pane.mlEditRow = -1;
        pane.mlEditColumn = -1;
      },
      where);
}

void TakeFocus(codejock::ReportControl& grid, std::int32_t lHasFocus, const std::function<void()>& followFocus,
               const std::function<void()>& redrawLosing) {
  if (MB().glHasFocus == lHasFocus) {
    IgnoreErrors([] { mClipboard::FocusActiveReport(); });
    return;
  }
  // The Field Chooser opened again for this grid comes before the focus
  // moves, so that the grid, not the new tool window, keeps the keyboard.
  IgnoreErrors([&] { followFocus(); });
  IgnoreErrors([&] { redrawLosing(); });
  IgnoreErrors([&] { Repaint(grid); });
  IgnoreErrors([&] { grid.SetFocus(); });
  MB().glHasFocus = lHasFocus;
}

void RequestEdit(std::string_view signature, const Pane& pane, const codejock::ReportRowPtr& Row,
                 const codejock::ReportColumnPtr& Column, const codejock::ReportRecordItemPtr& Item, bool& Cancel,
                 std::source_location where) {
  TopLevel(
      {signature},
      [&] {
        if (pane.editTimer.Enabled()) {
          Cancel = true;
          return;
        }
        mEvents::RequestEditEvent(Row, Column, Item, Cancel, mConstraints::CategoryConstraints());
        RemoveEditKeys();
      },
      where);
}

void EditCanceled(std::string_view signature, std::source_location where) {
  TopLevel(
      {signature}, [] { RestoreEditKeys(); }, where);
}

bool CommitCell(codejock::ReportRecord& record, std::int32_t lColumn) {
  record.Item(kColItem)->Value(mEditor::MenuItemText(record.Item(kColCaption)->Caption()));
  if (lColumn == kColCriteria) {
    const std::int32_t lType = RowType(record);
    if (lType == 1 || lType == 2) mConstraints::AddCriteriaConstraint(record);
  } else if (lColumn == kColType) {
    return TypeWarning(record);
  }
  return false;
}

void InplaceButtonDown(std::string_view signature, const Pane& pane, const codejock::ReportInplaceButton& Button,
                       const std::function<void(const codejock::ReportRecordPtr& record)>& afterDialog,
                       std::source_location where) {
  TopLevel(
      EditCellSite(signature, pane),
      [&] {
        if (Button.Id != codejock::xtpReportExpandButtonId) return;
        mEvents::GetButtonRC(Button, pane.grid, pane.mlEditRow, pane.mlEditColumn);
        mEvents::InPlaceButtonEvent(pane.grid, pane.mlEditRow, pane.mlEditColumn, nullptr, 0);
        const codejock::ReportRowPtr row = RowAt(pane.grid, pane.mlEditRow);
        const codejock::ReportRecordPtr record = row ? row->Record() : nullptr;
        afterDialog(record);
        if (pane.mlEditColumn == kColCriteria && record && RowType(*record) == 3) return;
        pane.editTimer.Interval(1);
        pane.editTimer.Enabled(true);
      },
      where);
}

// --- Keys -----------------------------------------------------------------------------

codejock::ReportColumnPtr KeyPress::Column(std::int32_t lPosition) const {
  codejock::ReportColumns& columns = grid.Columns();
  if (lPosition < 0 || lPosition >= columns.Count()) return nullptr;
  return columns.Column(lPosition);
}

void KeyPress::EndEdit() const {
  if (grid.EditedItem()) grid.EditItem(nullptr, nullptr);
}

void KeyPress::FocusAt(std::int32_t lRowAt) const {
  FocusRow(grid, RowAt(grid, lRowAt));
}

void KeyPress::OpenAt(std::int32_t lRowAt, std::int32_t lPosition) const {
  OpenCellEdit(grid, RowAt(grid, lRowAt), Column(lPosition));
}

void PreviewKeyDown(std::string_view signature, codejock::ReportControl& grid, int& KeyCode, int Shift, bool& Cancel,
                    const KeyRules& rules, const std::function<void(KeyPress&)>& paneKeys, std::source_location where) {
  std::int32_t lFirstVisibleColumn = -1;
  std::int32_t lRow = -1;
  std::int32_t lColumn = -1;
  TopLevel(
      {signature,
       [&] {
         return Values{KeyCode, Shift, Cancel};
       },
       "lRow,lColumn,lFirstVisibleColumn",
       [&] {
         return Values{lRow, lColumn, lFirstVisibleColumn};
       }},
      [&] {
        if (rules.bEmptyGridKeepsKeys && grid.Records().Count() == 0) return;
        if (KeyCode == platform::VK_SHIFT || KeyCode == platform::VK_CONTROL) return;
        codejock::ReportColumns& columns = grid.Columns();
        lFirstVisibleColumn = mEditor::FirstEditColumn(columns);
        const codejock::ReportRowPtr focused = grid.FocusedRow();
        if (!focused) return;
        lRow = focused->Index();
        const codejock::ReportColumnPtr focusedColumn = grid.FocusedColumn();
        const bool bColumnUsable = focusedColumn && focusedColumn->Visible() && focusedColumn->ItemIndex() != kColLevel;
        lColumn = bColumnUsable ? columns.IndexOf(focusedColumn) : lFirstVisibleColumn;
        bool bCellEditable = true;
        if (focusedColumn && !focused->GroupRow() && focusedColumn->ItemIndex() < focused->Record()->ItemCount()) {
          // The cell's own flag: a column that is not editable (Menu Item,
          // Level) does not make its cells read-only here.
          bCellEditable = focused->Record()->Item(focusedColumn->ItemIndex())->Editable();
        }
        KeyPress press{KeyCode,
                       Shift,
                       grid,
                       focused,
                       lRow,
                       lColumn,
                       lFirstVisibleColumn,
                       bCellEditable,
                       grid.EditedItem() != nullptr};

        switch (KeyCode) {
          case platform::VK_DELETE:
          case platform::VK_TAB:
          case platform::VK_UP:
          case platform::VK_DOWN:
            paneKeys(press);
            return;
          default: {
            const codejock::ReportColumnPtr at = press.Column(lColumn);
            if (!press.bEditing || !at || at->ItemIndex() != kColCriteria || focused->GroupRow()) return;
            if (RowType(*focused->Record()) >= 4) return;
            if (mTools::CharFromKeyCode(static_cast<std::int16_t>(KeyCode)) == ";") KeyCode = 0;
            return;
          }
        }
      },
      where);
}

// --- Mouse ----------------------------------------------------------------------------

void MouseDown(std::string_view signature, int Button, int Shift, double x, double y,
               const std::function<void()>& takeFocus, std::source_location where) {
  TopLevel(
      {signature,
       [&] {
         return Values{Button, Shift, x, y};
       }},
      [&] { takeFocus(); }, where);
}

void MouseUp(std::string_view signature, codejock::ReportControl& grid, int Button, int Shift, double x, double y,
             forms::Form* colorPickerOwner,
             const std::function<void(const codejock::ReportColumnPtr& column, int Button)>& headerClick,
             std::source_location where) {
  std::int32_t HitTestInfoCode = 0;
  TopLevel(
      {signature,
       [&] {
         return Values{Button, Shift, x, y};
       },
       "HitTestInfoCode", [&] { return Values{HitTestInfoCode}; }},
      [&] {
        const auto ix = static_cast<std::int32_t>(x);
        const auto iy = static_cast<std::int32_t>(y);
        const codejock::ReportHitTestInfo info = grid.HitTest(ix, iy);
        HitTestInfoCode = info.HitTestInfoCode;
        if (HitTestInfoCode == codejock::xtpHitTestHeader) {
          const codejock::ReportColumnPtr column = HeaderColumnAt(grid, ix);
          if (column) headerClick(column, Button);
          return;
        }
        if (HitTestInfoCode != codejock::xtpHitTestReportArea || G().glOutlookVersion <= 11) return;
        if ((Button & forms::vbLeftButton) == 0 || !info.Column || !info.Row || info.Row->GroupRow()) return;
        if (info.Column->ItemIndex() != kColType || RowType(*info.Row->Record()) != kMenuTypeCategory) return;
        if (!colorPickerOwner) return;
        mEvents::ColorPickerEvent(ix, iy, colorPickerOwner->shared_from_this(), grid, info.Row,
                                  info.Row->Record()->Item(kColType), 0);
      },
      where);
}

}  // namespace qy::mPanes
