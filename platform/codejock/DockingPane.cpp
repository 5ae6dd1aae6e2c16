#include "platform/codejock/DockingPane.h"

#include "platform/forms/Form.h"
#include "platform/forms/Types.h"
#include "platform/win/Windows.h"

namespace qy::codejock {

namespace {

constexpr const char* kHolderClass = "XTPDockingPaneTabbedContainer";
constexpr const char* kFloatingFrameClass = "XTPDockingPaneMiniWnd";
// A floating frame's size when the pane has no floating rectangle yet.
constexpr std::int32_t kFloatWidth = 250;
constexpr std::int32_t kFloatHeight = 400;

// The client area of a window in screen coordinates.
platform::RECT ClientOnScreen(platform::Windows& w, platform::HWND hwnd) {
  platform::RECT client{};
  w.GetClientRect(hwnd, client);
  platform::POINT origin{0, 0};
  w.ClientToScreen(hwnd, origin);
  return {origin.x, origin.y, origin.x + client.right - client.left, origin.y + client.bottom - client.top};
}

// A holder fills its parent's client area; a docked one shows the caption
// of its panes in a band above its own client area.
platform::HWND MakeHolder(platform::Windows& w, platform::HWND parent, bool caption, platform::WNDPROC proc) {
  platform::WindowSpec spec;
  spec.className = kHolderClass;
  spec.classStyle = platform::CS_DBLCLKS;
  spec.parent = parent;
  spec.rect = ClientOnScreen(w, parent);
  if (caption) spec.frame = {0, DockingPane::kCaptionHeight, 0, 0};
  spec.proc = std::move(proc);
  return w.CreateWindowEx(spec);
}

}  // namespace

bool Pane::Selected() const {
  return owner_ && owner_->selected_ == this;
}

void Pane::ShowHandle(bool show) {
  if (!owner_ || !owner_->form_ || !handle_) return;
  platform::Windows& windows = owner_->form_->windows();
  if (!windows.IsWindow(handle_)) return;
  if (show) owner_->Seat(*this);
  windows.ShowWindow(handle_, show ? platform::SW_SHOWNA : platform::SW_HIDE);
}

void Pane::Handle(platform::HWND hwnd) {
  if (hwnd == handle_) {
    if (!hidden_) ShowHandle(true);
    return;
  }
  // The window the pane held before leaves it.
  if (!hidden_) ShowHandle(false);
  if (owner_) owner_->Unseat(*this);
  handle_ = hwnd;
  if (!hidden_) ShowHandle(true);
}

// --- Where the panes' windows live ---------------------------------------------------------

platform::Windows* DockingPane::Win() const {
  return form_ ? &form_->windows() : nullptr;
}

void DockingPane::Seat(Pane& pane) {
  platform::Windows* w = Win();
  if (!w || !pane.handle_ || !w->IsWindow(pane.handle_)) return;
  platform::HWND holder = 0;
  if (pane.floating_) {
    if (!pane.floatFrame_ || !w->IsWindow(pane.floatFrame_)) {
      platform::WindowSpec spec;
      spec.className = kFloatingFrameClass;
      spec.classStyle = platform::CS_DBLCLKS;
      spec.text = pane.title_;
      const platform::RECT& r = pane.floatRect_;
      spec.rect = r.right > r.left && r.bottom > r.top ? r : platform::RECT{0, 0, kFloatWidth, kFloatHeight};
      spec.frame = {4, 22, 4, 4};
      spec.style = platform::WS_POPUP;
      if (attached_ && w->IsWindow(attached_)) spec.owner = w->GetAncestor(attached_, platform::GA_ROOT);
      spec.proc = HolderProc();
      pane.floatFrame_ = w->CreateWindowEx(spec);
      pane.floatHolder_ = MakeHolder(*w, pane.floatFrame_, false, {});
    }
    holder = pane.floatHolder_;
  } else {
    holder = HolderOf(pane, true);
    if (!holder) return;
  }
  if (pane.seated_ == pane.handle_ && w->GetParent(pane.handle_) == holder) return;
  if (pane.seated_ != pane.handle_) {
    pane.seatedStyle_ = w->GetWindowLong(pane.handle_, platform::GWL_STYLE);
    pane.seatedOwner_ = w->GetWindowLong(pane.handle_, platform::GWL_HWNDPARENT);
    pane.seated_ = pane.handle_;
  }
  const auto style = static_cast<std::uint32_t>(w->GetWindowLong(pane.handle_, platform::GWL_STYLE));
  w->SetWindowLong(pane.handle_, platform::GWL_STYLE,
                   static_cast<std::int32_t>((style & ~platform::WS_POPUP) | platform::WS_CHILD));
  w->SetParent(pane.handle_, holder);
  w->SetWindowPos(pane.handle_, 0, 0, 0, 0, 0,
                  platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  // Floating, the window fills its frame's holder.
  if (pane.floating_) {
    platform::RECT inner{};
    w->GetClientRect(holder, inner);
    w->SetWindowPos(pane.handle_, 0, 0, 0, inner.right, inner.bottom,
                    platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  }
  // A floating pane leaves its frame when it docks; the docked holder stays
  // for the host's other panes.
  if (!pane.floating_) {
    DropFloatingFrame(pane);
    Layout();
  }
}

platform::HWND DockingPane::HolderOf(const Pane& pane, bool make) {
  platform::Windows* w = Win();
  if (!w || !attached_ || !w->IsWindow(attached_)) return 0;
  const std::int32_t group = Group(pane);
  for (const auto& [key, hwnd] : holders_)
    if (key == group && w->IsWindow(hwnd)) return hwnd;
  if (!make) return 0;
  std::erase_if(holders_, [group](const auto& h) { return h.first == group; });
  // The panes lie over the attached window's own children, as the library
  // draws its frames above the client it lays out.
  const platform::HWND hwnd = MakeHolder(*w, attached_, true, HolderProc());
  w->SetWindowPos(hwnd, platform::HWND_TOP, 0, 0, 0, 0,
                  platform::SWP_NOMOVE | platform::SWP_NOSIZE | platform::SWP_NOACTIVATE);
  holders_.emplace_back(group, hwnd);
  return hwnd;
}

platform::HWND DockingPane::DockedHolder(std::int32_t id) const {
  platform::Windows* w = Win();
  if (!w) return 0;
  for (const PanePtr& pane : panes_) {
    if (id != 0 && pane->id_ != id) continue;
    for (const auto& [key, hwnd] : holders_)
      if (key == Group(*pane) && w->IsWindow(hwnd)) return hwnd;
  }
  return 0;
}

void DockingPane::Unseat(Pane& pane) {
  platform::Windows* w = Win();
  const platform::HWND hwnd = pane.seated_;
  pane.seated_ = 0;
  if (w && hwnd && w->IsWindow(hwnd)) {
    w->ShowWindow(hwnd, platform::SW_HIDE);
    w->SetParent(hwnd, 0);
    const auto style = static_cast<std::uint32_t>(pane.seatedStyle_) & ~platform::WS_VISIBLE;
    w->SetWindowLong(hwnd, platform::GWL_STYLE, static_cast<std::int32_t>(style));
    if (pane.seatedOwner_) w->SetWindowLong(hwnd, platform::GWL_HWNDPARENT, pane.seatedOwner_);
  }
  DropFloatingFrame(pane);
}

void DockingPane::DropFloatingFrame(Pane& pane) {
  platform::Windows* w = Win();
  if (w && pane.floatFrame_ && w->IsWindow(pane.floatFrame_)) w->DestroyWindow(pane.floatFrame_);
  pane.floatFrame_ = 0;
  pane.floatHolder_ = 0;
}

void DockingPane::DropDockedHolder() {
  platform::Windows* w = Win();
  for (const auto& [key, hwnd] : holders_)
    if (w && w->IsWindow(hwnd)) w->DestroyWindow(hwnd);
  holders_.clear();
  clientArea_.reset();
}

void Pane::Close() {
  if (owner_) owner_->faults.MaybeFail("Close");
  hidden_ = true;
  if (owner_ && owner_->selected_ == this) owner_->selected_ = nullptr;
  ShowHandle(false);
  if (owner_) owner_->Layout();
}

void Pane::Select() {
  if (owner_) owner_->faults.MaybeFail("Select");
  hidden_ = false;
  if (owner_) owner_->selected_ = this;
  ShowHandle(true);
  if (owner_) owner_->Layout();
}

void Pane::Closed(bool closed) {
  if (owner_) owner_->faults.MaybeFail("Closed=");
  if (closed == hidden_) return;
  hidden_ = closed;
  if (closed && owner_ && owner_->selected_ == this) owner_->selected_ = nullptr;
  ShowHandle(!closed);
  if (owner_) owner_->Layout();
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
    Unseat(*pane);
    if (selected_ == pane.get()) selected_ = nullptr;
    pane->owner_ = nullptr;
    panes_.erase(it);
    Layout();
    return;
  }
}

void DockingPane::DestroyAll() {
  faults.MaybeFail("DestroyAll");
  for (const PanePtr& pane : panes_) {
    pane->ShowHandle(false);
    Unseat(*pane);
    pane->owner_ = nullptr;
  }
  panes_.clear();
  selected_ = nullptr;
  DropDockedHolder();
  Layout();
}

void DockingPane::FloatPane(const PanePtr& pane, const platform::RECT& rect) {
  faults.MaybeFail("FloatPane");
  if (!pane) return;
  pane->floating_ = true;
  pane->floatRect_ = rect;
  pane->autoHidden_ = false;
  if (!pane->hidden_) pane->ShowHandle(true);
  Layout();
}

void DockingPane::UserResizeFloatingFrame(std::int32_t id, const platform::RECT& rect) {
  const PanePtr pane = FindPane(id);
  platform::Windows* w = Win();
  if (!w || !pane || !pane->floating_ || !pane->floatFrame_ || !w->IsWindow(pane->floatFrame_)) return;
  pane->floatRect_ = rect;
  w->SetWindowPos(pane->floatFrame_, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  platform::RECT inner{};
  w->GetClientRect(pane->floatFrame_, inner);
  w->SetWindowPos(pane->floatHolder_, 0, 0, 0, inner.right, inner.bottom,
                  platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  if (pane->handle_ && w->IsWindow(pane->handle_) && w->GetParent(pane->handle_) == pane->floatHolder_)
    w->SetWindowPos(pane->handle_, 0, 0, 0, inner.right, inner.bottom,
                    platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

void DockingPane::DockPane(const PanePtr& pane, std::int32_t side) {
  faults.MaybeFail("DockPane");
  if (!pane) return;
  pane->floating_ = false;
  pane->side_ = side;
  // Its container is made at the pane's docked size.
  pane->holderCx_ = pane->cx_;
  pane->holderCy_ = pane->cy_;
  if (!pane->hidden_) pane->ShowHandle(true);
  Layout();
}

void DockingPane::Attach(platform::HWND hwnd) {
  faults.MaybeFail("Attach");
  if (hwnd != 0 && form_ && !form_->windows().IsWindow(hwnd))
    forms::RaiseFormError(5, "Invalid procedure call or argument", "DockingPane.AttachToWindow");
  if (hwnd == attached_) return;
  // The docked panes move with the host: their windows leave the holder of
  // the window the host was attached to and go into the new one's.
  for (const PanePtr& pane : panes_)
    if (!pane->floating_) Unseat(*pane);
  DropDockedHolder();
  Unwatch();
  attached_ = hwnd;
  Watch(hwnd);
  for (const PanePtr& pane : panes_)
    if (!pane->floating_ && !pane->hidden_) pane->ShowHandle(true);
  Layout();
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
