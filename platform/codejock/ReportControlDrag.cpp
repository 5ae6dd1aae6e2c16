// The report grid's drag and drop of rows: the clipboard format a grid
// registers, the effect a drop takes from the flags of both grids and the
// keys held, the events of one drag in the control's order, the copies of
// the dragged records that the drop inserts, and the move that takes the
// dragged records out of the source grid.
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Machine.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Types.h"
#include "platform/win/Windows.h"

namespace qy::codejock {
namespace {

// A copy of the record with its items and, at any depth, its child records;
// it belongs to no collection.
ReportRecordPtr CopyOf(const ReportRecord& from) {
  auto copy = std::make_shared<ReportRecord>();
  for (std::int32_t i = 0; i < from.ItemCount(); ++i) *copy->AddItem({}) = *from.Item(i);
  copy->Expanded(from.Expanded());
  copy->Tag(from.Tag());
  copy->Visible(from.Visible());
  for (const ReportRecordPtr& child : from.Childs().All())
    copy->Childs().InsertRecord(copy->Childs().Count(), CopyOf(*child));
  return copy;
}

// The modifier keys the user holds through a drag, as the keyboard shows
// them; the keys go back to their earlier states when the drag ends.
class HeldModifiers {
public:
  HeldModifiers(platform::Windows& windows, int shift) : windows_(windows) {
    Hold(platform::VK_SHIFT, (shift & forms::vbShiftMask) != 0);
    Hold(platform::VK_CONTROL, (shift & forms::vbCtrlMask) != 0);
    Hold(platform::VK_MENU, (shift & forms::vbAltMask) != 0);
  }
  ~HeldModifiers() {
    for (const Saved& s : saved_) windows_.SetKeyState(s.vk, s.down, s.toggled);
  }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
  struct Saved {
    int vk;
    bool down;
    bool toggled;
  };
  void Hold(int vk, bool down) {
    const std::int16_t state = windows_.GetKeyState(vk);
    const bool toggled = (state & 1) != 0;
    saved_.push_back({vk, state < 0, toggled});
    windows_.SetKeyState(vk, down, toggled);
  }
  platform::Windows& windows_;
  std::vector<Saved> saved_;
};

// The collection that holds a record of the grid (nullptr: none now).
ReportRecords* HolderOf(const ReportRecordPtr& record, ReportRecords& top) {
  if (!record || !record->InCollection()) return nullptr;
  ReportRecords& holder = record->ParentRecord() ? record->ParentRecord()->Childs() : top;
  const std::int32_t index = record->Index();
  if (index < 0 || index >= holder.Count() || holder.All()[static_cast<std::size_t>(index)] != record) return nullptr;
  return &holder;
}

}  // namespace

std::uint32_t ReportControl::EnableDragDrop(const std::string& format, std::int32_t flags) {
  Touch();
  g_.dragFormat = format;
  g_.dragFlags = flags;
  g_.dragClipFormat = format.empty() ? 0 : Parent().machine().clipboard().RegisterClipboardFormat(format);
  return g_.dragClipFormat;
}

std::int32_t ReportControl::DropEffectFor(const ReportControl& target, int shift) const {
  if (g_.dragClipFormat == 0 || target.g_.dragClipFormat != g_.dragClipFormat) return DROPEFFECT_NONE;
  if ((target.g_.dragFlags & xtpReportAllowDrop) == 0) return DROPEFFECT_NONE;
  const bool copy = (g_.dragFlags & xtpReportAllowDragCopy) != 0;
  const bool move = (g_.dragFlags & xtpReportAllowDragMove) != 0;
  if ((shift & forms::vbCtrlMask) != 0 && copy) return DROPEFFECT_COPY;
  if (move) return DROPEFFECT_MOVE;
  if (copy) return DROPEFFECT_COPY;
  return DROPEFFECT_NONE;
}

std::int32_t ReportControl::Drop(ReportControl& source, std::vector<ReportRecordPtr>& dragged, std::int32_t x,
                                 std::int32_t y, int shift) {
  std::int32_t effect = source.DropEffectFor(*this, shift);
  if (effect == DROPEFFECT_NONE) return DROPEFFECT_NONE;
  const ReportHitTestInfo info = HitTest(x, y);
  if (info.HitTestInfoCode != xtpHitTestReportArea) return DROPEFFECT_NONE;
  // The row under the point, whichever column (or none) the point is in.
  const std::int32_t top = g_.showHeader ? kHeaderHeight : 0;
  const std::int32_t height = RowHeight();
  const std::int32_t index = g_.topRow + (y - top) / height;
  ReportRecordPtr target;
  bool above = false;
  if (index >= 0 && static_cast<std::size_t>(index) < g_.rows.size()) {
    target = g_.rows[static_cast<std::size_t>(index)]->Record();
    above = (y - top) % height < height / 2;
  }
  if (DragOver) {
    const auto handler = DragOver;
    UserScope scope(*this);
    std::int32_t asked = effect;
    handler(dragged, target, above, asked);
    // A handler can only narrow the effect.
    effect = asked & effect;
  }
  if (effect == DROPEFFECT_NONE) return DROPEFFECT_NONE;

  std::vector<ReportRecordPtr> records;
  for (const ReportRecordPtr& record : dragged) records.push_back(CopyOf(*record));
  if (DropRecordsEx) {
    const auto handler = DropRecordsEx;
    UserScope scope(*this);
    handler(target, records, above);
  }
  std::erase(records, nullptr);
  std::erase_if(records, [](const ReportRecordPtr& r) { return r->InCollection(); });
  if (!records.empty()) {
    ReportRecords* holder = HolderOf(target, g_.records);
    ReportRecords& into = holder ? *holder : g_.records;
    std::int32_t at = holder ? target->Index() + (above ? 0 : 1) : into.Count();
    for (const ReportRecordPtr& record : records) into.InsertRecord(at++, record);
  }
  Populate();
  if (!records.empty()) {
    g_.selected.clear();
    ReportRowPtr first;
    for (const ReportRecordPtr& record : records) {
      const ReportRowPtr row = FindRow(*record);
      if (!row) continue;
      g_.selected.push_back(record);
      if (!first || row->Index() < first->Index()) first = row;
    }
    if (first) FocusedRow(first);
    Redraw();
  }
  return effect;
}

std::int32_t ReportControl::UserDragRows(ReportControl& target, std::int32_t x, std::int32_t y, int shift) {
  Touch();
  target.Touch();
  if (!g_.edit.item.expired()) EditItem(nullptr, nullptr);
  if (g_.dragClipFormat == 0 || (g_.dragFlags & xtpReportAllowDrag) == 0) return DROPEFFECT_NONE;
  std::vector<ReportRecordPtr> dragged;
  for (const ReportRowPtr& row : SelectedRows()) dragged.push_back(row->Record());
  if (dragged.empty()) return DROPEFFECT_NONE;

  HeldModifiers keys(Parent().windows(), shift);
  if (BeginDrag) {
    const auto handler = BeginDrag;
    UserScope scope(*this);
    handler(dragged);
  }
  const std::int32_t effect = target.Drop(*this, dragged, x, y, shift);
  if (effect == DROPEFFECT_MOVE) {
    for (const ReportRecordPtr& record : dragged)
      if (ReportRecords* holder = HolderOf(record, g_.records)) holder->RemoveAt(record->Index());
    Populate();
  }
  if (DragDropCompleted) {
    const auto handler = DragDropCompleted;
    UserScope scope(*this);
    handler(dragged, effect);
  }
  return effect;
}

std::int32_t ReportControl::UserDragRowsOnto(ReportControl& target, std::int32_t index, bool above, int shift) {
  target.Touch();
  const std::int32_t count = static_cast<std::int32_t>(target.g_.rows.size());
  if (index < 0 || index > count) return DROPEFFECT_NONE;
  // The user scrolls the row into view first.
  if (index < count) target.ScrollIntoView(index);
  const std::int32_t top = target.g_.showHeader ? kHeaderHeight : 0;
  const std::int32_t height = target.RowHeight();
  const std::int32_t rowTop = top + (index - target.g_.topRow) * height;
  // Just inside the row's upper edge, or just below its middle (in view
  // also when the grid shows only part of the row).
  const std::int32_t y = index == count ? rowTop + 1 : rowTop + (above ? 1 : height / 2 + 1);
  return UserDragRows(target, 1, y, shift);
}

}  // namespace qy::codejock
