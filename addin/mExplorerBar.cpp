#include "addin/mExplorerBar.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "categories/mActionsCopy.h"
#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::mExplorerBar {
namespace {

// The actions of the toolbar's dispatch table, in the order they are tested.
constexpr std::array<std::string_view, 45> kActions = {"AddPathToComboBar",
                                                       "AddDateToComboBar",
                                                       "DerazozadeItems",
                                                       "ApplyCatActions",
                                                       "EditCatActions",
                                                       "DerazozadeBySubject",
                                                       "ExplorerUndo",
                                                       "ExplorerRedo",
                                                       "UndoSelected",
                                                       "RedoSelected",
                                                       "ClearAllTags",
                                                       "ClearTagsByFolder",
                                                       "DisableCatActions",
                                                       "AddToComboBar",
                                                       "AllowDuplicateFilters",
                                                       "AllowDuplicateSearches",
                                                       "EditCategories",
                                                       "RemoveCategories",
                                                       "ReplaceFolders",
                                                       "AppendFolders",
                                                       "RemoveFolders",
                                                       "Layout",
                                                       "Configure",
                                                       "Updates",
                                                       "Help",
                                                       "About",
                                                       "AddToFilter",
                                                       "AddToSearch",
                                                       "MoveToFilter",
                                                       "MoveToSearch",
                                                       "EditMenu",
                                                       "RemoveExplorerTags",
                                                       "RemoveFilterBoxes",
                                                       "RemoveSearchBoxes",
                                                       "CopyExplorerCategories",
                                                       "PasteExplorerCategories",
                                                       "CreateCustomFilter",
                                                       "CreateCustomSearch",
                                                       "CreateSearchFolder",
                                                       "EachItemCategory",
                                                       "EachItem",
                                                       "RecentTags",
                                                       "RecentFilters",
                                                       "RecentSearches",
                                                       "RecentCategorizations"};

}  // namespace

void ExplorerControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                           const office::CommandBarButtonPtr& Ctrl) {
  std::string sAction;
  PassOn({"mExplorerBar.ExplorerControlReturn(olExplorer,olComboBar,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr),
                          Variant::Object("CommandBar", olComboBar != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sAction", [&] { return Values{sAction}; }},
         [&] {
           HuntERR31::Trace("mExplorerBar.ExplorerControlReturn");
           if (!Ctrl) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           sAction = Ctrl->DescriptionText();
           if (sAction == "CopyExplorerCategories") {
             mActions::CopyExplorerCategories(olExplorer);
             return;
           }
           if (sAction == "PasteExplorerCategories") {
             mActions::PasteExplorerCategories(olExplorer,
                                               "mExplorerBar.ExplorerControlReturn.PasteExplorerCategories");
             return;
           }
           if (std::find(kActions.begin(), kActions.end(), sAction) == kActions.end()) return;
           Raise(ERR_SAVE_ONLY, "The toolbar action \"" + sAction + "\" is not built yet.");
         });
}

}  // namespace qy::mExplorerBar
