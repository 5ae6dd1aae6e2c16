// The toolbar's, the recent lists' and the ribbon's answers to the
// categories folder (see categories/CategoriesHooks.h).
#include "categories/CategoriesHooks.h"
#include "menus/CBar.h"
#include "menus/ExplCombo.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"

namespace qy::hooks::categories {

void InstallFromMenus() {
  Hooks& hooks = Registered();
  hooks.explComboCriteria = [](const std::string& sID) { return mSinkCombo::GetExplCombo(sID)->Criteria(); };
  hooks.addExplorerComboBox = mSinkCombo::AddExplorerComboBox;
  hooks.saveRecentCategorization = mComboDoc::SaveRecentCategorization;
  hooks.applyExplorerBar = mExplorerBar::ApplyExplorerBar;
  hooks.addInstantSearchString = mExplorerBar::AddInstantSearchString;
  hooks.addTaglocitySearchString = mExplorerBar::AddTaglocitySearchString;
  hooks.buildRibbonQueryString = mRibbonBar::BuildRibbonQueryString;
  hooks.invalidateRibbons = mRibbonBar::InvalidateRibbons;
  hooks.setCommandBarsIconSize = [](codejock::CommandBars& xCommandBars, std::int32_t lIconSize) {
    CBar::SetCommandBarsIconSize(xCommandBars, lIconSize);
  };
  hooks.showContextPopup = CBar::ShowContextPopup;
}

}  // namespace qy::hooks::categories
