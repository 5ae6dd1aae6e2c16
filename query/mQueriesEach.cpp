// Each Item and Each Category: the categories of the items selected in a main
// window become filter or search boxes on its toolbar, applied at once.
#include <string>
#include <vector>

#include "categories/mOutlookCategories.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/WindowLock.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Item.h"
#include "query/mQueries.h"

namespace qy::mQueries {
namespace {

Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}
Variant ComboBarArg(const office::CommandBarPtr& olComboBar) {
  return Variant::Object("CommandBar", olComboBar != nullptr);
}

// The break a long message carries where a line may end: CR LF on Windows
// XP and older, nothing on later Windows.
std::string MessageBreak() {
  platform::OsVersionInfo info;
  if (P().machine().system().GetVersionEx(info) && info.majorVersion < 6) return std::string(text::kCrLf);
  return {};
}

std::string ComboTypeWord(std::int32_t lComboType) {
  return lComboType == 1 ? "Filter" : "Search";
}

// The categories of every item of the window's selection, in its order; an
// item whose categories cannot be read is left out, an unreadable selection
// gives none.
std::vector<std::string> SelectionCategories(const outlook::ExplorerPtr& olExplorer) {
  std::vector<std::string> categories;
  outlook::SelectionPtr olSelection;
  std::int32_t lCount = 0;
  if (!IgnoreErrors([&] {
        olSelection = olExplorer->Selection();
        lCount = olSelection ? olSelection->Count() : 0;
      })) {
    return categories;
  }
  for (std::int32_t i = 1; i <= lCount; ++i) {
    std::string sCategories;
    if (IgnoreErrors([&] { sCategories = olSelection->Item(i)->Categories(); })) {
      categories.push_back(std::move(sCategories));
    }
  }
  return categories;
}

// Applies the boxes of the kind just added: a filter, and the search run
// again over the filtered view; or the search.
void ApplyAdded(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                std::int32_t lComboType) {
  if (lComboType == 1) {
    hooks::Menus().ApplyExplorerBar(olExplorer, olComboBar, 1);
    ReApplySearch(olExplorer);
  } else if (lComboType == 2) {
    hooks::Menus().ApplyExplorerBar(olExplorer, olComboBar, 2);
  }
}

void ShowNoCategoriesMessage(const outlook::ExplorerPtr& olExplorer, const std::string& sCommand,
                             const std::string& sComboType) {
  const std::string sBreak = MessageBreak();
  mTools::DialogBox("The \"" + sCommand + "\" command adds a separate multi-category " + sBreak + sComboType +
                        " Combo Box for each item in the current selection.\r\n\r\n"
                        "There are no items with categories in the current selection.  " +
                        sBreak + "Please select items with categories and try the command again.",
                    64, "Each Item Command", mShared::WindowObject(olExplorer));
}

}  // namespace

void EachItem(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
              std::int32_t lComboType) {
  std::string sCategories;
  std::int32_t lListIndex = -1;
  bool bComboAdded = false;
  const std::string sComboType = ComboTypeWord(lComboType);
  PassOn({"mQueries.EachItem(olExplorer,olComboBar)",
          [&] {
            return Values{ExplorerArg(olExplorer), ComboBarArg(olComboBar)};
          },
          "sCategories,lListIndex,bComboAdded,sComboType",
          [&] {
            return Values{sCategories, lListIndex, bComboAdded, sComboType};
          }},
         [&] {
           {
             WindowLock oLock;
             oLock.LockComboBar(olComboBar, "mQueries.EachItem", false);
             for (std::string& sItemCategories : SelectionCategories(olExplorer)) {
               sCategories = mOutlookCategories::FromOutlook(sItemCategories);
               if (sCategories.empty()) continue;
               if (ComboBarMatch(olComboBar, sCategories)) continue;
               bComboAdded = true;
               std::string sExplComboID;
               hooks::Menus().AddExplorerComboBox("Item Categories", sCategories, "Category", lComboType, olExplorer,
                                                  olComboBar, sExplComboID, lListIndex);
               lListIndex = 3;
             }
           }
           if (bComboAdded) {
             ApplyAdded(olExplorer, olComboBar, lComboType);
           } else {
             ShowNoCategoriesMessage(olExplorer, "Each Item", sComboType);
           }
         });
}

void EachItemCategory(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t lComboType) {
  std::string sCategories;
  std::string sElement;
  std::string sCategory;
  bool bComboAdded = false;
  const std::string sComboType = ComboTypeWord(lComboType);
  PassOn({"mQueries.EachItemCategory(olExplorer,olComboBar)",
          [&] {
            return Values{ExplorerArg(olExplorer), ComboBarArg(olComboBar)};
          },
          "sCategories,vElement,sCategory,bComboAdded,sComboType",
          [&] {
            return Values{sCategories, sElement, sCategory, bComboAdded, sComboType};
          }},
         [&] {
           {
             WindowLock oLock;
             oLock.LockComboBar(olComboBar, "mQueries.EachItemCategory", false);
             for (std::string& sItemCategories : SelectionCategories(olExplorer)) {
               sCategories = mOutlookCategories::FromOutlook(sItemCategories);
               for (const std::string& sPiece : text::Split(sCategories, ",")) {
                 sElement = sPiece;
                 sCategory = text::Trim(sPiece);
                 bComboAdded = true;
                 std::string sExplComboID;
                 hooks::Menus().AddExplorerComboBox(sCategory, sCategory, "Category", lComboType, olExplorer,
                                                    olComboBar, sExplComboID, -1);
               }
             }
           }
           if (bComboAdded) {
             ApplyAdded(olExplorer, olComboBar, lComboType);
           } else {
             ShowNoCategoriesMessage(olExplorer, "Each Category", sComboType);
           }
         });
}

}  // namespace qy::mQueries
