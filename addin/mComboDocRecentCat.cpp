#include "addin/ExplWrap.h"
#include "addin/mComboDoc.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"

namespace qy::mComboDoc {

void UpdateAllRecentCatMenus() {
  PassOn({"mComboDoc.UpdateAllRecentCatMenus"}, [] {
    HuntERR31::Trace("mComboDoc.UpdateAllRecentCatMenus");
    for (const mSinkExpl::ExplWrapPtr& oExplWrap : mSinkExpl::ExplWraps()) {
      if (oExplWrap->ComboBar()) UpdateRecentExplCatMenu(oExplWrap->Explorer(), oExplWrap->ComboBar(), 1);
    }
  });
}

}  // namespace qy::mComboDoc
