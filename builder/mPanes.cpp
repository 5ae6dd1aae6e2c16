#include "builder/mPanes.h"

#include <algorithm>
#include <array>

#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/CBar.h"

namespace qy::mPanes {
namespace {

constexpr std::array<std::int32_t, 3> kEditKeys = {{'C', 'X', 'V'}};
constexpr std::array<std::int32_t, 3> kEditCommands = {{ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE_INSERT}};

}  // namespace

frmReport* MenuBuilder() {
  if (!frmReport::Exists() || !frmReport::Instance().IsLoaded()) return nullptr;
  return &frmReport::Instance();
}

void FlagChanges() {
  MB().gbChanges = true;
  if (frmReport* form = MenuBuilder())
    if (const codejock::CommandBarActionPtr save = form->CommandBars.Action(ID_FILE_SAVE)) save->Enabled(true);
}

void ShowIdleText() {
  if (frmReport* form = MenuBuilder()) form->IdleText(mReport::GetIdleText());
}

void RemoveEditKeys() {
  frmReport* form = MenuBuilder();
  if (!form) return;
  std::vector<codejock::KeyBinding>& bindings = form->CommandBars.KeyBindings();
  std::erase_if(bindings, [](const codejock::KeyBinding& b) {
    return b.Flags == kBindCtrl && std::ranges::find(kEditCommands, b.Command) != kEditCommands.end();
  });
}

void RestoreEditKeys() {
  frmReport* form = MenuBuilder();
  if (!form) return;
  std::vector<codejock::KeyBinding>& bindings = form->CommandBars.KeyBindings();
  for (std::size_t i = 0; i < kEditKeys.size(); ++i) {
    const codejock::KeyBinding binding{kBindCtrl, kEditKeys[i], kEditCommands[i]};
    const bool bThere = std::ranges::any_of(bindings, [&](const codejock::KeyBinding& b) {
      return b.Flags == binding.Flags && b.Key == binding.Key && b.Command == binding.Command;
    });
    if (!bThere) bindings.push_back(binding);
  }
}

EditKeysBack::~EditKeysBack() {
  IgnoreErrors([] { RestoreEditKeys(); });
}

void ShowCommand(std::int32_t lId, bool bVisible) {
  if (frmReport* form = MenuBuilder())
    if (const codejock::CommandBarActionPtr action = form->CommandBars.Action(lId)) action->Visible(bVisible);
}

void ShowPopup(std::int32_t lId) {
  if (frmReport* form = MenuBuilder()) CBar::ShowContextPopup(form->CommandBars, lId);
}

void Repaint(codejock::ReportControl& xReport) {
  xReport.Visible(false);
  xReport.Visible(true);
}

}  // namespace qy::mPanes

#include "editor/mConstraints.h"
#include "editor/mEventsEdit.h"

namespace qy::mPanes {

void OpenCellEdit(codejock::ReportControl& xReport, const codejock::ReportRowPtr& xRow,
                  const codejock::ReportColumnPtr& xColumn) {
  if (!xRow || xRow->GroupRow() || !xColumn) return;
  const codejock::ReportRecordPtr& record = xRow->Record();
  const std::int32_t lItem = xColumn->ItemIndex();
  const bool bEditable =
      lItem >= 0 && lItem < record->ItemCount() && record->Item(lItem)->Editable() && xColumn->Editable();
  if (bEditable) {
    bool bCancel = false;
    mEvents::RequestEditEvent(xRow, xColumn, record->Item(lItem), bCancel, mConstraints::CategoryConstraints());
    RemoveEditKeys();
  }
  // The cell becomes the focused cell, as in the grid itself, also when it
  // is read-only and no edit opens.
  FocusRow(xReport, xRow);
  xReport.FocusedColumn(xColumn);
  if (bEditable) xReport.EditItem(xRow, xColumn);
}

codejock::ReportRowPtr RowAt(codejock::ReportControl& xReport, std::int32_t lIndex) {
  if (lIndex < 0 || lIndex >= xReport.RowCount()) return nullptr;
  return xReport.Row(lIndex);
}

}  // namespace qy::mPanes

namespace qy::mPanes {

codejock::ReportColumnPtr HeaderColumnAt(codejock::ReportControl& xReport, std::int32_t x) {
  std::int32_t left = 0;
  for (const codejock::ReportColumnPtr& column : xReport.Columns().All()) {
    if (!column->Visible()) continue;
    if (x >= left && x < left + column->Width()) return column;
    left += column->Width();
  }
  return nullptr;
}

}  // namespace qy::mPanes

#include "core/Vb.h"

namespace qy::mPanes {

std::int32_t NumberOf(const codejock::ReportRecordItem& item) {
  if (const auto* n = std::get_if<std::int32_t>(&item.Value())) return *n;
  if (const auto* d = std::get_if<double>(&item.Value())) return static_cast<std::int32_t>(*d);
  return static_cast<std::int32_t>(vb::Val(item.Caption()));
}

bool HasMark(const codejock::ReportRecordItem& item, std::int32_t value) {
  const auto* n = std::get_if<std::int32_t>(&item.Value());
  return n && *n == value;
}

void FocusRow(codejock::ReportControl& xReport, const codejock::ReportRowPtr& xRow) {
  if (!xRow) return;
  xReport.SelectOnly(xRow);
  xReport.FocusedRow(xRow);
}

}  // namespace qy::mPanes
