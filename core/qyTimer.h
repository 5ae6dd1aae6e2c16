// qyTimer: the add-in's window timer. It raises Timer every Interval
// milliseconds while Enabled, on the user-interface thread through the
// message loop, from a system timer on a hidden window of its own.
//
// Users hold it as std::shared_ptr (make it with qyTimer::Create), connect
// to Timer and keep the Connection; a handler switches its timer off first,
// so one arming gives one event. Releasing the last reference stops it, also
// from inside its own Timer handler.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Events.h"
#include "platform/win/Types.h"

namespace qy {

class qyTimer : public std::enable_shared_from_this<qyTimer> {
public:
  static std::shared_ptr<qyTimer> Create();
  ~qyTimer();
  qyTimer(const qyTimer&) = delete;
  qyTimer& operator=(const qyTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void Enabled(bool NewEnabled);
  std::int32_t Interval() const { return interval_; }
  void Interval(std::int32_t value);

  // Raised on every tick.
  platform::Event<> Timer;

  // qyTimerObj.RaiseTimer: raises Timer.
  void RaiseTimer();

  platform::HWND Window() const { return window_; }
  std::uintptr_t RunningTimerId() const { return timerId_; }

private:
  qyTimer() = default;
  void CreateTimerWindow();
  void DestroyTimerWindow();

  std::uintptr_t timerId_ = 0;
  bool enabled_ = false;
  std::int32_t interval_ = 0;
  platform::HWND window_ = 0;
};

}  // namespace qy
