#include "categories/frmCatActions.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::frmCatActions {
namespace {

using HuntERR31::Trace;

}  // namespace

bool Loaded() {
  return false;
}

void SetWindowLock() {
  Trace("frmCatActions.SetWindowLock: the Category Actions window is not available yet");
}

void ClearWindowLock() {
  Trace("frmCatActions.ClearWindowLock: the Category Actions window is not available yet");
}

void Visible(bool bVisible) {
  (void)bVisible;
  Trace("frmCatActions.Visible: the Category Actions window is not available yet");
}

void Show() {
  Trace("frmCatActions.Show: the Category Actions window is not available yet; nothing shown");
}

}  // namespace qy::frmCatActions
