#include "core/qyTimer.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

constexpr std::uint32_t WS_EX_NOPARENTNOTIFY = 0x4;

}  // namespace

std::shared_ptr<qyTimer> qyTimer::Create() {
  std::shared_ptr<qyTimer> timer(new qyTimer());
  TopLevel({"qyTimer.Class_Initialize"}, [&] { timer->CreateTimerWindow(); });
  return timer;
}

qyTimer::~qyTimer() {
  TopLevel({"qyTimer.Class_Terminate"}, [&] {
    if (window_) Win().KillTimer(window_, reinterpret_cast<std::uintptr_t>(this));
    timerId_ = 0;
    DestroyTimerWindow();
  });
}

void qyTimer::CreateTimerWindow() {
  PassOn({"qyTimer.CreateTimerWindow",
          {},
          "ghAppInstance",
          [] { return Values{static_cast<std::int64_t>(G().ghAppInstance)}; }},
         [&] {
           // The window class "qyTimerWindow" needs no registration here:
           // the emulated system keeps a window's class as its name.
           platform::WindowSpec spec;
           spec.className = "qyTimerWindow";
           spec.text = "qyTimer";
           spec.visible = false;
           spec.exStyle = WS_EX_NOPARENTNOTIFY;
           spec.proc = [](platform::HWND hWnd, std::uint32_t msg, platform::WPARAM wp, platform::LPARAM lp) {
             // mTimer.WindowProc: everything goes to the default procedure.
             platform::LRESULT result = 0;
             TopLevel({"mTimer.WindowProc(hWnd,msg,wp,lp)",
                       [&] {
                         return Values{static_cast<std::int64_t>(hWnd), static_cast<std::int64_t>(msg),
                                       static_cast<std::int64_t>(wp), static_cast<std::int64_t>(lp)};
                       }},
                      [&] { result = Win().DefWindowProc(hWnd, msg, wp, lp); });
             return result;
           };
           window_ = Win().CreateWindowEx(spec);
           HuntERR31::Check(window_ != 0, ERR_GENERAL, "The timer window could not be created.");
         });
}

void qyTimer::DestroyTimerWindow() {
  PassOn({"qyTimer.DestroyTimerWindow"}, [&] {
    if (window_) Win().DestroyWindow(window_);
    window_ = 0;
  });
}

void qyTimer::Enabled(bool NewEnabled) {
  // Switching off a timer that is off changes nothing and asks the system
  // nothing (the wrappers disarm before every arming, and Interval passes
  // the state on): no error frame for it.
  if (!NewEnabled && !enabled_) return;
  PassOn({"qyTimer.Enabled(NewEnabled)", [&] { return Values{NewEnabled}; }}, [&] {
    if (enabled_) {
      if (window_) Win().KillTimer(window_, reinterpret_cast<std::uintptr_t>(this));
      timerId_ = 0;
    }
    enabled_ = NewEnabled;
    if (interval_ <= 0 || !enabled_) return;
    // Without its window the object starts no system timer: the system would
    // choose an id that does not lead back to this object.
    if (!window_) return;
    // The procedure holds the object's address only (no allocation at every
    // arming): the object kills its system timer before it goes, so a tick
    // never finds it gone.
    qyTimer* const self = this;
    timerId_ = Win().SetTimer(
        window_, reinterpret_cast<std::uintptr_t>(this), static_cast<std::uint32_t>(interval_),
        [self](platform::HWND hWnd, std::uint32_t uMsg, std::uintptr_t oTimer, std::uint32_t dwTime) {
          // mTimer.TimerProc: holds a reference to the object while it raises
          // the event, so a handler may release the last one of its own.
          TopLevel({"mTimer.TimerProc(hWnd,uMsg,oTimer,dwTime)",
                    [&] {
                      return Values{static_cast<std::int64_t>(hWnd), static_cast<std::int64_t>(uMsg),
                                    static_cast<std::int64_t>(oTimer), static_cast<std::int64_t>(dwTime)};
                    }},
                   [&] {
                     if (std::shared_ptr<qyTimer> timer = self->weak_from_this().lock()) timer->RaiseTimer();
                   });
        });
    if (timerId_ == 0) {
      // A timer that could not start does not claim to run.
      enabled_ = false;
      HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The system timer could not be started.", "qyTimer.Enabled",
                               "Interval", Values{interval_});
    }
  });
}

void qyTimer::Interval(std::int32_t value) {
  if (value < 0) return;
  const bool current = enabled_;
  interval_ = value;
  Enabled(current);
}

void qyTimer::RaiseTimer() {
  Timer.Raise();
}

}  // namespace qy
