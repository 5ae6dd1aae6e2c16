// The toolbar code's view for the query builders (query/QueryHooks.h); a
// main window's Category Editor is reached through menus/' own view of it.
#include <memory>
#include <utility>

#include "menus/ExplCombo.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "query/QueryHooks.h"

namespace qy::hooks::query {
namespace {

namespace eb = mExplorerBar;

class MenusForQuery : public MenusView {
public:
  QueryComboPtr GetExplCombo(const std::string& sID) override { return mSinkCombo::GetExplCombo(sID); }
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
  void LoadCategoryEditor(const Expl& e, bool bForce) override { hooks::menus::Editor().LoadCategoryEditor(e, bForce); }
};

}  // namespace

void InstallFromMenus() {
  views::Register<MenusView>(std::make_unique<MenusForQuery>());
}

}  // namespace qy::hooks::query
