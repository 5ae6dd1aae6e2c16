// frmUpdates: the hidden update form; while it is loaded an update check
// runs.
//
// Least form: the update check comes with the updates subsystem. Until then
// nothing loads the form, so it is never loaded; unloading it ends its state.
#pragma once
#include "platform/win/Types.h"

namespace qy::frmUpdates {

// The form is loaded and a check is running (reading this loads nothing).
bool Loaded();
// The window on which its dialog windows are centred (0: the foreground
// monitor).
void hWndOwner(platform::HWND hWnd);
platform::HWND hWndOwner();
// Unloads the form.
void Unload();

}  // namespace qy::frmUpdates
