#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mActions {

// The central handler's reaction, as far as it is built: a failure that
// lies outside the application range is written to the error log; nothing is
// shown. A failure after the event hub released Outlook ends silently.
void HandleError() {
  if (HuntERR31::BuildingReport()) return;
  Globals& g = G();
  if (g.gbOLAppSet && !g.golApp) {
    HuntERR31::ClearPending();
    return;
  }
  if (HuntERR31::IsAppError()) return;
  if (HuntERR31::ErrNumber() == ERR_MESSAGE_EMAIL) return;  // logged only when the user sends the mail
  HuntERR31::LogError(g.gsErrorFileName);
}

}  // namespace qy::mActions
