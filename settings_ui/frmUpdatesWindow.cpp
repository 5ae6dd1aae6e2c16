// frmUpdatesWindow: the update form's own hidden window and its placement.
#include "settings_ui/frmUpdatesWindow.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSharedWindows.h"

namespace qy {
namespace {

// SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER: the window keeps its
// place in the Z order and takes no activation.
constexpr std::int32_t kPlaceFlags = 532;

struct UpdatesWindowState {
  std::shared_ptr<frmUpdatesWindow> form;
  ~UpdatesWindowState() {
    // An exception must not leave a destructor, so a failing unload is swallowed.
    if (form && form->IsLoaded()) IgnoreErrors([&] { form->Unload(); });
  }
};

UpdatesWindowState& State() {
  return P().State<UpdatesWindowState>();
}

}  // namespace

frmUpdatesWindow::frmUpdatesWindow(platform::Machine& machine) : Form(machine, "frmUpdates") {}

void frmUpdatesWindow::Design() {
  BorderStyle(forms::vbBSNone);
  ControlBox(false);
  ShowInTaskbar(false);
  StartUpPosition(forms::vbStartUpManual);
  Move(0, 0, 0, 0);
}

namespace frmUpdates {

platform::HWND PlaceWindow(platform::HWND hWndOwner) {
  UpdatesWindowState& s = State();
  // The form object is created once and kept: CloseWindow unloads it but leaves it here, and the
  // next check loads the same object again.
  if (!s.form) s.form = forms::New<frmUpdatesWindow>(P().machine());
  frmUpdatesWindow& form = *s.form;
  form.Load();
  // The size is set back to zero after loading and before centring, so that the window's corner
  // lands on the centre point itself.
  form.Width(0);
  form.Height(0);
  const mShared::WindowObject self = mShared::WindowObject::OfForm(form, "frmUpdates");
  if (hWndOwner == 0) {
    // The screen is the fallback when centring on the monitor reports false; the owner case below
    // falls back in the same way.
    if (!mShared::CenterToForegroundMonitor(form.hWnd(), -1, kPlaceFlags)) mShared::CenterObjToScreen(self);
    return form.hWnd();
  }
  if (!mShared::CenterToWindowRect(form.hWnd(), hWndOwner, -1, kPlaceFlags)) mShared::CenterObjToScreen(self);
  return hWndOwner;
}

platform::HWND WindowHandle() {
  // Being unloaded counts as having no window, since the form object outlives CloseWindow.
  const UpdatesWindowState& s = State();
  return s.form && s.form->IsLoaded() ? s.form->hWnd() : 0;
}

void CloseWindow() {
  UpdatesWindowState& s = State();
  if (s.form && s.form->IsLoaded()) IgnoreErrors([&] { s.form->Unload(); });
}

}  // namespace frmUpdates
}  // namespace qy
