/*
 * Hands out the one Menu Builder object and reports each icon refresh as an ERR_SAVE_ONLY error.
 */
#include "addin/frmReport.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy {

frmReport& frmReport::Instance() {
  return P().State<frmReport>();
}

void frmReport::RefreshIcons() {
  PassOn({"frmReport.RefreshIcons"}, [&] { Raise(ERR_SAVE_ONLY, "The Menu Builder is not built yet."); });
}

}  // namespace qy
