// The windows of command bars: a docked bar's window (class "MsoCommandBar",
// text = the bar's Name) lies in the dock window of its side of the owner
// window (class "MsoCommandBarDock", text "MsoDockLeft", "MsoDockTop",
// "MsoDockRight" or "MsoDockBottom"); a floating bar's window is a top-level
// window owned by the owner window; an open menu is a top-level window of
// class "MsoCommandBarPopup". A bar gets its window when it is first shown
// and keeps it, hidden or not, until it is deleted.
#include "platform/office/CommandBars.h"
#include "platform/win/Windows.h"

namespace qy::office {

namespace {

using platform::HWND;

constexpr std::int32_t kDockThickness = 26;

const char* DockText(std::int32_t position) {
  switch (position) {
    case msoBarLeft:
      return "MsoDockLeft";
    case msoBarTop:
      return "MsoDockTop";
    case msoBarRight:
      return "MsoDockRight";
    default:
      return "MsoDockBottom";
  }
}

// The dock window of a side of the owner window; the four docks are made
// together the first time one is needed.
HWND Dock(platform::Windows& w, HWND owner, std::int32_t position) {
  if (HWND dock = w.FindWindowEx(owner, 0, "MsoCommandBarDock", DockText(position))) return dock;
  platform::RECT o;
  w.GetWindowRect(owner, o);
  for (std::int32_t side = msoBarLeft; side <= msoBarBottom; ++side) {
    if (w.FindWindowEx(owner, 0, "MsoCommandBarDock", DockText(side))) continue;
    platform::WindowSpec spec;
    spec.className = "MsoCommandBarDock";
    spec.text = DockText(side);
    spec.parent = owner;
    switch (side) {
      case msoBarLeft:
        spec.rect = {o.left, o.top, o.left + kDockThickness, o.bottom};
        break;
      case msoBarTop:
        spec.rect = {o.left, o.top, o.right, o.top + kDockThickness};
        break;
      case msoBarRight:
        spec.rect = {o.right - kDockThickness, o.top, o.right, o.bottom};
        break;
      default:
        spec.rect = {o.left, o.bottom - kDockThickness, o.right, o.bottom};
        break;
    }
    spec.visible = true;
    w.CreateWindowEx(spec);
  }
  return w.FindWindowEx(owner, 0, "MsoCommandBarDock", DockText(position));
}

}  // namespace

void CommandBar::DestroyWindow() {
  if (!hwnd_) return;
  auto system = system_.lock();
  platform::Windows* w = system ? system->Windows() : nullptr;
  if (w && w->IsWindow(hwnd_)) w->DestroyWindow(hwnd_);
  hwnd_ = 0;
}

void CommandBar::UpdateWindow() {
  auto system = system_.lock();
  platform::Windows* w = system ? system->Windows() : nullptr;
  if (!w) return;
  auto coll = collection_.lock();
  HWND owner = coll ? coll->OwnerWindow() : 0;
  if (deleted_ || !owner || !w->IsWindow(owner)) {
    DestroyWindow();
    return;
  }
  if (hwnd_ && !w->IsWindow(hwnd_)) hwnd_ = 0;

  if (ownerPopup_.lock()) {
    // An open menu.
    if (!visible_) {
      DestroyWindow();
      return;
    }
    if (hwnd_) return;
    platform::RECT o;
    w->GetWindowRect(owner, o);
    platform::WindowSpec spec;
    spec.className = "MsoCommandBarPopup";
    spec.owner = w->GetAncestor(owner, platform::GA_ROOT);
    spec.rect = {o.left + left_, o.top + top_, o.left + left_ + WidthValue(), o.top + top_ + HeightValue()};
    spec.style = platform::WS_POPUP;
    spec.exStyle = platform::WS_EX_TOOLWINDOW;
    spec.visible = true;
    hwnd_ = w->CreateWindowEx(spec);
    return;
  }
  if (type_ == msoBarTypePopup) return;  // shortcut menus have no window of their own here
  if (!hwnd_ && !visible_) return;

  const bool floating = position_ == msoBarFloating;
  HWND dock = floating ? 0 : Dock(*w, owner, position_);
  if (hwnd_) {
    bool isChild = (static_cast<std::uint32_t>(w->GetWindowLong(hwnd_, platform::GWL_STYLE)) & platform::WS_CHILD) != 0;
    if (isChild == floating) {
      DestroyWindow();  // docked <-> floating: Office makes the window anew
    } else if (!floating && w->GetParent(hwnd_) != dock) {
      w->SetParent(hwnd_, dock);
    }
  }
  if (!hwnd_) {
    platform::WindowSpec spec;
    spec.className = "MsoCommandBar";
    spec.text = name_;
    platform::RECT base;
    if (floating) {
      base = {0, 0, 0, 0};
      spec.owner = w->GetAncestor(owner, platform::GA_ROOT);
      spec.style = platform::WS_POPUP;
      spec.exStyle = platform::WS_EX_TOOLWINDOW;
    } else {
      w->GetWindowRect(dock, base);
      spec.parent = dock;
    }
    spec.rect = {base.left + left_, base.top + top_, base.left + left_ + WidthValue(), base.top + top_ + HeightValue()};
    spec.visible = visible_;
    hwnd_ = w->CreateWindowEx(spec);
    return;
  }
  if (w->GetWindowText(hwnd_) != name_) w->SetWindowText(hwnd_, name_);
  w->SetWindowPos(hwnd_, platform::HWND_TOP, left_, top_, WidthValue(), HeightValue(),
                  platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  w->ShowWindow(hwnd_, visible_ ? platform::SW_SHOWNA : platform::SW_HIDE);
}

}  // namespace qy::office
