// The report control as a tree: expanding and collapsing one row from code,
// as the control does it, without a full Populate by the program.
#include <algorithm>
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
  // The rows laid out anew; the row objects of the records that stay shown
  // are kept, so that a caller's row goes on standing for its record.
  std::unordered_map<const ReportRecord*, ReportRowPtr> kept;
  for (const ReportRowPtr& row : grid->g_.rows)
    if (!row->GroupRow()) kept.emplace(row->record_.get(), row);
  grid->Populate();
  for (ReportRowPtr& row : grid->g_.rows) {
    if (row->GroupRow()) continue;
    const auto it = kept.find(row->record_.get());
    if (it == kept.end()) continue;
    it->second->index_ = row->index_;
    it->second->childCount_ = row->childCount_;
    it->second->expanded_ = row->expanded_;
    row = it->second;
  }
  if (const ReportRowPtr self = grid->FindRow(*record_)) grid->RaiseRowExpanded(self);
}

}  // namespace qy::codejock
