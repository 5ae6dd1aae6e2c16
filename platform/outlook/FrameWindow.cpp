#include "platform/outlook/FrameWindow.h"

#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/win/Windows.h"

namespace qy::outlook {

using platform::HWND;
using platform::RECT;

namespace {

// Posted by the first showing of a window: its content is shown once the
// message loop turns (a main window's list then shows the folder's items).
constexpr std::uint32_t kFrameContentShown = platform::WM_USER + 0x52;

}  // namespace

template <class Self>
platform::Windows& FrameWindow<Self>::Win() const {
  return app_.lock()->Windows();
}

template <class Self>
void FrameWindow<Self>::Enter(const char* member) {
  faults.MaybeFail(member);
  if (closed_) throw WindowClosed(kind_);
}

template <class Self>
void FrameWindow<Self>::EnterSet(const char* member) {
  faults.MaybeFail(member, "=");
  if (closed_) throw WindowClosed(kind_);
}

template <class Self>
void FrameWindow<Self>::CreateFrame(const char* className, std::string text, RECT rect, void (*close)(Self&)) {
  auto& w = Win();
  platform::WindowSpec spec;
  spec.className = className;
  spec.text = std::move(text);
  spec.rect = rect;
  spec.frame = {8, 30, 8, 8};
  spec.visible = false;
  spec.style = platform::WS_OVERLAPPEDWINDOW;
  std::weak_ptr<Self> weak = this->shared_from_this();
  platform::Windows* windows = &w;
  spec.proc = [weak, windows, close](HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                                     platform::LPARAM lParam) -> platform::LRESULT {
    auto self = weak.lock();
    if (self && !self->closed_ && !self->closing_) {
      switch (msg) {
        case platform::WM_ACTIVATE:
          self->OnActivate((wParam & 0xFFFF) != platform::WA_INACTIVE);
          break;
        case platform::WM_CLOSE:
          close(*self);
          return 0;
        case kFrameContentShown:
          if constexpr (requires { self->HostContentShown(); }) self->HostContentShown();
          return 0;
        case platform::WM_SYSCOMMAND: {
          const auto command = wParam & 0xFFF0;
          bool cancel = false;
          if (command == platform::SC_MINIMIZE) self->events.BeforeMinimize.Raise(cancel);
          if (command == platform::SC_MAXIMIZE) self->events.BeforeMaximize.Raise(cancel);
          if (cancel) return 0;
          if (command == platform::SC_CLOSE) {
            close(*self);
            return 0;
          }
          break;
        }
        default:
          break;
      }
    }
    return windows->DefWindowProc(hwnd, msg, wParam, lParam);
  };
  hwnd_ = w.CreateWindowEx(spec);
}

template <class Self>
std::string FrameWindow<Self>::Caption() {
  Enter("Caption");
  return Win().GetWindowText(hwnd_);
}

template <class Self>
office::CommandBarsPtr FrameWindow<Self>::CommandBars() {
  Enter("CommandBars");
  return commandBars_;
}

template <class Self>
std::int32_t FrameWindow<Self>::RectPart(int part) {
  RECT r{};
  Win().GetWindowRect(hwnd_, r);
  switch (part) {
    case 0:
      return r.left;
    case 1:
      return r.top;
    case 2:
      return r.right - r.left;
    default:
      return r.bottom - r.top;
  }
}

template <class Self>
void FrameWindow<Self>::SetRectPart(int part, std::int32_t value) {
  RECT r{};
  auto& w = Win();
  w.GetWindowRect(hwnd_, r);
  int x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
  switch (part) {
    case 0:
      x = value;
      break;
    case 1:
      y = value;
      break;
    case 2:
      cx = value;
      break;
    default:
      cy = value;
      break;
  }
  if (cx < 0 || cy < 0) throw InvalidArgument();
  w.SetWindowPos(hwnd_, 0, x, y, cx, cy, platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

template <class Self>
std::int32_t FrameWindow<Self>::Left() {
  Enter("Left");
  return RectPart(0);
}

template <class Self>
void FrameWindow<Self>::Left(std::int32_t value) {
  EnterSet("Left");
  SetRectPart(0, value);
}

template <class Self>
std::int32_t FrameWindow<Self>::Top() {
  Enter("Top");
  return RectPart(1);
}

template <class Self>
void FrameWindow<Self>::Top(std::int32_t value) {
  EnterSet("Top");
  SetRectPart(1, value);
}

template <class Self>
std::int32_t FrameWindow<Self>::Width() {
  Enter("Width");
  return RectPart(2);
}

template <class Self>
void FrameWindow<Self>::Width(std::int32_t value) {
  EnterSet("Width");
  SetRectPart(2, value);
}

template <class Self>
std::int32_t FrameWindow<Self>::Height() {
  Enter("Height");
  return RectPart(3);
}

template <class Self>
void FrameWindow<Self>::Height(std::int32_t value) {
  EnterSet("Height");
  SetRectPart(3, value);
}

template <class Self>
std::int32_t FrameWindow<Self>::WindowState() {
  Enter("WindowState");
  auto& w = Win();
  if (w.IsIconic(hwnd_)) return olMinimized;
  if (w.IsZoomed(hwnd_)) return olMaximized;
  return olNormalWindow;
}

template <class Self>
void FrameWindow<Self>::WindowState(std::int32_t value) {
  EnterSet("WindowState");
  auto& w = Win();
  switch (value) {
    case olMinimized:
      w.ShowWindow(hwnd_, platform::SW_MINIMIZE);
      break;
    case olMaximized:
      w.ShowWindow(hwnd_, platform::SW_SHOWMAXIMIZED);
      break;
    case olNormalWindow:
      w.ShowWindow(hwnd_, platform::SW_RESTORE);
      break;
    default:
      throw InvalidArgument();
  }
}

template <class Self>
bool FrameWindow<Self>::UserMove(std::int32_t left, std::int32_t top) {
  if (closed_) return false;
  bool cancel = false;
  self().events.BeforeMove.Raise(cancel);
  if (cancel || closed_) return false;
  RECT r{};
  auto& w = Win();
  w.GetWindowRect(hwnd_, r);
  return w.SetWindowPos(hwnd_, 0, left, top, r.right - r.left, r.bottom - r.top,
                        platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

template <class Self>
bool FrameWindow<Self>::UserSize(std::int32_t width, std::int32_t height) {
  if (closed_ || width < 0 || height < 0) return false;
  bool cancel = false;
  self().events.BeforeSize.Raise(cancel);
  if (cancel || closed_) return false;
  RECT r{};
  auto& w = Win();
  w.GetWindowRect(hwnd_, r);
  return w.SetWindowPos(hwnd_, 0, r.left, r.top, width, height, platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

template <class Self>
void FrameWindow<Self>::ShowFrame() {
  auto& w = Win();
  const bool first = !displayed_;
  displayed_ = true;
  if (!w.IsWindowVisible(hwnd_)) w.ShowWindow(hwnd_, platform::SW_SHOWNORMAL);
  if (!closed_) w.SetForegroundWindow(hwnd_);
  if (first && !closed_) w.PostMessage(hwnd_, kFrameContentShown, 0, 0);
}

template <class Self>
void FrameWindow<Self>::BringToFront() {
  auto& w = Win();
  if (w.IsIconic(hwnd_)) w.ShowWindow(hwnd_, platform::SW_RESTORE);
  w.SetForegroundWindow(hwnd_);
}

template <class Self>
void FrameWindow<Self>::DestroyFrame(const ApplicationPtr& app) {
  if (commandBars_) commandBars_->Close();
  if (app && hwnd_) {
    auto& w = app->Windows();
    if (w.IsWindow(hwnd_)) w.DestroyWindow(hwnd_);
  }
}

template <class Self>
ApplicationPtr FrameWindow<Self>::Application() {
  Enter("Application");
  return app_.lock();
}

template <class Self>
NameSpacePtr FrameWindow<Self>::Session() {
  Enter("Session");
  auto app = app_.lock();
  return app ? app->Ns() : nullptr;
}

template <class Self>
void FrameWindow<Self>::OnActivate(bool active) {
  if (closed_ || closing_) return;
  if (active) {
    if (auto app = app_.lock()) app->NoteActivated(this->shared_from_this());
    self().events.Activate.Raise();
  } else {
    self().events.Deactivate.Raise();
  }
  if constexpr (requires { self().HostActivated(active); }) self().HostActivated(active);
}

template class FrameWindow<Explorer>;
template class FrameWindow<Inspector>;

}  // namespace qy::outlook
