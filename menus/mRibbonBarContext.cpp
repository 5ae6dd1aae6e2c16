#include "menus/mRibbonBarContext.h"

#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/Commands.h"
#include "menus/mComboDoc.h"

namespace qy::mRibbonBar {
namespace {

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
  commands::Click c;
  c.olExplorer = olExplorer;
  c.BarCtrl = Ctrl;
  PassOn({"mRibbonBar.ContextControlReturn(olExplorer,Ctrl)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr),
                          Variant::Object("CommandBarButton", Ctrl != nullptr)};
          },
          "sAction,sNode,sCategories,bProgressBar",
          [&] {
            return Values{c.sAction, c.sCtrlID, c.sCriteria, c.bProgressBar};
          }},
         [&] {
           if (!Ctrl) HuntERR31::RaiseObjectNotSet();
           c.sAction = Ctrl->DescriptionText();
           HuntERR31::Trace("mRibbonBar.ContextControlReturn Ctrl.DescriptionText:" + c.sAction);
           commands::Dispatch(commands::kContextMenu, c.sAction, c);
         });
}

}  // namespace qy::mRibbonBar
