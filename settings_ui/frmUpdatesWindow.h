// The window of the update form: frmUpdates is loaded and never shown, and
// its window (no border, 0 by 0 twips, invisible) stands where the check's
// dialogs are to appear: centred on the owner window the check was given,
// else on the work area of the foreground window's monitor, else on the
// screen. Without an owner it becomes the owner of the check's dialogs.
#pragma once
#include <memory>

#include "platform/forms/Form.h"

namespace qy {

class frmUpdatesWindow : public forms::Form {
public:
  explicit frmUpdatesWindow(platform::Machine& machine);

protected:
  void Design() override;
};

namespace frmUpdates {

// Loads the window and places it (the form's load, step by step as it
// places itself); answers the owner of the check's dialogs: hWndOwner, or
// the window itself when hWndOwner is 0. Failures pass to the caller.
platform::HWND PlaceWindow(platform::HWND hWndOwner);
// The loaded window (0 while there is none).
platform::HWND WindowHandle();
// Unloads the window; failures are ignored.
void CloseWindow();

}  // namespace frmUpdates
}  // namespace qy
