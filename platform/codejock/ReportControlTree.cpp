// The report control as a tree: expanding and collapsing one row from code,
// as the control does it, without a full Populate by the program.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/codejock/ReportControl.h"

namespace qy::codejock {

void ReportRow::Expanded(bool value) {
  ReportControl* grid = grid_;
  if (!grid) return;
  grid->Touch();
  if (GroupRow()) {
    // A group row stands for its caption: the grid keeps which groups are
    // collapsed.
    std::erase(grid->g_.collapsedGroups, groupCaption_);
    if (!value) grid->g_.collapsedGroups.push_back(groupCaption_);
    const std::string caption = groupCaption_;
    grid->Populate();
    for (const ReportRowPtr& row : grid->Rows())
      if (row->GroupRow() && row->groupCaption_ == caption) return grid->RaiseRowExpanded(row);
    return;
  }
  if (expanded_ == value && record_->Expanded() == value) return;
  record_->Expanded(value);
  // A row the grid no longer shows stands for its record's row, if any.
  std::vector<ReportRowPtr>& rows = grid->g_.rows;
  const auto at = static_cast<std::size_t>(index_);
  ReportRowPtr self;
  if (at < rows.size() && rows[at].get() == this)
    self = rows[at];
  else
    self = grid->FindRow(*record_);
  if (!self) return;
  // Only this row's part of the layout changes: the rows of its shown
  // descendants go, and while it is expanded the rows of its children come
  // in (laid out as Populate lays them out). Row objects of records shown
  // again are kept.
  const auto first = static_cast<std::size_t>(self->index_) + 1;
  const auto oldEnd = first + static_cast<std::size_t>(self->childCount_);
  std::vector<ReportRowPtr> removed(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(first)),
                                    std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(oldEnd)));
  // The rows after this one's part wait in a buffer kept from call to call
  // (a tree expanded row by row would otherwise get and free one each time).
  static thread_local std::vector<ReportRowPtr> tail;
  struct Emptied {
    std::vector<ReportRowPtr>& rows;
    ~Emptied() { rows.clear(); }
  } emptied{tail};
  tail.assign(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(oldEnd)),
              std::make_move_iterator(rows.end()));
  rows.resize(first);
  self->expanded_ = value;
  if (value) grid->AddRows(record_->Childs());
  const std::size_t newEnd = rows.size();
  self->childCount_ = static_cast<std::int32_t>(newEnd - first);
  if (!removed.empty()) {
    std::unordered_map<const ReportRecord*, ReportRowPtr> kept;
    for (ReportRowPtr& row : removed) kept.emplace(row->record_.get(), std::move(row));
    for (std::size_t i = first; i < newEnd; ++i) {
      const auto it = kept.find(rows[i]->record_.get());
      if (it == kept.end()) continue;
      it->second->index_ = rows[i]->index_;
      it->second->childCount_ = rows[i]->childCount_;
      it->second->expanded_ = rows[i]->expanded_;
      rows[i] = std::move(it->second);
      kept.erase(it);
    }
    // Selection and focus stay only with records still shown.
    const auto gone = [&](const std::weak_ptr<ReportRecord>& r) {
      const ReportRecordPtr record = r.lock();
      return !record || kept.contains(record.get());
    };
    std::erase_if(grid->g_.selected, gone);
    if (!grid->g_.focused.expired() && gone(grid->g_.focused)) grid->g_.focused.reset();
  }
  const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(newEnd) - static_cast<std::ptrdiff_t>(oldEnd);
  if (delta != 0) {
    // The rows that hold this one (its ancestors, its group) grow or shrink
    // by as many rows; the rows after it move.
    // They are found from the top: a row whose part ends before this one is
    // passed over with all of its part, a row that holds it is entered.
    const std::int32_t here = self->index_;
    for (std::int32_t i = 0; i < here;) {
      ReportRow& row = *rows[static_cast<std::size_t>(i)];
      if (row.index_ + row.childCount_ >= here) {
        row.childCount_ += static_cast<std::int32_t>(delta);
        ++i;
      } else {
        i += row.childCount_ + 1;
      }
    }
    for (ReportRowPtr& row : tail) row->index_ += static_cast<std::int32_t>(delta);
  }
  rows.insert(rows.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
  grid->g_.topRow = std::clamp(grid->g_.topRow, 0, std::max(0, static_cast<std::int32_t>(rows.size()) - 1));
  grid->Redraw();
  grid->RaiseRowExpanded(self);
}

}  // namespace qy::codejock
