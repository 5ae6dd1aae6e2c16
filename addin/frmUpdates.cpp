/*
 * Keeps the update form's loaded flag and owner window in the process state, where Unload clears
 * both.
 */
#include "addin/frmUpdates.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::frmUpdates {
namespace {

struct UpdatesFormState {
  bool loaded = false;
  platform::HWND owner = 0;
};

UpdatesFormState& State() {
  return P().State<UpdatesFormState>();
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

void Unload() {
  UpdatesFormState& s = State();
  // Traced on each call, whether or not the form was loaded.
  HuntERR31::Trace("frmUpdates.Form_Unload");
  s.loaded = false;
  s.owner = 0;
}

}  // namespace qy::frmUpdates
