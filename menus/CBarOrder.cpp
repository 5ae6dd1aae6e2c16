// The main-window toolbar's group order and separators: the root popups,
// their Remove buttons and the combo boxes of each group behind them.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/CBar.h"
#include "menus/mActionsCombos.h"

namespace qy::CBar {
namespace {

// The tags that begin a group: a separator stands ahead of each.
constexpr std::array<std::string_view, 12> kGroupStarts = {
    "ExplorerUndo",        "ExplorerCopy",       "EditCategories",      "Tools",
    "Derazozade.RootMenu", "RemoveExplorerTags", "RemoveInspectorTags", "RemoveWordTags",
    "Filter.RootMenu",     "RemoveFilters",      "Search.RootMenu",     "RemoveSearches"};

office::CommandBarControlPtr FindTagged(const office::CommandBarPtr& olComboBar, const std::string& sTag,
                                        std::optional<std::int32_t> type = {}) {
  return olComboBar->FindControl(type, {}, sTag);
}

// Moves the control to the end of the bar when it is there.
void MoveToEnd(const office::CommandBarPtr& olComboBar, const std::string& sTag,
               std::optional<std::int32_t> type = {}) {
  if (const office::CommandBarControlPtr oControl = FindTagged(olComboBar, sTag, type)) oControl->Move();
}

// Moves the box ahead of the root popup; a missing popup fails.
void MoveAhead(const office::CommandBarPtr& olComboBar, const office::CommandBarControlPtr& oBox,
               const std::string& sPopupTag) {
  const office::CommandBarControlPtr oPopup = FindTagged(olComboBar, sPopupTag, office::msoControlPopup);
  if (!oPopup) HuntERR31::RaiseObjectNotSet();
  oBox->Move(nullptr, oPopup->Index());
}

}  // namespace

void OrderComboBar(const office::CommandBarPtr& olComboBar) {
  std::int32_t ComboType = 0;
  bool bTagMenu = false, bFilterMenu = false, bSearchMenu = false;
  PassOn(
      {"CBar.OrderComboBar(olComboBar)", [&] { return Values{Variant::Object("CommandBar", olComboBar != nullptr)}; },
       "ComboType, bTagMenu, bFilterMenu, bSearchMenu",
       [&] {
         return Values{ComboType, bTagMenu, bFilterMenu, bSearchMenu};
       }},
      [&] {
        HuntERR31::Trace("CBar.OrderComboBar");
        if (!olComboBar) return;
        mActions::CleanComboBar(olComboBar);
        const Globals& g = G();
        if (!g.gbDerazozadeMenu && !g.gbFilterMenu && !g.gbSearchMenu)
          IgnoreErrors([&] { MoveToEnd(olComboBar, "Tools"); });
        if (g.gbDerazozadeMenu) MoveToEnd(olComboBar, "Derazozade.RootMenu", office::msoControlPopup);
        MoveToEnd(olComboBar, "RemoveExplorerTags");
        if (g.gbFilterMenu) MoveToEnd(olComboBar, "Filter.RootMenu", office::msoControlPopup);
        MoveToEnd(olComboBar, "RemoveFilters");
        if (g.gSearchEngineType != 0) {
          if (g.gbSearchMenu) MoveToEnd(olComboBar, "Search.RootMenu", office::msoControlPopup);
          MoveToEnd(olComboBar, "RemoveSearches");
        }
        // The boxes are collected first, in toolbar order, and moved
        // afterwards: each group keeps its boxes in their earlier order.
        std::vector<office::CommandBarControlPtr> boxes;
        for (const office::CommandBarControlPtr& oControl : olComboBar->Controls()->All())
          if (oControl->Type() == office::msoControlComboBox) boxes.push_back(oControl);
        for (const office::CommandBarControlPtr& oBox : boxes) {
          ComboType = oBox->HelpContextId();
          switch (ComboType) {
            case 0:
              bTagMenu = true;
              if (g.gbFilterMenu) {
                MoveAhead(olComboBar, oBox, "Filter.RootMenu");
              } else if (g.gbSearchMenu) {
                MoveAhead(olComboBar, oBox, "Search.RootMenu");
              } else {
                oBox->Move(nullptr, olComboBar->Controls()->Count() + 1);
              }
              break;
            case 1:
              bFilterMenu = true;
              if (g.gbSearchMenu) {
                MoveAhead(olComboBar, oBox, "Search.RootMenu");
              } else {
                oBox->Move(nullptr, olComboBar->Controls()->Count() + 1);
              }
              break;
            case 2:
              bSearchMenu = true;
              oBox->Move();
              break;
            default:
              break;
          }
        }
        if (const office::CommandBarControlPtr oRemove = FindTagged(olComboBar, "RemoveExplorerTags"))
          oRemove->Visible(bTagMenu);
        if (const office::CommandBarControlPtr oRemove = FindTagged(olComboBar, "RemoveFilters"))
          oRemove->Visible(bFilterMenu);
        if (g.gSearchEngineType != 0)
          if (const office::CommandBarControlPtr oRemove = FindTagged(olComboBar, "RemoveSearches"))
            oRemove->Visible(bSearchMenu);
      });
}

void SetBeginGroups(const office::CommandBarPtr& olComboBar) {
  PassOn(
      {"CBar.SetBeginGroups(olComboBar)", [&] { return Values{Variant::Object("CommandBar", olComboBar != nullptr)}; }},
      [&] {
        HuntERR31::Trace("CBar.SetBeginGroups");
        if (!olComboBar) HuntERR31::RaiseObjectNotSet();
        const office::CommandBarControlsPtr olControls = olComboBar->Controls();
        const std::int32_t lCount = olControls->Count();
        for (std::int32_t i = 1; i <= lCount; ++i) {
          const office::CommandBarControlPtr oControl = olControls->Item(i);
          bool bBeginGroup = false;
          if (oControl->Type() != office::msoControlComboBox) {
            const std::string sTag = oControl->Tag();
            for (std::string_view sStart : kGroupStarts)
              if (sTag == sStart) bBeginGroup = true;
          }
          oControl->BeginGroup(bBeginGroup);
        }
      });
}

}  // namespace qy::CBar
