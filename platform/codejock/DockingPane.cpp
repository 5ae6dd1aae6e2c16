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

void Pane::Closed(bool closed) {
  if (owner_) owner_->faults.MaybeFail("Closed=");
  if (closed == hidden_) return;
  hidden_ = closed;
  if (closed && owner_ && owner_->selected_ == this) owner_->selected_ = nullptr;
  ShowHandle(!closed);
}

void Pane::Selected(bool selected) {
  if (!owner_) return;
  if (selected) {
    owner_->selected_ = this;
  } else if (owner_->selected_ == this) {
    owner_->selected_ = nullptr;
  }
}

PanePtr DockingPane::CreatePane(std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t direction,
                                const PanePtr& neighbour) {
  faults.MaybeFail("CreatePane");
  if (FindPane(id)) forms::RaiseFormError(5, "Invalid procedure call or argument", "DockingPane.CreatePane");
  auto pane = std::make_shared<Pane>();
  pane->owner_ = this;
  pane->id_ = id;
  pane->cx_ = pane->holderCx_ = width;
  pane->cy_ = pane->holderCy_ = height;
  pane->side_ = direction;
  pane->neighbour_ = neighbour ? neighbour->id_ : 0;
  panes_.push_back(pane);
  return pane;
}

void DockingPane::DestroyPane(const PanePtr& pane) {
  faults.MaybeFail("DestroyPane");
  if (!pane) return;
  for (auto it = panes_.begin(); it != panes_.end(); ++it) {
    if (it->get() != pane.get()) continue;
    pane->ShowHandle(false);
    if (selected_ == pane.get()) selected_ = nullptr;
    pane->owner_ = nullptr;
    panes_.erase(it);
    return;
  }
}

void DockingPane::DestroyAll() {
  faults.MaybeFail("DestroyAll");
  for (const PanePtr& pane : panes_) {
    pane->ShowHandle(false);
    pane->owner_ = nullptr;
  }
  panes_.clear();
  selected_ = nullptr;
}

void DockingPane::FloatPane(const PanePtr& pane, const platform::RECT& rect) {
  faults.MaybeFail("FloatPane");
  if (!pane) return;
  pane->floating_ = true;
  pane->floatRect_ = rect;
  pane->autoHidden_ = false;
}

void DockingPane::DockPane(const PanePtr& pane, std::int32_t side) {
  faults.MaybeFail("DockPane");
  if (!pane) return;
  pane->floating_ = false;
  pane->side_ = side;
}

void DockingPane::Attach(platform::HWND hwnd) {
  faults.MaybeFail("Attach");
  if (hwnd != 0 && form_ && !form_->windows().IsWindow(hwnd))
    forms::RaiseFormError(5, "Invalid procedure call or argument", "DockingPane.AttachToWindow");
  attached_ = hwnd;
}

void DockingPane::AddIcon(std::int32_t paneId, const std::string& picture, std::int32_t state) {
  faults.MaybeFail("Icons.AddIcon");
  if (state != 0) return;
  for (auto& icon : icons_)
    if (icon.first == paneId) {
      icon.second = picture;
      return;
    }
  icons_.emplace_back(paneId, picture);
}

std::string DockingPane::Icon(std::int32_t paneId) const {
  for (const auto& icon : icons_)
    if (icon.first == paneId) return icon.second;
  return {};
}

bool DockingPane::RaiseAction(std::int32_t action, const PanePtr& pane, std::int32_t containerType) {
  bool cancel = false;
  if (Action) Action(action, pane, PaneContainer{containerType}, cancel);
  return cancel;
}

void DockingPane::UserClose(std::int32_t id) {
  const PanePtr pane = FindPane(id);
  if (!pane || pane->hidden_) return;
  if (RaiseAction(PaneAction::Closing, pane)) return;
  pane->Closed(true);
  RaiseAction(PaneAction::Closed, pane);
}

void DockingPane::UserFloat(std::int32_t id, const platform::RECT& rect) {
  const PanePtr pane = FindPane(id);
  if (!pane || pane->hidden_) return;
  if (RaiseAction(PaneAction::Floating, pane)) return;
  FloatPane(pane, rect);
  RaiseAction(PaneAction::Floated, pane);
}

void DockingPane::UserPin(std::int32_t id, bool pin) {
  const PanePtr pane = FindPane(id);
  if (!pane || pane->hidden_) return;
  if (RaiseAction(pin ? PaneAction::Pinning : PaneAction::Unpinning, pane)) return;
  pane->autoHidden_ = !pin;
  RaiseAction(pin ? PaneAction::Pinned : PaneAction::Unpinned, pane);
}

void DockingPane::UserDock(std::int32_t id, std::int32_t containerType, std::int32_t side) {
  const PanePtr pane = FindPane(id);
  if (!pane || pane->hidden_) return;
  if (RaiseAction(PaneAction::Docking, pane, containerType)) return;
  DockPane(pane, side);
  RaiseAction(PaneAction::Docked, pane, containerType);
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
