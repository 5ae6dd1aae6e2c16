/*
 * Answers a request for the search front end with a trace line.
 */
#include "addin/frmSearch.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::frmSearch {

void Show() {
  HuntERR31::Trace("frmSearch.Show: the custom search front end is not available yet; nothing shown");
}

}  // namespace qy::frmSearch
