#include "addin/frmSearch.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::frmSearch {

void Show() {
  if (G().gbDiagnostics) {
    HuntERR31::DebugLog("frmSearch.Show: the custom search front end is not available yet; nothing shown", true);
  }
}

}  // namespace qy::frmSearch
