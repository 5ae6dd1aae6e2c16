// The toolbar's, the recent lists' and the ribbon's answer to the categories
// folder (categories/CategoriesHooks.h).
#include "categories/CategoriesHooks.h"
#include "menus/CBar.h"
#include "menus/ExplCombo.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"

namespace qy::hooks::categories {
namespace {

class MenusForCategories : public MenusView {
  std::string ExplComboCriteria(const std::string& sID) override { return mSinkCombo::GetExplCombo(sID)->Criteria(); }
  void SaveRecentCategorization(const std::string& s, const outlook::ExplorerPtr& e, const std::string& src) override {
    mComboDoc::SaveRecentCategorization(s, e, src);
  }
  void InvalidateRibbons(const std::string& s, std::int32_t t) override { mRibbonBar::InvalidateRibbons(s, t); }
  void SetCommandBarsIconSize(codejock::CommandBars& b, std::int32_t n) override { CBar::SetCommandBarsIconSize(b, n); }
  void ShowContextPopup(codejock::CommandBars& b, std::int32_t id) override { CBar::ShowContextPopup(b, id); }
};

}  // namespace

void InstallFromMenus() {
  views::Register<MenusView>(std::make_unique<MenusForCategories>());
}

}  // namespace qy::hooks::categories
