#include "menus/ExplCombo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mSinkCombo {
namespace {

struct ComboRegistry {
  std::vector<ExplComboPtr> combos;
};

ComboRegistry& Registry() {
  return P().State<ComboRegistry>();
}

}  // namespace

void AddExplCombo(const ExplComboPtr& oExplCombo) {
  RemoveExplCombo(oExplCombo->Key());
  Registry().combos.push_back(oExplCombo);
}

ExplComboPtr GetExplCombo(const std::string& sTag) {
  return PassOn({"mSinkCombo.GetExplCombo(sTag)", [&] { return Values{sTag}; }}, [&] {
    for (const ExplComboPtr& combo : Registry().combos)
      if (combo->Key() == sTag) return combo;
    Raise(ERR_GENERAL, "Explorer ComboBox is missing from the collection.");
  });
}

void RemoveExplCombo(const std::string& sTag) {
  auto& combos = Registry().combos;
  combos.erase(std::remove_if(combos.begin(), combos.end(), [&](const ExplComboPtr& c) { return c->Key() == sTag; }),
               combos.end());
}

void ClearExplCombos() {
  Registry().combos.clear();
}

void AddExplorerComboBox(std::string sCaption, std::string /*sCriteria*/, std::string /*sNodeName*/,
                         const std::string& /*sMenuType*/, std::int32_t /*lComboType*/,
                         const outlook::ExplorerPtr& /*olExplorer*/, const office::CommandBarPtr& /*olComboBar*/,
                         const std::string& /*sMenusFileName*/, std::optional<bool> /*bExpand*/,
                         std::optional<bool> /*bExtend*/, std::string& /*sExplComboID*/, std::int32_t /*lListIndex*/) {
  // The toolbar's combo boxes are not built yet: nothing is added.
  HuntERR31::Trace("mSinkCombo.AddExplorerComboBox: the toolbar's combo boxes are not built yet: " + sCaption);
}

}  // namespace qy::mSinkCombo
