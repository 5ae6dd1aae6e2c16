// The docking panes under the user's mouse: a press on a caption floats a
// docked pane or drags a floating frame, a double-click on it docks a
// floating pane back or floats a docked one where it floated last, the
// frame follows the mouse while the button is held, a release over a dock
// target docks the pane, and a right click on a caption asks for the
// caption's menu.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/codejock/DockingPane.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::codejock {

namespace {

// The two halves of lParam are signed 16-bit values, since a point above or left of the client
// area is negative: a high word of 0xFFF4 means y = -12. Read as unsigned it would become 65524,
// and the caption test in OnMouse, which needs a negative client y, would miss the press.
platform::POINT ScreenPoint(platform::Windows& w, platform::HWND hwnd, platform::LPARAM lParam) {
  platform::POINT pt{static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
  w.ClientToScreen(hwnd, pt);
  return pt;
}

// Right and bottom edges count as outside, so two rectangles that share an edge never both claim a
// point.
bool Inside(const platform::RECT& r, platform::POINT pt) {
  return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

}  // namespace

// The returned procedure holds the Windows pointer and a share of alive_ instead of this, so it
// can be called after the DockingPane is gone: *alive is tested first, and the message then goes
// to DefWindowProc, as does one that OnMouse declines.
std::function<platform::LRESULT(platform::HWND, std::uint32_t, platform::WPARAM, platform::LPARAM)>
DockingPane::HolderProc() {
  platform::Windows* w = Win();
  const std::shared_ptr<DockingPane*> alive = alive_;
  return [w, alive](platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                    platform::LPARAM lParam) -> platform::LRESULT {
    const bool mouse = msg == platform::WM_LBUTTONDOWN || msg == platform::WM_LBUTTONUP ||
                       msg == platform::WM_LBUTTONDBLCLK || msg == platform::WM_MOUSEMOVE ||
                       msg == platform::WM_RBUTTONUP;
    if (mouse && *alive && (*alive)->OnMouse(hwnd, msg, ScreenPoint(*w, hwnd, lParam))) return 0;
    return w->DefWindowProc(hwnd, msg, wParam, lParam);
  };
}

// A floating frame belongs to one pane, so its whole caption answers for it. A docked holder may
// carry several panes, and there the x of the point picks one. The result is null when no visible
// pane lives in hwnd.
PanePtr DockingPane::CaptionPane(platform::HWND hwnd, platform::POINT screen) const {
  for (const PanePtr& pane : panes_)
    if (pane->floating_ && pane->floatFrame_ == hwnd && !pane->hidden_) return pane;
  if (!hwnd) return nullptr;
  // The docked panes of a container share its holder's band, one equal
  // part each, by their ids.
  std::vector<PanePtr> shown;
  for (const PanePtr& pane : panes_)
    if (!pane->hidden_ && !pane->floating_ && DockedHolder(pane->id_) == hwnd) shown.push_back(pane);
  if (shown.empty()) return nullptr;
  // Sorted by id because the order of panes_ changes when EndFollow moves a pane, and the parts of
  // the band must not change with it.
  std::sort(shown.begin(), shown.end(), [](const PanePtr& a, const PanePtr& b) { return a->id_ < b->id_; });
  platform::RECT r{};
  Win()->GetWindowRect(hwnd, r);
  const std::int32_t width = std::max<std::int32_t>(r.right - r.left, 1);
  // With three panes in a holder 300 wide, a point 150 from the left gives 150 * 3 / 300 = 1, the
  // second pane. The clamp keeps points beyond either end on the first or last pane, and the
  // minimum width of 1 avoids a division by zero.
  const auto part = static_cast<std::size_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(screen.x - r.left) * static_cast<std::int64_t>(shown.size()) / width, 0,
      static_cast<std::int64_t>(shown.size()) - 1));
  return shown[part];
}

// Returns true when the message is used up and must not reach DefWindowProc. A running drag takes
// moves and the release before the caption test, because the mouse may be anywhere by then.
bool DockingPane::OnMouse(platform::HWND hwnd, std::uint32_t msg, platform::POINT screen) {
  platform::Windows* w = Win();
  if (!w) return false;
  if (track_) {
    if (msg == platform::WM_MOUSEMOVE) {
      FollowMouse(screen);
      return true;
    }
    if (msg == platform::WM_LBUTTONUP) {
      EndFollow(screen);
      return true;
    }
  }
  // Only presses in the caption band (above the client area) are the
  // library's.
  platform::POINT client = screen;
  w->ScreenToClient(hwnd, client);
  if (client.y >= 0) return false;
  const PanePtr pane = CaptionPane(hwnd, screen);
  if (!pane) return false;
  // The event handlers below are application code and may destroy this object. The local share
  // outlives it, so *alive has to be checked after each event before a member is touched.
  const std::shared_ptr<DockingPane*> alive = alive_;
  if (msg == platform::WM_RBUTTONUP) {
    bool handled = false;
    platform::POINT hostPoint = screen;
    // The menu event gets client coordinates of the attached window, or screen coordinates when
    // none is attached.
    if (attached_) w->ScreenToClient(attached_, hostPoint);
    if (PanePopupMenu) PanePopupMenu(pane, hostPoint.x, hostPoint.y, handled);
    // Counted when no handler is set or when the handler leaves handled false.
    if (*alive && !handled) ++ownMenus_;
    return true;
  }
  if (msg == platform::WM_LBUTTONDBLCLK) {
    ToggleDocking(pane, hwnd);
    return true;
  }
  if (msg != platform::WM_LBUTTONDOWN) return false;
  if (pane->floating_) {
    // A true result from RaiseAction cancels the action, yet the press still counts as handled.
    if (RaiseAction(PaneAction::Dragging, pane, 3) || !*alive) return true;
  } else {
    if (RaiseAction(PaneAction::Floating, pane) || !*alive) return true;
    platform::RECT rect{};
    w->GetWindowRect(hwnd, rect);
    // The frame opens on the holder's own rectangle, so the pane comes loose in place under the
    // mouse.
    FloatPane(pane, rect);
    if (RaiseAction(PaneAction::Floated, pane); !*alive) return true;
  }
  // A handler may have docked the pane again; without a frame there is nothing to drag.
  if (!pane->floating_ || !pane->floatFrame_) return true;
  track_ = Follow{pane, screen};
  // Capture keeps the moves and the release coming to the frame even when the mouse runs ahead of
  // it.
  w->SetCapture(pane->floatFrame_);
  return true;
}

// The event before the change can cancel it by returning true; the one after only reports it.
void DockingPane::ToggleDocking(const PanePtr& pane, platform::HWND hwnd) {
  const std::shared_ptr<DockingPane*> alive = alive_;
  if (pane->floating_) {
    // Back to the side of the host it was docked at last.
    if (RaiseAction(PaneAction::Docking, pane, 0) || !*alive) return;
    DockPane(pane, pane->side_);
    if (*alive) RaiseAction(PaneAction::Docked, pane, 0);
    return;
  }
  // Out to where it floated last (the holder's place when it never did).
  if (RaiseAction(PaneAction::Floating, pane) || !*alive) return;
  platform::RECT rect = pane->floatRect_;
  if (rect.right <= rect.left || rect.bottom <= rect.top) Win()->GetWindowRect(hwnd, rect);
  FloatPane(pane, rect);
  if (*alive) RaiseAction(PaneAction::Floated, pane);
}

// Moves the frame by the distance since the last point: from (100, 100) to (110, 95) a frame at
// (50, 80) goes to (60, 75). The drag ends here if the frame window no longer exists.
void DockingPane::FollowMouse(platform::POINT screen) {
  platform::Windows* w = Win();
  Pane& pane = *track_->pane;
  const std::int32_t dx = screen.x - track_->last.x;
  const std::int32_t dy = screen.y - track_->last.y;
  track_->last = screen;
  if (!pane.floatFrame_ || !w->IsWindow(pane.floatFrame_)) {
    track_.reset();
    return;
  }
  // From where the frame lies now: whoever moved it since (the application
  // with SetWindowPos) moved it for the library too.
  platform::RECT now{};
  w->GetWindowRect(pane.floatFrame_, now);
  // A reference, so the pane remembers the new place and ToggleDocking can float it there again.
  platform::RECT& r = pane.floatRect_;
  r = {now.left + dx, now.top + dy, now.right + dx, now.bottom + dy};
  // The zero width and height are ignored because of SWP_NOSIZE.
  w->SetWindowPos(pane.floatFrame_, 0, r.left, r.top, 0, 0,
                  platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

void DockingPane::EndFollow(platform::POINT screen) {
  platform::Windows* w = Win();
  // The last step brings the frame to the release point, and may itself end the drag, hence the
  // test that follows.
  FollowMouse(screen);
  if (!track_) return;
  const PanePtr pane = track_->pane;
  // Cleared after the pane is copied out and before any event is raised, so mouse messages
  // arriving during a handler no longer move the frame.
  track_.reset();
  w->ReleaseCapture();
  const DockTarget target = DockTargetAt(screen, pane.get());
  // Side -1 alone does not mean a miss: the middle sticker has side -1 too, but comes with a pane
  // in beside.
  if (target.side < 0 && !target.beside) return;
  if (pane->owner_ != this) return;
  const std::shared_ptr<DockingPane*> alive = alive_;
  if (RaiseAction(PaneAction::Docking, pane, target.containerType) || !*alive) return;
  if (target.beside) {
    // Into the other pane's container (tabbed), or beside it: the pane
    // comes next to it in the host's order, at that side.
    pane->holder_ = target.containerType == 1 ? Group(*target.beside) : 0;
    if (target.containerType == 1) target.beside->holder_ = pane->holder_;
    const auto self = std::find(panes_.begin(), panes_.end(), pane);
    if (self != panes_.end()) {
      // The copy is needed because erase destroys the element self points to, and the position of
      // the other pane is looked up only afterwards because erase shifts the elements.
      const PanePtr moved = *self;
      panes_.erase(self);
      panes_.insert(std::find(panes_.begin(), panes_.end(), target.beside), moved);
    }
    // Beside the other pane it takes half of that one's place.
    if (target.containerType == 2) {
      const bool across = target.side == DockTopOf || target.side == DockBottomOf;
      // Next to a pane of 200 by 300, docking at the top gives 200 by 150, and docking at the left
      // gives 100 by 300.
      pane->cx_ = across ? target.beside->holderCx_ : target.beside->holderCx_ / 2;
      pane->cy_ = across ? target.beside->holderCy_ / 2 : target.beside->holderCy_;
    }
    // The middle sticker names no side, so the pane takes the side of the pane it joins.
    DockPane(pane, target.side >= 0 ? target.side : target.beside->side_);
  } else {
    DockPane(pane, target.side);
  }
  RaiseAction(PaneAction::Docked, pane, target.containerType);
}

// The container type in the result is 1 for a middle sticker, 2 for a side sticker and 0 for an
// edge of the host. The dragged pane is never its own target.
DockingPane::DockTarget DockingPane::DockTargetAt(platform::POINT screen, const Pane* dragged) const {
  platform::Windows* w = Win();
  DockTarget none;
  if (!w || !attached_ || !w->IsWindow(attached_) || !w->IsWindowVisible(attached_)) return none;
  // The stickers of the other docked panes first: they lie above the bands.
  if (options_.ShowDockingContextStickers) {
    for (const PanePtr& pane : panes_) {
      if (pane.get() == dragged) continue;
      for (std::int32_t side = -1; side <= DockBottomOf; ++side) {
        const std::optional<platform::POINT> at = StickerPoint(pane->id_, side);
        // The middle is asked first; a pane without that point shows no stickers at all, so its
        // sides are skipped.
        if (!at) break;
        constexpr std::int32_t half = kDockTargetBand / 2;
        if (Inside({at->x - half, at->y - half, at->x + half, at->y + half}, screen))
          return {side, side < 0 ? 1 : 2, pane};
      }
    }
  }
  platform::RECT r{};
  w->GetWindowRect(attached_, r);
  if (!Inside(r, screen)) return none;
  // Left and right are tested before top and bottom, so a corner counts as left or right.
  if (screen.x < r.left + kDockTargetBand) return {DockLeftOf, 0, nullptr};
  if (screen.x >= r.right - kDockTargetBand) return {DockRightOf, 0, nullptr};
  if (screen.y < r.top + kDockTargetBand) return {DockTopOf, 0, nullptr};
  if (screen.y >= r.bottom - kDockTargetBand) return {DockBottomOf, 0, nullptr};
  return none;
}

// The stickers form a cross around the middle of the holder, one band width apart. Hidden,
// floating and auto-hidden panes have none.
std::optional<platform::POINT> DockingPane::StickerPoint(std::int32_t id, std::int32_t side) const {
  platform::Windows* w = Win();
  const PanePtr pane = FindPane(id);
  if (!w || !pane || !options_.ShowDockingContextStickers || pane->hidden_ || pane->floating_ || pane->autoHidden_)
    return std::nullopt;
  const platform::HWND holder = DockedHolder(id);
  if (!holder || !w->IsWindowVisible(holder)) return std::nullopt;
  platform::RECT r{};
  w->GetWindowRect(holder, r);
  const platform::POINT mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  switch (side) {
    case -1:
      return mid;
    case DockLeftOf:
      return platform::POINT{mid.x - kDockTargetBand, mid.y};
    case DockRightOf:
      return platform::POINT{mid.x + kDockTargetBand, mid.y};
    case DockTopOf:
      return platform::POINT{mid.x, mid.y - kDockTargetBand};
    case DockBottomOf:
      return platform::POINT{mid.x, mid.y + kDockTargetBand};
    default:
      return std::nullopt;
  }
}

// Gives the middle of the edge band that DockTargetAt tests: with a band of 40 and a host from 0
// to 800, the right side gives x = 780, within the band that starts at 760.
std::optional<platform::POINT> DockingPane::DockTargetPoint(std::int32_t side) const {
  platform::Windows* w = Win();
  if (!w || !attached_ || !w->IsWindow(attached_)) return std::nullopt;
  platform::RECT r{};
  w->GetWindowRect(attached_, r);
  const std::int32_t midX = (r.left + r.right) / 2;
  const std::int32_t midY = (r.top + r.bottom) / 2;
  constexpr std::int32_t half = kDockTargetBand / 2;
  switch (side) {
    case DockLeftOf:
      return platform::POINT{r.left + half, midY};
    case DockRightOf:
      return platform::POINT{r.right - half, midY};
    case DockTopOf:
      return platform::POINT{midX, r.top + half};
    case DockBottomOf:
      return platform::POINT{midX, r.bottom - half};
    default:
      return std::nullopt;
  }
}

std::optional<platform::POINT> DockingPane::CaptionPoint(std::int32_t id) const {
  platform::Windows* w = Win();
  const PanePtr pane = FindPane(id);
  if (!w || !pane || pane->hidden_) return std::nullopt;
  const platform::HWND hwnd = pane->floating_ ? pane->floatFrame_ : DockedHolder(id);
  if (!hwnd || !w->IsWindow(hwnd) || !w->IsWindowVisible(hwnd)) return std::nullopt;
  platform::RECT r{};
  w->GetWindowRect(hwnd, r);
  if (pane->floating_) return platform::POINT{r.left + 30, r.top + 12};
  // Panes may share the band, so the scan asks CaptionPane which part belongs to this one instead
  // of repeating the split.
  for (std::int32_t x = r.left + 10; x < r.right; x += 10)
    if (CaptionPane(hwnd, {x, r.top}) == pane) return platform::POINT{x + 20, r.top + kCaptionHeight / 2};
  return std::nullopt;
}

}  // namespace qy::codejock
