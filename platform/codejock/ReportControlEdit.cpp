// The report grid's in-place editing: the request, start and end of an edit
// with their events, the edit control's own keys, the in-place buttons and
// the choice list, the header click that sorts, and the keys the form's
// command bars take before the grid.
#include <algorithm>

#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Types.h"
#include "platform/win/Windows.h"

namespace qy::codejock {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the character that holds the byte at `at` (whole UTF-8
// characters only).
std::size_t CharStart(const std::string& text, std::size_t at) {
  at = std::min(at, text.size());
  while (at > 0 && at < text.size() && IsContinuation(text[at])) --at;
  return at;
}

std::size_t PrevChar(const std::string& text, std::size_t at) {
  if (at == 0) return 0;
  do --at;
  while (at > 0 && IsContinuation(text[at]));
  return at;
}

std::size_t NextChar(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  do ++at;
  while (at < text.size() && IsContinuation(text[at]));
  return at;
}

bool SameValue(const ReportValue& a, const ReportValue& b) {
  return a == b;
}

}  // namespace

std::int32_t ReportColumns::IndexOf(const ReportColumnPtr& column) const {
  const auto it = std::find(list_.begin(), list_.end(), column);
  return it == list_.end() ? -1 : static_cast<std::int32_t>(it - list_.begin());
}

ReportRowPtr ReportControl::EditedRow() const {
  const ReportRecordPtr record = g_.edit.record.lock();
  return record ? FindRow(*record) : nullptr;
}

bool ReportControl::TranslateAccelerator(int keyCode, int shift) {
  CommandBars* bars = CommandBars::OfForm(Parent());
  return bars && bars->TranslateKey(keyCode, shift);
}

void ReportControl::EditItem(const ReportRowPtr& row, const ReportColumnPtr& column) {
  Touch();
  if (!row || !column) {
    if (!g_.edit.item.expired()) EndEdit(true);
    return;
  }
  if (!g_.edit.item.expired()) EndEdit(true);
  // As the control does: the row becomes the focused one (selected alone
  // unless it was focused already) and is scrolled into view, and the column
  // the focused one, whether an editor opens or not.
  if (FocusedRow() != row) SelectOnly(row);
  FocusedRow(row);
  g_.focusedColumn = column;
  OpenEdit(row, column);
}

bool ReportControl::RequestEditOf(const ReportRowPtr& row, const ReportColumnPtr& column) {
  if (!row || !column || !g_.allowEdit || !column->Editable() || !column->Visible()) return false;
  const ReportRecordPtr& record = row->Record();
  if (column->ItemIndex() < 0 || column->ItemIndex() >= record->ItemCount()) return false;
  const ReportRecordItemPtr item = record->Item(column->ItemIndex());
  if (!item->Editable()) return false;
  bool cancel = false;
  if (RequestEdit) {
    const auto handler = RequestEdit;
    UserScope scope(*this);
    handler(row, column, item, cancel);
  }
  if (cancel) return false;
  return OpenEdit(row, column);
}

bool ReportControl::OpenEdit(const ReportRowPtr& row, const ReportColumnPtr& column) {
  if (!g_.allowEdit || !column->Editable()) return false;
  const ReportRecordPtr record = row->Record();
  if (column->ItemIndex() < 0 || column->ItemIndex() >= record->ItemCount()) return false;
  const ReportRecordItemPtr item = record->Item(column->ItemIndex());
  if (!item->Editable()) return false;
  g_.edit = {};
  g_.edit.item = item;
  g_.edit.record = record;
  g_.edit.column = column;
  g_.edit.text = item->Caption();
  g_.edit.undo = g_.edit.text;
  g_.edit.caret = g_.edit.text.size();
  Redraw();
  if (BeginEdit) {
    const auto handler = BeginEdit;
    handler(row, column, item);
  }
  return true;
}

void ReportControl::EndEdit(bool keep, const ReportValue* chosen) {
  const ReportRecordItemPtr item = g_.edit.item.lock();
  const ReportRecordPtr record = g_.edit.record.lock();
  const ReportColumnPtr column = g_.edit.column.lock();
  const std::string text = g_.edit.text;
  g_.edit = {};
  Redraw();
  if (!item) return;
  const ReportRowPtr row = record ? FindRow(*record) : nullptr;
  ReportValue newValue;
  bool changed = false;
  if (chosen) {
    newValue = *chosen;
    changed = !SameValue(newValue, item->Value());
  } else if (keep) {
    newValue = text;
    changed = text != item->Caption();
  }
  if (changed) {
    bool cancel = false;
    if (ValueChanging) {
      const auto handler = ValueChanging;
      handler(row, column, item, newValue, cancel);
    }
    if (!cancel) {
      item->Value(newValue);
      Redraw();
      if (ValueChanged) {
        const auto handler = ValueChanged;
        handler(row, column, item);
      }
      return;
    }
  }
  if (EditCanceled) {
    const auto handler = EditCanceled;
    handler(row, column, item);
  }
}

bool ReportControl::EditTakesText() const {
  const ReportColumnPtr column = g_.edit.column.lock();
  return column && column->AllowEdit() && !column->ConstraintEdit();
}

void ReportControl::EditChange(int kind) {
  // A run of the same change is undone at once.
  if (g_.edit.lastChange != kind) g_.edit.undo = g_.edit.text;
  g_.edit.lastChange = kind;
}

void ReportControl::EditSelect(std::size_t start, std::size_t length) {
  Touch();
  if (g_.edit.item.expired()) return;
  const std::string& text = g_.edit.text;
  const std::size_t from = CharStart(text, start);
  std::size_t to = std::min(text.size(), start + length);
  if (to < text.size() && IsContinuation(text[to])) to = NextChar(text, CharStart(text, to));
  g_.edit.selStart = from;
  g_.edit.selLength = to > from ? to - from : 0;
  g_.edit.caret = from + g_.edit.selLength;
  g_.edit.lastChange = 0;
}

void ReportControl::EditType(const std::string& characters) {
  if (g_.edit.item.expired() || !EditTakesText()) return;
  EditChange(1);
  std::string& text = g_.edit.text;
  if (g_.edit.selLength > 0) {
    text.erase(g_.edit.selStart, g_.edit.selLength);
    g_.edit.caret = g_.edit.selStart;
    g_.edit.selLength = 0;
  }
  text.insert(g_.edit.caret, characters);
  g_.edit.caret += characters.size();
  Redraw();
}

bool ReportControl::EditRemove(bool forward) {
  if (g_.edit.item.expired()) return false;
  if (!EditTakesText()) return true;
  std::string& text = g_.edit.text;
  std::size_t& caret = g_.edit.caret;
  if (g_.edit.selLength > 0) {
    EditChange(forward ? 3 : 2);
    text.erase(g_.edit.selStart, g_.edit.selLength);
    caret = g_.edit.selStart;
    g_.edit.selLength = 0;
  } else if (forward && caret < text.size()) {
    EditChange(3);
    text.erase(caret, NextChar(text, caret) - caret);
  } else if (!forward && caret > 0) {
    EditChange(2);
    const std::size_t at = PrevChar(text, caret);
    text.erase(at, caret - at);
    caret = at;
  }
  Redraw();
  return true;
}

bool ReportControl::EditDeleteForward() {
  Touch();
  return EditRemove(true);
}

bool ReportControl::EditBackspace() {
  Touch();
  return EditRemove(false);
}

bool ReportControl::EditUndo() {
  Touch();
  if (g_.edit.item.expired()) return false;
  std::swap(g_.edit.text, g_.edit.undo);
  g_.edit.caret = g_.edit.text.size();
  g_.edit.selLength = 0;
  g_.edit.lastChange = 0;
  Redraw();
  return true;
}

void ReportControl::EditKey(int keyCode, int shift) {
  using namespace platform;
  std::string& text = g_.edit.text;
  std::size_t& caret = g_.edit.caret;
  if (keyCode == VK_RETURN) {
    EndEdit(true);
  } else if (keyCode == VK_ESCAPE) {
    EndEdit(false);
  } else if (keyCode == VK_BACK) {
    EditRemove(false);
  } else if (keyCode == VK_DELETE) {
    EditRemove(true);
  } else if (keyCode == VK_LEFT) {
    if (caret > 0) caret = PrevChar(text, caret);
    g_.edit.selLength = 0;
    g_.edit.lastChange = 0;
  } else if (keyCode == VK_RIGHT) {
    if (caret < text.size()) caret = NextChar(text, caret);
    g_.edit.selLength = 0;
    g_.edit.lastChange = 0;
  } else if (keyCode == 'Z' && (shift & forms::vbCtrlMask) != 0) {
    EditUndo();
  }
  Redraw();
}

void ReportControl::UserChar(const std::string& character) {
  Touch();
  if (g_.edit.item.expired()) return;
  EditType(character);
}

bool ReportControl::UserPressInplaceButton(std::int32_t id) {
  Touch();
  const ReportColumnPtr column = g_.edit.column.lock();
  if (g_.edit.item.expired() || !column) return false;
  const auto& buttons = column->InplaceButtons();
  if (std::none_of(buttons.begin(), buttons.end(), [&](const ReportInplaceButtonDesign& b) { return b.Id == id; }))
    return false;
  ReportInplaceButton button;
  button.Id = id;
  button.Row = EditedRow();
  button.Column = column;
  if (InplaceButtonDown) {
    const auto handler = InplaceButtonDown;
    UserScope scope(*this);
    handler(button);
  }
  // The handler may have ended the edit.
  if (id == xtpReportComboButtonId && !g_.edit.item.expired()) g_.edit.droppedDown = !g_.edit.droppedDown;
  Redraw();
  return true;
}

bool ReportControl::UserChooseConstraint(const std::string& caption) {
  Touch();
  const ReportColumnPtr column = g_.edit.column.lock();
  if (g_.edit.item.expired() || !column || !g_.edit.droppedDown) return false;
  for (const ReportConstraint& entry : column->Constraints().All()) {
    if (entry.Caption != caption) continue;
    const ReportValue value = column->ConstraintEdit() ? ReportValue(entry.Data) : ReportValue(entry.Caption);
    UserScope scope(*this);
    EndEdit(true, &value);
    return true;
  }
  return false;
}

void ReportControl::UserHeaderClick(std::int32_t columnIndex, int shift) {
  Touch();
  if (!g_.edit.item.expired()) EditItem(nullptr, nullptr);
  const ReportColumnPtr column = g_.columns.Column(columnIndex);
  if (!column->Sortable()) return;
  ReportColumnOrder& order = g_.columns.SortOrder();
  const auto& keys = order.All();
  const bool isKey = std::find(keys.begin(), keys.end(), column) != keys.end();
  if ((shift & forms::vbShiftMask) != 0) {
    if (isKey)
      column->SortAscending(!column->SortAscending());
    else
      order.Add(column);
  } else if (order.Count() > 0 && order.Column(0) == column) {
    column->SortAscending(!column->SortAscending());
    order.DeleteAll();
    order.Add(column);
  } else {
    order.DeleteAll();
    column->SortAscending(true);
    order.Add(column);
  }
  Populate();
  if (SortOrderChanged) {
    const auto handler = SortOrderChanged;
    UserScope scope(*this);
    handler();
  }
}

}  // namespace qy::codejock
