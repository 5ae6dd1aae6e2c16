// The toolbar code's answer to the folders below: the query builders' view of
// it (query/QueryHooks.h) builds on categories' (a box's wrapper, the recent
// categorizations, the ribbon's refresh, the command-bar helpers), so one
// answer serves both and is registered as both.
#include <memory>
#include <utility>

#include "categories/CategoriesHooks.h"
#include "menus/CBar.h"
#include "menus/ExplCombo.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"
#include "query/QueryHooks.h"

namespace qy::hooks {
namespace {

namespace eb = mExplorerBar;

class MenusAnswer final : public query::MenusView {
  // categories
  QueryComboPtr GetExplCombo(const std::string& sID) override { return mSinkCombo::GetExplCombo(sID); }
  void SaveRecentCategorization(const std::string& s, const outlook::ExplorerPtr& e, const std::string& src) override {
    mComboDoc::SaveRecentCategorization(s, e, src);
  }
  void InvalidateRibbons(const std::string& s, std::int32_t t) override { mRibbonBar::InvalidateRibbons(s, t); }
  void SetCommandBarsIconSize(codejock::CommandBars& b, std::int32_t n) override { CBar::SetCommandBarsIconSize(b, n); }
  void ShowContextPopup(codejock::CommandBars& b, std::int32_t id) override { CBar::ShowContextPopup(b, id); }
  // query
  void SetComboWidth(const office::CommandBarComboBoxPtr& oCombo) override { mSinkCombo::SetComboWidth(oCombo); }
  void AddExplorerComboBox(std::string sCaption, std::string sCriteria, const std::string& sMenuType,
                           std::int32_t lType, const Expl& e, const Bar& b, std::string& sExplComboID,
                           std::int32_t lListIndex) override {
    mSinkCombo::AddExplorerComboBox(std::move(sCaption), std::move(sCriteria), "Node.Custom", sMenuType, lType, e, b,
                                    "", std::nullopt, std::nullopt, sExplComboID, lListIndex);
  }
  void SaveExplorerBar(const Expl& e, const Bar& b, std::int32_t lType) override { eb::SaveExplorerBar(e, b, lType); }
  void ApplyExplorerBar(const Expl& e, const Bar& b, std::int32_t lType) override { eb::ApplyExplorerBar(e, b, lType); }
  void GetExplorerBar(const Expl& e, const Bar& b, std::int32_t lMax, bool& bAdded) override {
    eb::GetExplorerBar(e, b, lMax, bAdded);
  }
  void SaveRecentSearch(const std::string& s, const std::string& sSource) override {
    mComboDoc::SaveRecentSearch(s, sSource);
  }
  XmlDocPtr GetMenuDoc(std::string sMenuFileName) override { return mComboDoc::GetMenuDoc(std::move(sMenuFileName)); }
  pugi::xml_node GetMenuElement(const XmlDocPtr& oDoc, const std::string& s) override {
    return mFiles::GetMenuElement(oDoc, s);
  }
};

}  // namespace

void InstallFromMenus() {
  views::RegisterAs<categories::MenusView, query::MenusView>(std::make_shared<MenusAnswer>());
}

}  // namespace qy::hooks
