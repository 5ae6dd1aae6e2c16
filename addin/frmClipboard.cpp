#include "addin/frmClipboard.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy {

frmClipboard& frmClipboard::Instance() {
  return P().State<frmClipboard>();
}

void frmClipboard::RefreshIcons() {
  PassOn({"frmClipboard.RefreshIcons"}, [&] { Raise(ERR_SAVE_ONLY, "The Menu Builder is not built yet."); });
}

}  // namespace qy
