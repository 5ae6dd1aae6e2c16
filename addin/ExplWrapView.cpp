#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/frmCategories.h"
#include "addin/mComboDoc.h"
#include "addin/mMenus.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/win/Windows.h"

namespace qy {

using explwrap::FindDescendant;
using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;

void ExplWrap::RefreshExplorerIcons(bool bRedrawExplorer, bool bReloadCategoryEditor) {
  PassOn({"ExplWrap.RefreshExplorerIcons(bRedrawExplorer,bReloadCategoryEditor)",
          [&] {
            return Values{bRedrawExplorer, bReloadCategoryEditor};
          }},
         [&] {
           Trace("ExplWrap.RefreshExplorerIcons ID:" + msExplWrapKey_);
           const bool bLoaded = mfrmCategories_ && mfrmCategories_->Loaded();
           if (G().glOutlookVersion == 12 && bRedrawExplorer && bLoaded) {
             mfrmCategories_->RedrawLockedClientWindow();
             Win().DoEvents();
           }
           if (bReloadCategoryEditor && mfrmCategories_ && mfrmCategories_->Loaded()) mfrmCategories_->RefreshIcons();
         });
}

void ExplWrap::RefreshMenuIcons() {
  PassOn({"ExplWrap.RefreshMenuIcons"}, [&] {
    const Globals& g = G();
    if (g.glOutlookVersion != 12) return;
    Trace("ExplWrap.RefreshMenuIcons ID:" + msExplWrapKey_);
    if (g.gbDerazozadeMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, 1, "ExplWrap.RefreshMenuIcons.1", false, false);
      Win().DoEvents();
      mComboDoc::UpdateRecentMenus("Tags");
      Win().DoEvents();
    }
    if (g.gbFilterMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, 2, "ExplWrap.RefreshMenuIcons.2", false, false);
      Win().DoEvents();
    }
    if (g.gbSearchMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, g.gSearchEngineType, "ExplWrap.RefreshMenuIcons.3", false, false);
      Win().DoEvents();
    }
  });
}

}  // namespace qy
