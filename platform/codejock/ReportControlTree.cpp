// The report control as a tree: expanding and collapsing one row from code,
// as the control does it, without a full Populate by the program.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/codejock/ReportControl.h"

namespace qy::codejock {

void ReportRow::Expanded(bool value) {
  ReportControl* grid = grid_;
  if (!grid) return;
  grid->Touch();
  if (expanded_ == value && record_->Expanded() == value) return;
  record_->Expanded(value);
  // The rows laid out anew; the row objects of the records that stay shown
  // are kept, so that a caller's row goes on standing for its record.
  std::unordered_map<const ReportRecord*, ReportRowPtr> kept;
  for (const ReportRowPtr& row : grid->g_.rows) kept.emplace(row->record_.get(), row);
  grid->Populate();
  for (ReportRowPtr& row : grid->g_.rows) {
    const auto it = kept.find(row->record_.get());
    if (it == kept.end()) continue;
    it->second->index_ = row->index_;
    it->second->childCount_ = row->childCount_;
    it->second->expanded_ = row->expanded_;
    row = it->second;
  }
  if (!grid->RowExpanded) return;
  const ReportRowPtr self = grid->FindRow(*record_);
  if (self) grid->RowExpanded(self);
}

}  // namespace qy::codejock
