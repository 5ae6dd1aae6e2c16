#include "menus/mRibbonBarContext.h"

#include <string>
#include <vector>

#include "categories/mActionsCopy.h"
#include "categories/mActionsDerazozade.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSharedWindows.h"
#include "menus/MenuDoc.h"
#include "menus/MenusHooks.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy::mRibbonBar {
namespace {

// The trigger of a pick from the menu.
constexpr std::int32_t kTriggerMenu = 2;

// The categorizations of a list, oldest first.
std::vector<pugi::xml_node> Categorizations(const pugi::xml_node& oList) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : oList.children("Categorization")) out.push_back(c);
  return out;
}

}  // namespace

std::string ContextRecentCategories(const std::string& sTag, std::int32_t lIndex,
                                    const outlook::ExplorerPtr& olExplorer) {
  std::string sCategories;
  PassOn({"mRibbonBar.ContextRecentCategories(sTag,lIndex,olExplorer)",
          [&] {
            return Values{sTag, lIndex, Variant::Object("Explorer", olExplorer != nullptr)};
          },
          "sCategories", [&] { return Values{sCategories}; }},
         [&] {
           mComboDoc::LoadComboDoc();
           const XmlDocPtr oDoc = G().goComboDoc;
           if (!oDoc) HuntERR31::RaiseObjectNotSet();
           pugi::xml_node oList;
           std::int32_t lNumber = lIndex;
           if (sTag.substr(0, sTag.find('.')) == "Recent") {
             oList = oDoc->select_node("/ComboBars/Categorizations/Recent").node();
             if (olExplorer) --lNumber;
           } else {
             std::string sComboType = "Categorizations";
             oList = mComboDoc::GetComboBoxSaveElement(olExplorer, 0, sComboType, false);
           }
           const std::vector<pugi::xml_node> entries = Categorizations(oList);
           const auto lCount = static_cast<std::int32_t>(entries.size());
           if (lNumber < 1 || lNumber > lCount) Raise(ERR_CANCEL, "The oRecentElement is Nothing");
           sCategories = entries[static_cast<std::size_t>(lCount - lNumber)].attribute("Categories").value();
           mComboDoc::SaveRecentCategorization(sCategories, olExplorer, "mRibbonBar.ContextRecentCategories");
         });
  return sCategories;
}

void ContextControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarButtonPtr& Ctrl) {
  std::string sAction, sNode, sCategories;
  bool bProgressBar = false;
  PassOn({"mRibbonBar.ContextControlReturn(olExplorer,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sAction,sNode,sCategories,bProgressBar",
          [&] {
            return Values{sAction, sNode, sCategories, bProgressBar};
          }},
         [&] {
           if (!Ctrl) HuntERR31::RaiseObjectNotSet();
           sAction = Ctrl->DescriptionText();
           HuntERR31::Trace("mRibbonBar.ContextControlReturn Ctrl.DescriptionText:" + sAction);
           Globals& g = G();
           if (sAction == "AddPathToComboBar") {
             sNode = text::Replace(Ctrl->Tag(), "Context.", "");
             const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, sNode);
             if (!oElement) HuntERR31::RaiseObjectNotSet();
             // A blank entry has shown its message: the pick ends here.
             if (!CategoriesFromMenu(sCategories, oElement, mShared::WindowObject(olExplorer))) return;
             mActions::TagItemsByModifierKeys(olExplorer, sCategories, kTriggerMenu, bProgressBar);
             mComboDoc::SaveRecentCategorization(sCategories, olExplorer,
                                                 "mRibbonBar.ContextControlReturn.AddPathToComboBar");
           } else if (sAction == "Help") {
             // A viewer that cannot be started is recorded by the shell
             // helper only.
             mShared::ShellEx(P().machine().windows().GetForegroundWindow(), "hh.exe",
                              (g.gsAppFolder / "Quillory.chm").string(), "", "open", 1, false);
           } else if (sAction == "About") {
             hooks::menus::SettingsUi().ShowAbout();
           } else if (sAction == "EditMenu") {
             g.gsActionNode = text::Replace(Ctrl->Tag(), "Context.", "");
             g.gsExpandedNodeName.clear();
             g.goEditMenuRootPopup.reset();
             hooks::menus::MenuBuilder().Show(olExplorer);
           } else if (sAction == "ClearAllTags") {
             sCategories.clear();
             mActions::TagItems(olExplorer, sCategories, true, true, kTriggerMenu, bProgressBar);
           } else if (sAction == "RecentCategorizations") {
             // The lookup makes the entry the newest; nothing more is saved.
             sCategories = ContextRecentCategories(Ctrl->Tag(), Ctrl->Index(), olExplorer);
             mActions::TagItemsByModifierKeys(olExplorer, sCategories, kTriggerMenu, bProgressBar);
           } else if (sAction == "CopyExplorerCategories") {
             mActions::CopyExplorerCategories(olExplorer);
           } else if (sAction == "PasteExplorerCategories") {
             mActions::PasteExplorerCategories(olExplorer, "mRibbonBar.ContextControlReturn.PasteExplorerCategories");
           }
         });
}

}  // namespace qy::mRibbonBar
