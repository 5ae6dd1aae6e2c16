// The search group of the explorer's customUI document: the search menu,
// the two operator drop-downs, the recent searches and the launcher to the
// options dialog's ribbon page. Written into the seven built-in explorer
// tabs, the own explorer tab and Outlook's contextual Search tab.
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "menus/RibbonXml.h"
#include "menus/mRibbonBar.h"

namespace qy::mRibbonBar {

void CreateSearchRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabSetElement, const std::string& sTabSetName,
                             const std::string& sTabName, const std::string& sBefore, bool bSeparateTab,
                             bool bHomeTab) {
  std::string sLabel;
  PassOn(
      {"mRibbonBar.CreateSearchRibbonGroup(oRibbonDoc,oRibbonTabSetElement,sTabSetName,sTabName,sBefore,"
       "bSeparateTab,bHomeTab)",
       [&] {
         return Values{
             xml::DocArg(), xml::ElementArg(oRibbonTabSetElement), sTabSetName, sTabName, sBefore, bSeparateTab,
             bHomeTab};
       },
       "sLabel", [&] { return Values{sLabel}; }},
      [&] {
        HuntERR31::Trace("mRibbonBar.CreateSearchRibbonGroup TabName:" + sTabName);

        // Where the group goes: the own tab itself, a second tab element
        // of the built-in tab, or the tab of the contextual Search tab set.
        pugi::xml_node oParent;
        // The keytips of the root menu, item drop-down, group drop-down
        // and recent menu.
        const char* kKeytips[4] = {"sz", "si", "sg", "sr"};
        if (bSeparateTab) {
          oParent = oRibbonTabSetElement;
          sLabel = "Search";
        } else if (bHomeTab) {
          oParent = xml::Append(oRibbonTabSetElement, "tab", {{"idMso", sTabName}});
          sLabel = "Search";
        } else {
          const pugi::xml_node oTabSet = xml::Append(oRibbonTabSetElement, "tabSet", {{"idMso", sTabSetName}});
          oParent = xml::Append(oTabSet, "tab", {{"idMso", sTabName}});
          sLabel = "Refine Quillory";
          kKeytips[0] = "z";
          kKeytips[1] = "xi";
          kKeytips[2] = "xg";
          kKeytips[3] = "xr";
        }

        const std::string sGroupID = sTabName + ".grpQYSearch";
        pugi::xml_node oGroup = xml::AppendExplorerGroup(oParent, sGroupID, sLabel, sBefore, bSeparateTab);

        xml::Append(oGroup, "dynamicMenu",
                    {{"id", sGroupID + ".RootMenu"},
                     {"tag", "Explorer.grpQYSearch.RootMenu"},
                     {"label", "Search Quillory"},
                     {"keytip", kKeytips[0]},
                     {"supertip", "Display the Quillory Search Menu"},
                     {"size", "large"},
                     {"image", "QYSearch"},
                     {"getEnabled", commands::kGetEnabledCatMenuCallback},
                     {"getContent", commands::kDynamicMenuCallback}});

        // The item drop-down, in the order of ItemDropDownIndex (1 And,
        // 2 Not, 3 Or, 4 OrNot).
        const pugi::xml_node oItemDropDown = xml::Append(
            oGroup, "dropDown",
            {{"id", sGroupID + ".ItemDropDown"},
             {"label", "Single Menu Items"},
             {"keytip", kKeytips[1]},
             {"supertip", "Select the logical case to use when appending 'Single' menu items to the Search criteria"},
             {"tag", "ItemCombo"},
             {"sizeString", "Or Not"},
             {"image", "CategoryRed"},
             {"getShowLabel", commands::kGetShowLabelCallback},
             {"getSelectedItemIndex", commands::kGetSelectedIndexCallback},
             {"onAction", commands::kDropDownCallback}});
        xml::Append(oItemDropDown, "item", {{"id", sGroupID + ".And"}, {"label", "And"}});
        xml::Append(oItemDropDown, "item", {{"id", sGroupID + ".Not"}, {"label", "Not"}});
        xml::Append(oItemDropDown, "item", {{"id", sGroupID + ".Or"}, {"label", "Or"}});
        xml::Append(oItemDropDown, "item", {{"id", sGroupID + ".OrNot"}, {"label", "Or Not"}});

        // The group drop-down, in the order of GroupDropDownIndex (1 All,
        // 2 None, 3 Any).
        const pugi::xml_node oGroupDropDown = xml::Append(
            oGroup, "dropDown",
            {{"id", sGroupID + ".GroupDropDown"},
             {"label", "Group Menu Items"},
             {"keytip", kKeytips[2]},
             {"supertip", "Select the logical case to use when appending 'Group' menu items to the Search criteria"},
             {"tag", "GroupCombo"},
             {"sizeString", "Or Not"},
             {"image", "GroupCategory"},
             {"getShowLabel", commands::kGetShowLabelCallback},
             {"getSelectedItemIndex", commands::kGetSelectedIndexCallback},
             {"onAction", commands::kDropDownCallback}});
        xml::Append(oGroupDropDown, "item", {{"id", sGroupID + ".All"}, {"label", "All"}});
        xml::Append(oGroupDropDown, "item", {{"id", sGroupID + ".None"}, {"label", "None"}});
        xml::Append(oGroupDropDown, "item", {{"id", sGroupID + ".Any"}, {"label", "Any"}});

        const pugi::xml_node oRecent = xml::Append(oGroup, "dynamicMenu",
                                                   {{"id", sGroupID + ".RecentSearches"},
                                                    {"label", "Recent"},
                                                    {"tag", "RecentMenu"},
                                                    {"keytip", kKeytips[3]},
                                                    {"supertip", "Display a list of recently applied searches"},
                                                    {"getVisible", kGetVisible},
                                                    {"getEnabled", commands::kGetEnabledRecentSearchCallback},
                                                    {"getContent", commands::kRecentSearchMenuCallback}});
        xml::SetRecentImage(oRecent);

        // The launcher takes over oGroup; the caller's element is untouched.
        CreateDialogLauncher(oRibbonDoc, oGroup, sGroupID, "SearchGroup");
      });
}

}  // namespace qy::mRibbonBar
