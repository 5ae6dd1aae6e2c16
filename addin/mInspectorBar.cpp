#include "addin/mInspectorBar.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "categories/mActionsCopy.h"
#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mInspectorBar {
namespace {

// The actions of the item-window dispatch table.
constexpr std::array<std::string_view, 10> kActions = {"AddPathToComboBar",
                                                       "PasteInspectorCategories",
                                                       "CopyInspectorCategories",
                                                       "RemoveInspectorTags",
                                                       "ClearAllTags",
                                                       "RecentCategorizations",
                                                       "EditMenu",
                                                       "Help",
                                                       "Configure",
                                                       "About"};

}  // namespace

void InspectorControlReturn(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                            const office::CommandBarButtonPtr& Ctrl) {
  std::string sAction;
  PassOn({"mInspectorBar.InspectorControlReturn(olInspector,olComboBar,Ctrl)",
          [&] {
            return Values{Variant::Object("Inspector", olInspector != nullptr),
                          Variant::Object("CommandBar", olComboBar != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sAction", [&] { return Values{sAction}; }},
         [&] {
           HuntERR31::Trace("mInspectorBar.InspectorControlReturn");
           if (!Ctrl) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           sAction = Ctrl->DescriptionText();
           if (sAction == "CopyInspectorCategories") {
             mActions::CopyInspectorCategories(olInspector);
             return;
           }
           if (std::find(kActions.begin(), kActions.end(), sAction) == kActions.end()) return;
           Raise(ERR_SAVE_ONLY, "The item-window toolbar action \"" + sAction + "\" is not built yet.");
         });
}

}  // namespace qy::mInspectorBar
