#include "settings_ui/frmUpdates.h"

#include <memory>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/qyTimer.h"
#include "platform/Events.h"

namespace qy::frmUpdates {
namespace {

struct UpdatesFormState {
  bool loaded = false;
  platform::HWND owner = 0;
  std::shared_ptr<qyTimer> actionTimer;
  platform::Connection actionTick;
};

UpdatesFormState& State() {
  return P().State<UpdatesFormState>();
}

void ActionTimer_Timer() {
  TopLevel({"frmUpdates.ActionTimer_Timer"}, [] {
    UpdatesFormState& s = State();
    if (s.actionTimer) s.actionTimer->Enabled(false);
    HuntERR31::Trace("frmUpdates.ActionTimer_Timer");
    Unload();
  });
}

}  // namespace

bool Loaded() {
  return State().loaded;
}

void hWndOwner(platform::HWND hWnd) {
  State().owner = hWnd;
}

platform::HWND hWndOwner() {
  return State().owner;
}

void Load() {
  PassOn({"frmUpdates.Form_Load"}, [] {
    UpdatesFormState& s = State();
    if (s.loaded) return;
    HuntERR31::Trace("frmUpdates.Form_Load");
    s.loaded = true;
    s.actionTimer = qyTimer::Create();
    s.actionTick = s.actionTimer->Timer.Connect([] { ActionTimer_Timer(); });
    s.actionTimer->Interval(G().gbAutomaticUpdateCheck ? 60000 : 100);
    s.actionTimer->Enabled(true);
  });
}

std::int32_t ActionTimerInterval() {
  const UpdatesFormState& s = State();
  return s.actionTimer && s.actionTimer->Enabled() ? s.actionTimer->Interval() : 0;
}

void Unload() {
  UpdatesFormState& s = State();
  HuntERR31::Trace("frmUpdates.Form_Unload");
  s.actionTick.Disconnect();
  s.actionTimer.reset();
  s.loaded = false;
  s.owner = 0;
}

}  // namespace qy::frmUpdates
