// The controls that follow work as it goes: the ProgressBar, the StatusBar
// with its text panes and the Timer control, a window timer of its form.
#include <algorithm>
#include <cmath>

#include "platform/forms/Controls.h"
#include "platform/forms/ControlsInternal.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;
using detail::InvalidProperty;

namespace {

constexpr std::uintptr_t kTimerBase = 0x5100;

}  // namespace

// ---------------------------------------------------------------------------
// ProgressBar, StatusBar
// ---------------------------------------------------------------------------

double ProgressBar::Min() const {
  Touch();
  return p_.min;
}
void ProgressBar::Min(double value) {
  Touch();
  if (value >= p_.max) InvalidProperty(FullName());
  p_.min = value;
  p_.value = std::max(p_.value, value);
}
double ProgressBar::Max() const {
  Touch();
  return p_.max;
}
void ProgressBar::Max(double value) {
  Touch();
  if (value <= p_.min) InvalidProperty(FullName());
  p_.max = value;
  p_.value = std::min(p_.value, value);
}
double ProgressBar::Value() const {
  Touch();
  return p_.value;
}
void ProgressBar::Value(double value) {
  Touch();
  if (value < p_.min || value > p_.max) InvalidProperty(FullName());
  p_.value = value;
}
ControlInfo ProgressBar::Describe() const {
  ControlInfo info = Control::Describe();
  info.value = static_cast<int>(std::lround(p_.value));
  return info;
}

int StatusBar::AddPane(int id, const std::string& text) {
  Touch();
  panes_.emplace_back(id, text);
  return static_cast<int>(panes_.size()) - 1;
}
int StatusBar::PaneCount() const {
  Touch();
  return static_cast<int>(panes_.size());
}
std::string StatusBar::PaneText(int id) const {
  Touch();
  for (const auto& [paneId, text] : panes_) {
    if (paneId == id) return text;
  }
  return {};
}
void StatusBar::PaneText(int id, const std::string& text) {
  Touch();
  for (auto& [paneId, t] : panes_) {
    if (paneId == id) {
      t = text;
      return;
    }
  }
  RaiseFormError(kErrIllegalCall, "Invalid procedure call or argument", FullName());
}
ControlInfo StatusBar::Describe() const {
  ControlInfo info = Control::Describe();
  for (const auto& [id, text] : panes_) {
    (void)id;
    info.items.push_back(text);
  }
  return info;
}

// ---------------------------------------------------------------------------
// Timer
// ---------------------------------------------------------------------------

std::int32_t Timer::Interval() const {
  Touch();
  return p_.interval;
}
void Timer::Interval(std::int32_t ms) {
  Touch();
  if (ms < 0 || ms > 65535) InvalidProperty(FullName());
  p_.interval = ms;
  Rearm();
}
void Timer::Rearm() {
  Form& form = Parent();
  Windows& win = form.windows();
  const HWND owner = form.hwnd_;
  if (armed_ && owner && win.IsWindow(owner)) win.KillTimer(owner, timerId_);
  armed_ = false;
  if (!form.loaded_ || !owner || !base_.enabled || p_.interval <= 0) return;
  timerId_ = kTimerBase + static_cast<std::uintptr_t>(DialogId());
  armed_ = win.SetTimer(owner, timerId_, static_cast<std::uint32_t>(p_.interval)) != 0;
}
void Timer::OnDestroying() {
  Form& form = Parent();
  if (armed_ && form.hwnd_ && form.windows().IsWindow(form.hwnd_)) form.windows().KillTimer(form.hwnd_, timerId_);
  armed_ = false;
}
void Timer::Fire() {
  if (!armed_) return;
  Raise(TimerEvent);
}

}  // namespace qy::forms
