#include "platform/pellwin/WindowHook.h"

#include "platform/ComError.h"
#include "platform/win/Windows.h"

namespace qy::pellwin {
using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::RECT;
using platform::WPARAM;

struct PellwinWindowHook::State {
  platform::Windows* windows = nullptr;
  PellwinWindowHook* owner = nullptr;  // null once released
  HWND hwnd = 0;
  std::int32_t mask = 0;
  platform::WNDPROC previous;
  RECT reported;         // the window rectangle last reported (or seen when hooked)
  bool painted = false;  // PaintComplete was raised
};

namespace {

// The hook's window procedure; a named type, so that the hook can tell its
// own procedure in the window's chain.
struct HookProc {
  std::shared_ptr<PellwinWindowHook::State> state;

  LRESULT operator()(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) const;
};

// The HRESULT of a Win32 error, as a COM call returns it.
std::int32_t HResultFromWin32(long code) {
  return static_cast<std::int32_t>(0x80070000u | (static_cast<std::uint32_t>(code) & 0xFFFF));
}

}  // namespace

LRESULT HookProc::operator()(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam) const {
  const std::shared_ptr<PellwinWindowHook::State> s = state;  // the handlers may release the hook
  const LRESULT result = s->windows->CallWindowProc(s->previous, hwnd, msg, wParam, lParam);
  if (msg == platform::WM_NCDESTROY) {
    s->owner = nullptr;  // the window is gone: nothing more to report
    return result;
  }
  if (!s->owner) return result;
  switch (msg) {
    case platform::WM_WINDOWPOSCHANGED:
    case platform::WM_MOVE:
    case platform::WM_SIZE: {
      if (!(s->mask & kNotifyWindowPos)) break;
      RECT now;
      if (!s->windows->GetWindowRect(hwnd, now) || now == s->reported) break;
      s->reported = now;
      s->owner->WindowPosChange.Raise();
      break;
    }
    case platform::WM_PAINT:
      if (!(s->mask & kNotifyPaint) || s->painted) break;
      s->painted = true;
      s->owner->PaintComplete.Raise();
      break;
    default:
      break;
  }
  return result;
}

PellwinWindowHook::PellwinWindowHook(platform::Windows& windows)
    : windows_(windows), state_(std::make_shared<State>()) {
  state_->windows = &windows;
}

PellwinWindowHook::~PellwinWindowHook() {
  Release();
}

HWND PellwinWindowHook::hWnd() const {
  return state_->hwnd;
}

void PellwinWindowHook::hWnd(HWND hwnd) {
  if (hwnd && !windows_.IsWindow(hwnd)) {
    throw platform::ComError(HResultFromWin32(platform::ERROR_INVALID_WINDOW_HANDLE), "Invalid window handle.",
                             "PellwinWindowHook");
  }
  Release();
  state_->hwnd = hwnd;
  Rehook();
}

std::int32_t PellwinWindowHook::NotificationMask() const {
  return state_->mask;
}

void PellwinWindowHook::NotificationMask(std::int32_t mask) {
  Release();
  state_->mask = mask;
  Rehook();
}

bool PellwinWindowHook::Hooked() const {
  return state_->owner != nullptr;
}

void PellwinWindowHook::Rehook() {
  const HWND hwnd = state_->hwnd;
  if (!hwnd || !state_->mask || !windows_.IsWindow(hwnd)) return;
  state_->owner = this;
  state_->painted = false;
  windows_.GetWindowRect(hwnd, state_->reported);
  state_->previous = windows_.SetWindowProc(hwnd, HookProc{state_});
}

void PellwinWindowHook::Release() {
  const std::shared_ptr<State> old = state_;
  if (old->owner && windows_.IsWindow(old->hwnd)) {
    const platform::WNDPROC current = windows_.GetWindowProc(old->hwnd);
    const HookProc* ours = current.target<HookProc>();
    // Only the procedure on top can be taken out; further down the chain
    // the hook's procedure stays and passes everything on.
    if (ours && ours->state == old) windows_.SetWindowProc(old->hwnd, old->previous);
  }
  old->owner = nullptr;
  // A new state for a new hooking: a procedure left in a chain keeps the old
  // one, which reports nothing any more.
  state_ = std::make_shared<State>();
  state_->windows = &windows_;
  state_->hwnd = old->hwnd;
  state_->mask = old->mask;
}

}  // namespace qy::pellwin
