#include "menus/mRibbonBarContext.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "categories/mActionsCopy.h"
#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mRibbonBar {
namespace {

// The actions of the context menu's dispatch table.
constexpr std::array<std::string_view, 8> kActions = {"AddPathToComboBar",
                                                      "Help",
                                                      "About",
                                                      "EditMenu",
                                                      "ClearAllTags",
                                                      "RecentCategorizations",
                                                      "CopyExplorerCategories",
                                                      "PasteExplorerCategories"};

}  // namespace

void ContextControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarButtonPtr& Ctrl) {
  PassOn({"mRibbonBar.ContextControlReturn(olExplorer,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          }},
         [&] {
           if (!Ctrl) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           const std::string sAction = Ctrl->DescriptionText();
           HuntERR31::Trace("mRibbonBar.ContextControlReturn Ctrl.DescriptionText:" + sAction);
           if (sAction == "CopyExplorerCategories") {
             mActions::CopyExplorerCategories(olExplorer);
             return;
           }
           if (sAction == "PasteExplorerCategories") {
             mActions::PasteExplorerCategories(olExplorer, "mRibbonBar.ContextControlReturn.PasteExplorerCategories");
             return;
           }
           if (std::find(kActions.begin(), kActions.end(), sAction) == kActions.end()) return;
           Raise(ERR_SAVE_ONLY, "The context menu action \"" + sAction + "\" is not built yet.");
         });
}

}  // namespace qy::mRibbonBar
