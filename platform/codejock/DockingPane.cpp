#include "platform/codejock/DockingPane.h"

#include "platform/forms/Form.h"
#include "platform/forms/Types.h"
#include "platform/win/Windows.h"

namespace qy::codejock {

bool Pane::Selected() const {
  return owner_ && owner_->selected_ == this;
}

void Pane::ShowHandle(bool show) const {
  if (!owner_ || !owner_->form_ || !handle_) return;
  platform::Windows& windows = owner_->form_->windows();
  if (windows.IsWindow(handle_)) windows.ShowWindow(handle_, show ? platform::SW_SHOWNA : platform::SW_HIDE);
}

void Pane::Handle(platform::HWND hwnd) {
  if (hwnd == handle_) {
    if (!hidden_) ShowHandle(true);
    return;
  }
  // The window the pane held before leaves it.
  if (!hidden_) ShowHandle(false);
  handle_ = hwnd;
  if (!hidden_) ShowHandle(true);
}

void Pane::Close() {
  if (owner_) owner_->faults.MaybeFail("Close");
  hidden_ = true;
  if (owner_ && owner_->selected_ == this) owner_->selected_ = nullptr;
  ShowHandle(false);
}

void Pane::Select() {
  if (owner_) owner_->faults.MaybeFail("Select");
  hidden_ = false;
  if (owner_) owner_->selected_ = this;
  ShowHandle(true);
}

PanePtr DockingPane::CreatePane(std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t direction) {
  (void)width, (void)height, (void)direction;
  faults.MaybeFail("CreatePane");
  if (FindPane(id)) forms::RaiseFormError(5, "Invalid procedure call or argument", "DockingPane.CreatePane");
  auto pane = std::make_shared<Pane>();
  pane->owner_ = this;
  pane->id_ = id;
  panes_.push_back(pane);
  return pane;
}

PanePtr DockingPane::FindPane(std::int32_t id) const {
  for (const PanePtr& pane : panes_)
    if (pane->id_ == id) return pane;
  return nullptr;
}

void DockingPane::ShowPane(std::int32_t id) {
  faults.MaybeFail("ShowPane");
  if (const PanePtr pane = FindPane(id)) pane->Select();
}

void DockingPane::HighlightActiveCaption(bool on) {
  faults.MaybeFail("HighlightActiveCaption");
  paint_.HighlightActiveCaption = on;
}

void DockingPane::RedrawPanes() {
  faults.MaybeFail("RedrawPanes");
  shownHighlight_ = paint_.HighlightActiveCaption;
  ++redraws_;
}

PanePtr DockingPane::SelectedPane() const {
  for (const PanePtr& pane : panes_)
    if (pane.get() == selected_) return pane;
  return nullptr;
}

}  // namespace qy::codejock
