// Pellwin's window hook: watches one window of this process and reports its
// changes as events. Set the watched window and the notification mask (in
// either order); the hook subclasses the window (Windows::SetWindowProc)
// once both are set and passes every message on to the window's own
// procedure before it reports anything:
//   mask 0x100 (kNotifyWindowPos): WindowPosChange, each time the window's
//     position or size has changed (WM_WINDOWPOSCHANGED, WM_MOVE or WM_SIZE
//     with a window rectangle other than the one last reported);
//   mask 0x80 (kNotifyPaint): PaintComplete, once, when the window has
//     handled its first WM_PAINT after the hook was set.
// Release (or the destructor, or a new window or mask) unhooks: from then on
// no event is raised, also when that happens inside a handler of the hook's
// own event. When another procedure subclassed the window after the hook,
// the hook's procedure stays in the chain and only passes messages on.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Events.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Windows;
}

namespace qy::pellwin {

inline constexpr std::int32_t kNotifyPaint = 0x80;
inline constexpr std::int32_t kNotifyWindowPos = 0x100;

class PellwinWindowHook {
public:
  explicit PellwinWindowHook(platform::Windows& windows);
  ~PellwinWindowHook();
  PellwinWindowHook(const PellwinWindowHook&) = delete;
  PellwinWindowHook& operator=(const PellwinWindowHook&) = delete;

  // The watched window (0: none).
  platform::HWND hWnd() const;
  void hWnd(platform::HWND hwnd);
  std::int32_t NotificationMask() const;
  void NotificationMask(std::int32_t mask);
  // Whether the hook is in the window's procedure chain and reporting.
  bool Hooked() const;
  void Release();

  platform::Event<> WindowPosChange;
  platform::Event<> PaintComplete;

  struct State;  // internal: shared with the window procedure

private:
  void Rehook();

  platform::Windows& windows_;
  std::shared_ptr<State> state_;
};

}  // namespace qy::pellwin
