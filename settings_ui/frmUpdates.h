// frmUpdates: the hidden update form; while it is loaded an update check
// runs.
//
// Loading the form starts the check's action timer, which waits 60000 ms
// when the check is the automatic one of the run (gbAutomaticUpdateCheck)
// and 100 ms otherwise; the timer's tick ends the check and unloads the
// form.
#pragma once
#include <cstdint>

#include "platform/win/Types.h"

namespace qy::frmUpdates {

// The form is loaded and a check is running (reading this loads nothing).
bool Loaded();
// The window on which its dialog windows are centred (0: the foreground
// monitor).
void hWndOwner(platform::HWND hWnd);
platform::HWND hWndOwner();
// Loads the form without showing it: the check starts. Loading a loaded form
// does nothing.
void Load();
// The interval of the running check's action timer (0 when none is armed).
std::int32_t ActionTimerInterval();
// Unloads the form.
void Unload();

}  // namespace qy::frmUpdates
