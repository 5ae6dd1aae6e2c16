#include "addin/ExplWrap.h"
#include "addin/mComboDoc.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/mRibbonBar.h"

namespace qy::mComboDoc {

void UpdateAllRecentCatMenus() {
  PassOn({"mComboDoc.UpdateAllRecentCatMenus"}, [] {
    HuntERR31::Trace("mComboDoc.UpdateAllRecentCatMenus");
    // The ribbon asks again for its recent-categorization menus: those of the
    // item windows and, from Outlook 2010 on, those of the main windows.
    if (G().glOutlookVersion >= 12) mRibbonBar::InvalidateRibbons("RecentCategorizations", 3);
    for (const mSinkExpl::ExplWrapPtr& oExplWrap : mSinkExpl::ExplWraps()) {
      if (oExplWrap->ComboBar()) UpdateRecentExplCatMenu(oExplWrap->Explorer(), oExplWrap->ComboBar(), 1);
    }
  });
}

}  // namespace qy::mComboDoc
