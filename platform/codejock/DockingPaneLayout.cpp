// The docking library's layout objects: an arrangement copied out of a host
// or given to one, exchanged with a property exchange as XML; and the
// layout of a host's docked containers inside the window it is attached to.
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/codejock/DockingPane.h"
#include "platform/forms/Form.h"
#include "platform/forms/Types.h"
#include "platform/win/Windows.h"

namespace qy::codejock {
namespace {

[[noreturn]] void IllegalCall(const char* source) {
  forms::RaiseFormError(5, "Invalid procedure call or argument", source);
}

}  // namespace

void DockingPaneLayout::DoPropExchange(PropExchange& px) {
  pugi::xml_node root = px.Root();
  if (!px.IsUsable() || !root) IllegalCall("DockingPaneLayout.DoPropExchange");
  if (px.IsLoading()) {
    std::ostringstream out;
    root.print(out, "", pugi::format_raw);
    state_ = out.str();
    return;
  }
  pugi::xml_document held;
  if (state_.empty() || !held.load_string(state_.c_str()) || !held.document_element())
    IllegalCall("DockingPaneLayout.DoPropExchange");
  for (pugi::xml_attribute a : held.document_element().attributes()) {
    if (pugi::xml_attribute mine = root.attribute(a.name())) {
      mine.set_value(a.value());
    } else {
      root.append_attribute(a.name()) = a.value();
    }
  }
  for (pugi::xml_node child : held.document_element().children()) root.append_copy(child);
}

DockingPaneLayoutPtr DockingPane::CreateLayout() const {
  return std::make_shared<DockingPaneLayout>();
}

void DockingPane::GetLayoutInfo(DockingPaneLayout& layout) {
  const std::optional<std::string> state = SaveState();
  if (!state) IllegalCall("DockingPane.GetLayoutInfo");
  layout.state_ = *state;
}

void DockingPane::SetLayout(const DockingPaneLayout& layout) {
  if (!layout.IsValid() || !LoadState(layout.state_)) IllegalCall("DockingPane.SetLayout");
}

}  // namespace qy::codejock

// --- The layout of the docked containers ----------------------------------------------------

namespace qy::codejock {

// The watch on the attached window: its window procedure, a named type so
// that the host can tell its own in the window's chain.
struct DockingPane::WatchState {
  platform::Windows* windows = nullptr;
  platform::HWND hwnd = 0;
  platform::WNDPROC previous;
  std::shared_ptr<DockingPane*> alive;
  bool active = true;
};

namespace {

struct WatchProc {
  std::shared_ptr<DockingPane::WatchState> state;
  platform::LRESULT operator()(platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                               platform::LPARAM lParam) const;
};

std::int32_t ToPixels(std::int32_t twips, double perPixel) {
  return static_cast<std::int32_t>(std::nearbyint(twips / perPixel));
}

std::int32_t ToTwips(std::int32_t pixels, double perPixel) {
  return static_cast<std::int32_t>(std::nearbyint(pixels * perPixel));
}

}  // namespace

// A friend's view of the host, for the window procedure.
struct DockingPaneWatch {
  static void Sized(DockingPane& host) { host.AttachedSized(); }
  static bool Mouse(DockingPane& host, std::uint32_t msg, platform::LPARAM lParam) {
    return host.OnSplitterMouse(msg, lParam);
  }
};

platform::LRESULT WatchProc::operator()(platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                                        platform::LPARAM lParam) const {
  const std::shared_ptr<DockingPane::WatchState> s = state;  // the handlers may end the watch
  const bool mouse = msg == platform::WM_LBUTTONDOWN || msg == platform::WM_MOUSEMOVE || msg == platform::WM_LBUTTONUP;
  if (mouse && s->active && *s->alive && (*s->alive)->AttachedWindow() == hwnd &&
      DockingPaneWatch::Mouse(**s->alive, msg, lParam))
    return 0;
  const platform::LRESULT result = s->windows->CallWindowProc(s->previous, hwnd, msg, wParam, lParam);
  if (msg == platform::WM_NCDESTROY) s->active = false;
  if (msg == platform::WM_SIZE && s->active && *s->alive && (*s->alive)->AttachedWindow() == hwnd)
    DockingPaneWatch::Sized(**s->alive);
  return result;
}

void DockingPane::Watch(platform::HWND hwnd) {
  platform::Windows* w = Win();
  if (!w || !hwnd || !w->IsWindow(hwnd)) return;
  watch_ = std::make_shared<WatchState>();
  watch_->windows = w;
  watch_->hwnd = hwnd;
  watch_->alive = alive_;
  watch_->previous = w->SetWindowProc(hwnd, WatchProc{watch_});
}

void DockingPane::Unwatch() {
  if (!watch_) return;
  const std::shared_ptr<WatchState> old = std::move(watch_);
  old->active = false;
  platform::Windows& w = *old->windows;
  if (!w.IsWindow(old->hwnd)) return;
  // Only the procedure on top can be taken out; further down the chain the
  // host's procedure stays and passes everything on.
  const platform::WNDPROC current = w.GetWindowProc(old->hwnd);
  const WatchProc* ours = current.target<WatchProc>();
  if (ours && ours->state == old) w.SetWindowProc(old->hwnd, old->previous);
}

void DockingPane::AttachedSized() {
  const std::shared_ptr<DockingPane*> alive = alive_;
  Layout();
  if (*alive && Resize) Resize();
}

void DockingPane::RecalcLayout() {
  ++layouts_;
  Layout();
}

void DockingPane::Layout() {
  if (laying_) {
    layoutAgain_ = true;
    return;
  }
  const std::shared_ptr<DockingPane*> alive = alive_;
  laying_ = true;
  // A handler that changes the panes asks for one more round; a few rounds
  // settle any such change.
  for (int round = 0; round < 4 && *alive; ++round) {
    layoutAgain_ = false;
    LayoutOnce();
    if (!*alive || !layoutAgain_) break;
  }
  if (*alive) laying_ = false;
}

void DockingPane::LayoutOnce() {
  platform::Windows* w = Win();
  if (!w || !attached_ || !w->IsWindow(attached_)) return;
  const std::shared_ptr<DockingPane*> alive = alive_;
  const double tx = w->TwipsPerPixelX();
  const double ty = w->TwipsPerPixelY();
  platform::RECT area{};
  w->GetClientRect(attached_, area);
  std::int32_t l = 0, t = 0, r = 0, b = 0;
  if (GetClientBordersWidth) GetClientBordersWidth(l, t, r, b);
  if (!*alive) return;
  area.left += ToPixels(l, tx);
  area.top += ToPixels(t, ty);
  area.right = std::max(area.left, area.right - ToPixels(r, tx));
  area.bottom = std::max(area.top, area.bottom - ToPixels(b, ty));

  // The docked containers with a shown pane, in the order of their panes.
  struct Box {
    std::int32_t group;
    std::vector<Pane*> members;
  };
  std::vector<Box> boxes;
  for (const PanePtr& pane : panes_) {
    if (pane->hidden_ || pane->floating_ || pane->autoHidden_) continue;
    const std::int32_t group = Group(*pane);
    auto it = std::find_if(boxes.begin(), boxes.end(), [group](const Box& x) { return x.group == group; });
    if (it == boxes.end()) {
      boxes.push_back({group, {}});
      it = boxes.end() - 1;
    }
    it->members.push_back(pane.get());
  }
  platform::RECT rest = area;
  splitters_.clear();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Box& box = boxes[i];
    Pane& lead = *box.members.front();
    platform::RECT place = rest;
    const bool fills = options_.HideClient && i + 1 == boxes.size();
    if (!fills) {
      // The container keeps its size (a splitter drag changes it) while
      // the host has room for it beside the smallest client area it keeps.
      // A kept client keeps its width beside the splitter too.
      const std::int32_t keepX =
          options_.HideClient || options_.MinClientWidth <= 0 ? 0 : options_.MinClientWidth + kSplitterWidth;
      const std::int32_t keepY =
          options_.HideClient || options_.MinClientHeight <= 0 ? 0 : options_.MinClientHeight + kSplitterWidth;
      const std::int32_t width =
          std::clamp(lead.holderCx_, 0, std::max<std::int32_t>(0, rest.right - rest.left - keepX));
      const std::int32_t height =
          std::clamp(lead.holderCy_, 0, std::max<std::int32_t>(0, rest.bottom - rest.top - keepY));
      switch (lead.side_) {
        case DockRightOf:
          place.left = rest.right - width;
          rest.right = place.left;
          break;
        case DockTopOf:
          place.bottom = rest.top + height;
          rest.top = place.bottom;
          break;
        case DockBottomOf:
          place.top = rest.bottom - height;
          rest.bottom = place.top;
          break;
        default:
          place.right = rest.left + width;
          rest.left = place.right;
          break;
      }
      // The splitter between the container and the rest, where the rest
      // has room for it.
      const std::int32_t across =
          lead.side_ == DockTopOf || lead.side_ == DockBottomOf ? rest.bottom - rest.top : rest.right - rest.left;
      if (across > kSplitterWidth) {
        Splitter splitter{lead.id_, lead.side_, rest};
        switch (lead.side_) {
          case DockRightOf:
            splitter.band.left = rest.right - kSplitterWidth;
            rest.right = splitter.band.left;
            break;
          case DockTopOf:
            splitter.band.bottom = rest.top + kSplitterWidth;
            rest.top = splitter.band.bottom;
            break;
          case DockBottomOf:
            splitter.band.top = rest.bottom - kSplitterWidth;
            rest.bottom = splitter.band.top;
            break;
          default:
            splitter.band.right = rest.left + kSplitterWidth;
            rest.left = splitter.band.right;
            break;
        }
        splitters_.push_back(splitter);
      }
    } else {
      rest = {rest.left, rest.top, rest.left, rest.top};
    }
    const platform::HWND holder = HolderOf(lead, true);
    if (!holder) continue;
    w->SetWindowPos(holder, 0, place.left, place.top, place.right - place.left, place.bottom - place.top,
                    platform::SWP_NOZORDER | platform::SWP_NOACTIVATE | platform::SWP_SHOWWINDOW);
    platform::RECT inner{};
    w->GetClientRect(holder, inner);
    for (Pane* member : box.members) {
      // The container's size follows the host; the pane keeps its own
      // docked size until it is laid out again.
      member->holderCx_ = place.right - place.left;
      member->holderCy_ = place.bottom - place.top;
      if (!member->handle_ || !w->IsWindow(member->handle_)) continue;
      if (w->GetParent(member->handle_) != holder) Seat(*member);
      if (!*alive) return;
      w->SetWindowPos(member->handle_, 0, 0, 0, inner.right, inner.bottom,
                      platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
      if (!*alive) return;
    }
  }
  // Holders of containers with no shown pane are hidden (their panes'
  // windows stay in them, hidden too).
  for (const auto& [key, hwnd] : holders_) {
    const bool shown = std::any_of(boxes.begin(), boxes.end(), [key](const Box& x) { return x.group == key; });
    if (!shown && w->IsWindow(hwnd)) w->ShowWindow(hwnd, platform::SW_HIDE);
  }
  if (options_.HideClient) {
    clientArea_.reset();
    return;
  }
  clientArea_ = rest;
  if (ResizeClient)
    ResizeClient(ToTwips(rest.left, tx), ToTwips(rest.top, ty), ToTwips(rest.right, tx), ToTwips(rest.bottom, ty));
}

std::optional<platform::POINT> DockingPane::SplitterPoint(std::int32_t id) const {
  platform::Windows* w = Win();
  if (!w || !attached_ || !w->IsWindow(attached_)) return std::nullopt;
  for (const Splitter& splitter : splitters_) {
    if (splitter.pane != id) continue;
    platform::POINT at{(splitter.band.left + splitter.band.right) / 2, (splitter.band.top + splitter.band.bottom) / 2};
    w->ClientToScreen(attached_, at);
    return at;
  }
  return std::nullopt;
}

bool DockingPane::OnSplitterMouse(std::uint32_t msg, platform::LPARAM lParam) {
  platform::Windows* w = Win();
  const platform::POINT client{static_cast<std::int16_t>(lParam & 0xFFFF),
                               static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
  platform::POINT screen = client;
  w->ClientToScreen(attached_, screen);
  if (splitterDrag_) {
    if (msg == platform::WM_MOUSEMOVE) return true;
    if (msg != platform::WM_LBUTTONUP) return false;
    const SplitterDrag drag = *splitterDrag_;
    splitterDrag_.reset();
    w->ReleaseCapture();
    // The container grows towards the rest: right and down for a container
    // at the left or top, left and up for one at the right or bottom.
    const std::int32_t moved =
        drag.side == DockTopOf || drag.side == DockBottomOf ? screen.y - drag.from.y : screen.x - drag.from.x;
    const std::int32_t delta = drag.side == DockRightOf || drag.side == DockBottomOf ? -moved : moved;
    if (delta != 0) UserDragSplitter(drag.pane, delta);
    return true;
  }
  if (msg != platform::WM_LBUTTONDOWN) return false;
  for (const Splitter& splitter : splitters_) {
    const platform::RECT& b = splitter.band;
    if (client.x < b.left || client.x >= b.right || client.y < b.top || client.y >= b.bottom) continue;
    splitterDrag_ = SplitterDrag{splitter.pane, splitter.side, screen};
    w->SetCapture(attached_);
    return true;
  }
  return false;
}

void DockingPane::UserDragSplitter(std::int32_t id, std::int32_t delta) {
  const PanePtr pane = FindPane(id);
  if (!pane || pane->hidden_ || pane->floating_) return;
  const std::int32_t group = Group(*pane);
  const bool across = pane->side_ == DockTopOf || pane->side_ == DockBottomOf;
  for (const PanePtr& member : panes_) {
    if (Group(*member) != group) continue;
    // The container takes the new size; its panes keep their docked
    // sizes until they are laid out again (what the host's saved state
    // shows as a difference between a pane and its container).
    std::int32_t& size = across ? member->holderCy_ : member->holderCx_;
    size = std::max(0, size + delta);
  }
  const std::shared_ptr<DockingPane*> alive = alive_;
  Layout();
  if (*alive && Resize) Resize();
}

}  // namespace qy::codejock
