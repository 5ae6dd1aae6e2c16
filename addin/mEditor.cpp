/*
 * Raises ERR_SAVE_ONLY from its single function, so no row is written.
 */
#include "addin/mEditor.h"

#include "core/HuntERR31.h"

namespace qy::mEditor {

void SyncReportOrder() {
  PassOn({"mEditor.SyncReportOrder"}, [&] { Raise(ERR_SAVE_ONLY, "The Menu Builder is not built yet."); });
}

}  // namespace qy::mEditor
