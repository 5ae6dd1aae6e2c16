#include "platform/codejock/TabControl.h"

#include "platform/ComError.h"

namespace qy::codejock {

std::int32_t TabControl::InsertItem(const std::string& caption, forms::Control* page, const std::string& tooltip) {
  tabs_.push_back({caption, tooltip, page, true});
  const auto index = static_cast<std::int32_t>(tabs_.size()) - 1;
  if (selected_ < 0) selected_ = index;
  ShowPages();
  return index;
}

const TabControl::Tab& TabControl::Item(std::int32_t index) const {
  if (index < 0 || index >= ItemCount()) throw platform::ComError(9, "Subscript out of range");
  return tabs_[static_cast<std::size_t>(index)];
}

void TabControl::ItemVisible(std::int32_t index, bool visible) {
  Item(index);
  tabs_[static_cast<std::size_t>(index)].Visible = visible;
  ShowPages();
}

void TabControl::SelectedItem(std::int32_t index) {
  Item(index);
  const bool changed = index != selected_;
  selected_ = index;
  ShowPages();
  if (changed && SelectedChanged) {
    const auto handler = SelectedChanged;
    handler(index);
  }
}

void TabControl::UserSelect(std::int32_t index) {
  CheckUserCanReach();
  if (!Item(index).Visible) throw platform::ComError(5, "Invalid procedure call or argument");
  UserScope scope(*this);
  SelectedItem(index);
}

void TabControl::ShowPages() {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (!tabs_[i].Page) continue;
    tabs_[i].Page->Visible(tabs_[i].Visible && static_cast<std::int32_t>(i) == selected_);
  }
}

}  // namespace qy::codejock
