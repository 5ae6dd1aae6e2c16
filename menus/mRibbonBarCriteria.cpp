// The ribbon's filter and search criteria: a pick of the search menu turned
// into one query for the search engine in use, the date entries handed to
// the date picker, and the query builders the Category Editor and the date
// picker share.
#include <cstdint>
#include <string>

#include "categories/mQueries.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mTools.h"
#include "menus/MenuDoc.h"
#include "menus/RibbonXml.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "query/frmDatePicker.h"
#include "query/mExplorerBarSearch.h"

namespace qy::mRibbonBar {
namespace {

using HuntERR31::Trace;

constexpr const char* kGroupCriteria = "#Group.Menu.Item#";

bool HasChildNodes(const pugi::xml_node& e) {
  return static_cast<bool>(e.first_child());
}

pugi::xml_node FirstChildElement(const pugi::xml_node& e) {
  for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

// Moves to the parent; the root's parent (the document) counts as none.
pugi::xml_node Up(const pugi::xml_node& e) {
  const pugi::xml_node p = e.parent();
  if (!p || p.type() != pugi::node_element) HuntERR31::RaiseObjectNotSet();
  return p;
}

}  // namespace

void UpdateCriteria(std::string sCaption, std::string sCriteria, std::string sNodeName, std::string sMenuType,
                    std::int32_t& lListIndex, std::int32_t& lComboType) {
  PassOn({"mRibbonBar.UpdateCriteria(sCaption,sCriteria,sNodeName,sMenuType,lListIndex,lComboType)",
          [&] { return Values{sCaption, sCriteria, sNodeName, sMenuType, lListIndex, lComboType}; }},
         [&] {
           Trace("mRibbonBar.UpdateCriteria Type:" + std::to_string(lComboType) + " Node:" + sNodeName +
                 " Caption:" + sCaption);
           sCaption = text::Replace(sCaption, "&", "");
           const std::int32_t lEngine = G().gSearchEngineType;
           if (lComboType == 2) {
             // Kinds the engine has no term for.
             if (lEngine == 8 && (sMenuType == "Size" || sMenuType == "Sensitivity" || sMenuType == "Flag" ||
                                  sMenuType == "Importance" || sMenuType == "Read Status"))
               return;
             if (sMenuType == "Outlook Item Type" && lEngine != 16) return;
           }
           if (sCriteria.empty()) return;
           if ((sMenuType == "Read Status" && sCaption == "Unread") ||
               (sMenuType == "Has Categories" && sCaption == "No Categories") ||
               (sMenuType == "Has Attachments" && sCaption == "No Attachments"))
             lListIndex = 2;
           const std::int32_t lGroup = GroupDropDownIndex();
           if (sCriteria == kGroupCriteria) {
             lListIndex = lGroup == 2 ? 3 : lGroup;
           } else if (sMenuType == "Email Address") {
             if (lListIndex == 0) lListIndex = lGroup;
           } else if (lListIndex == 0) {
             lListIndex = 1;
           }
         });
}

std::int32_t UpdatedItemDropDownIndex(bool bGroup) {
  const std::int32_t lItem = ItemDropDownIndex();
  if (!bGroup || GroupDropDownIndex() != 2) return lItem;
  switch (lItem) {
    case 1:
      return 2;
    case 2:
      return 1;
    case 3:
      return 4;
    case 4:
      return 3;
    default:
      return lItem;
  }
}

std::string BuildRibbonQueryString(const std::string& sNodeName, const std::string& sCriteria,
                                   const std::string& sMenuType, std::int32_t lListIndex, std::int32_t lComboType) {
  return PassOn({"mRibbonBar.BuildRibbonQueryString(sNodeName,sCriteria,sMenuType,lListIndex,lComboType)",
                 [&] {
                   return Values{sNodeName, sCriteria, sMenuType, lListIndex, lComboType};
                 }},
                [&]() -> std::string {
                  Trace("mRibbonBar.BuildRibbonQueryString");
                  if (sCriteria == kGroupCriteria || sMenuType == "Email Address")
                    return mQueries::GroupQueryString(
                        lComboType, BuildRibbonGroupString(sNodeName, sCriteria, sMenuType, lListIndex, lComboType));
                  if (sCriteria.find(',') != std::string::npos)
                    return mQueries::BuildMultiString(sCriteria, sMenuType, lComboType, lListIndex);
                  return mQueries::BuildQueryString(sCriteria, sMenuType, lComboType, lListIndex);
                });
}

std::string BuildRibbonGroupString(const std::string& sNodeName, const std::string& sCriteria,
                                   const std::string& sMenuType, std::int32_t lListIndex, std::int32_t lComboType) {
  return PassOn({"mRibbonBar.BuildRibbonGroupString(sNodeName,sCriteria,sMenuType,lListIndex,lComboType)",
                 [&] {
                   return Values{sNodeName, sCriteria, sMenuType, lListIndex, lComboType};
                 }},
                [&]() -> std::string {
                  Trace("mRibbonBar.BuildRibbonGroupString");
                  XmlDoc oGroupDoc;
                  pugi::xml_node oGroup = xml::Append(oGroupDoc, "Group",
                                                      {{"Node", sNodeName},
                                                       {"Criteria", sCriteria},
                                                       {"MenuType", sMenuType},
                                                       {"ListIndex", std::to_string(lListIndex)}});
                  const pugi::xml_node oElement = mFiles::GetMenuElement(G().goGlobalDoc, sNodeName);
                  HuntERR31::Check(static_cast<bool>(oElement), ERR_GENERAL, "The menu element could not be found.");
                  if (sCriteria == kGroupCriteria) {
                    mQueries::AttachGroupChildElements(oElement.parent(), oGroup);
                  } else if (sMenuType == "Email Address") {
                    mQueries::AttachContactChildElements(oElement.parent(), oGroup);
                  }
                  std::string sGroupString, sCriteriaMatching;
                  mQueries::BuildChildGroupString(sMenuType, lComboType, lListIndex, oGroup, sGroupString, nullptr,
                                                  sCriteriaMatching);
                  return sGroupString;
                });
}

void AddPathToQuery(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oElement,
                    const std::string& sAction) {
  std::string sQueryString, sNodeName, sCaption, sCriteria, sMenuType;
  std::int32_t lListIndex = 0;
  std::int32_t lComboType = 0;
  bool bGroup = false;
  PassOn(
      {"mRibbonBar.AddPathToQuery(olExplorer,oElement,sAction)",
       [&] {
         return Values{Variant::Object("Explorer", olExplorer != nullptr), xml::ElementArg(oElement), sAction};
       },
       "sQueryString,sNodeName,sCaption,sCriteria,sMenuType,lListIndex,lComboType,bGroup",
       [&] { return Values{sQueryString, sNodeName, sCaption, sCriteria, sMenuType, lListIndex, lComboType, bGroup}; }},
      [&] {
        Trace("mRibbonBar.AddPathToQuery Action:" + sAction);
        if (!oElement) HuntERR31::RaiseObjectNotSet();
        if (std::string(oElement.attribute("Criteria").value()).empty() && !HasChildNodes(oElement)) {
          mTools::DialogBox(
              "The criteria for the selected menu item is blank.\n\n"
              "Please use the Menu Builder to add a criteria to\n"
              "the item, and then try selecting the item again.",
              64, "Blank Menu Item Criteria", mShared::WindowObject(olExplorer));
          return;
        }
        if (sAction == "Search") lComboType = 2;
        pugi::xml_node oCurrent = oElement;
        sNodeName = oCurrent.name();
        while (sNodeName != "Node") {
          lListIndex = 0;
          sCaption = oCurrent.attribute("Caption").value();
          sCriteria = oCurrent.attribute("Criteria").value();
          sMenuType = oCurrent.attribute("MenuType").value();
          const auto lPriority = static_cast<std::int32_t>(vb::Val(oCurrent.attribute("Priority").value()));
          if (sCriteria == kGroupCriteria) bGroup = true;
          if (!sCriteria.empty()) {
            if (sMenuType == "Category" || sMenuType == "Outlook Filter" || sMenuType == "Outlook Search" ||
                sMenuType == "Lookeen Search" || sMenuType == "Taglocity Search") {
              if (sMenuType != "Outlook Filter")
                UpdateCriteria(sCaption, sCriteria, sNodeName, sMenuType, lListIndex, lComboType);
              // The All or Any entry stands for its menu.
              if (lPriority == 2) oCurrent = Up(oCurrent);
            } else if (sMenuType == "Date") {
              sCaption = text::Replace(sCriteria, ".", " ");
              UpdateCriteria(sCaption, sCriteria, sNodeName, sMenuType, lListIndex, lComboType);
              // Past the field's popup and the "Standard" popup.
              oCurrent = Up(Up(oCurrent));
            } else {
              UpdateCriteria(sCaption, sCriteria, sNodeName, sMenuType, lListIndex, lComboType);
              oCurrent = Up(oCurrent);
            }
          }
          sQueryString += BuildRibbonQueryString(sNodeName, sCriteria, sMenuType, lListIndex, lComboType);
          oCurrent = Up(oCurrent);
          while (std::string(oCurrent.name()) != "Node" &&
                 std::string(oCurrent.attribute("Criteria").value()) == kGroupCriteria)
            oCurrent = Up(oCurrent);
          if (std::string(oCurrent.attribute("MenuType").value()) == "Email Address") {
            oCurrent = FirstChildElement(oCurrent);
            if (!oCurrent) HuntERR31::RaiseObjectNotSet();
          }
          sNodeName = oCurrent.name();
        }
        // A pick is always joined to what the search box holds.
        const std::int32_t lIndex = UpdatedItemDropDownIndex(bGroup);
        switch (G().gSearchEngineType) {
          case 4:
            mExplorerBar::AddInstantSearchString(olExplorer, sQueryString, lIndex, false);
            break;
          case 8: {
            outlook::ExplorerPtr olWindow = olExplorer;
            office::CommandBarPtr olNoComboBar;
            std::string sNoKey;
            hooks::AddIn()
                .GetExplWrap(olWindow, olNoComboBar, sNoKey, false)
                ->AddLookeen2010SearchString(sQueryString, lIndex, true, false);
            break;
          }
          case 16:
            mExplorerBar::AddTaglocitySearchString(olExplorer, sQueryString, lIndex, false);
            break;
          default:
            break;
        }
      });
}

void AddDateToQuery(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oElement,
                    const std::string& sAction) {
  std::int32_t lComboType = 0;
  std::string sCriteria;
  PassOn({"mRibbonBar.AddDateToQuery(olExplorer,oElement,sAction)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr), xml::ElementArg(oElement), sAction};
          },
          "lComboType,sCriteria",
          [&] {
            return Values{lComboType, sCriteria};
          }},
         [&] {
           Trace("mRibbonBar.AddDateToQuery Action:" + sAction);
           if (!oElement) HuntERR31::RaiseObjectNotSet();
           if (sAction == "Search") lComboType = 2;
           sCriteria = oElement.attribute("Criteria").value();
           const std::shared_ptr<frmDatePicker> picker = frmDatePicker::Instance();
           picker->Explorer(olExplorer);
           picker->Criteria(sCriteria);
           picker->ComboType(lComboType);
           picker->ShiftKey(P().machine().windows().GetAsyncKeyState(platform::VK_SHIFT) < 0);
           picker->RibbonItemDropDownIndex(ItemDropDownIndex());
           picker->Show(forms::vbModeless);
         });
}

}  // namespace qy::mRibbonBar
