// Two fixed groups of the add-in's own tabs: Category Editor (own explorer
// tab only) and Category Actions (own explorer and item-window tabs).
#include "menus/RibbonXml.h"
#include "menus/mRibbonBar.h"

namespace qy::mRibbonBar {
namespace {}  // namespace

void CreateCategoryEditorRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement) {
  PassOn({"mRibbonBar.CreateCategoryEditorRibbonGroup(oRibbonDoc,oRibbonTabsElement)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonTabsElement)};
          }},
         [&] {
           HuntERR31::Trace("mRibbonBar.CreateCategoryEditorRibbonGroup");
           // Only the own explorer tab has this group, so its ids are fixed.
           const std::string sTabName = kOwnExplorerTab;
           const std::string sGroupID = sTabName + ".grpQYCategoryEditor";
           pugi::xml_node oGroup = xml::Append(oRibbonTabsElement, "group",
                                               {{"id", sGroupID},
                                                {"label", "Edit Categories"},
                                                {"tag", sGroupID},
                                                {"getVisible", kGetVisible},
                                                {"image", "CategoryEditor"}});
           xml::Append(oGroup, "button",
                       {{"id", sGroupID + ".CategoryEditor"},
                        {"size", "large"},
                        {"label", "Category Editor"},
                        {"supertip", "Display the Category Editor for use in editing Outlook item categories"},
                        {"tag", commands::kEditCategories},
                        {"keytip", "ce"},
                        {"image", "CategoryEditorLarge"},
                        {"onAction", kButtonHandler}});
           xml::Append(oGroup, "button",
                       {{"id", sGroupID + ".Layout"},
                        {"label", "Layout"},
                        {"supertip", "Select to configure the Category Editor layout options"},
                        {"tag", commands::kLayout},
                        {"keytip", "cl"},
                        {"image", "Layout"},
                        {"onAction", kButtonHandler}});
           pugi::xml_node oPosition = xml::Append(oGroup, "menu",
                                                  {{"id", sGroupID + ".Position"},
                                                   {"label", "Position"},
                                                   {"supertip", "Select to change the Category Editor position"},
                                                   {"tag", "CEPosition"},
                                                   {"keytip", "cp"},
                                                   {"imageMso", "FrameCreateLeft"}});
           CreateCEPositionsMenu(oRibbonDoc, oPosition, sTabName);
           xml::Append(oGroup, "button",
                       {{"id", sGroupID + ".Close"},
                        {"label", "Close"},
                        {"supertip", "Select to close the Category Editor"},
                        {"tag", commands::kCloseCE},
                        {"keytip", "cc"},
                        {"imageMso", "CancelEditing"},
                        {"getEnabled", commands::kGetEnabledEditorCloseCallback},
                        {"onAction", kButtonHandler}});
         });
}

void CreateActionsRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement, const std::string& sTabName) {
  (void)oRibbonDoc;
  PassOn({"mRibbonBar.CreateActionsRibbonGroup(oRibbonDoc,oRibbonTabsElement,sTabName)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonTabsElement), sTabName};
          }},
         [&] {
           HuntERR31::Trace("mRibbonBar.CreateActionRibbonGroup");
           const std::string sGroupID = sTabName + ".grpQYActions";
           pugi::xml_node oGroup = xml::Append(oRibbonTabsElement, "group",
                                               {{"id", sGroupID},
                                                {"label", "Category Actions"},
                                                {"tag", sGroupID},
                                                {"getVisible", kGetVisible},
                                                {"image", "Actions"}});
           xml::Append(
               oGroup, "button",
               {{"id", sGroupID + ".EditCatActions"},
                {"size", "large"},
                {"label", "Create"},
                {"supertip", "Open the Category Actions dialog to create new or edit existing Category Actions"},
                {"tag", commands::kEditCatActions},
                {"keytip", "ac"},
                {"image", "ActionsLarge"},
                {"onAction", kButtonHandler}});
           xml::Append(oGroup, "toggleButton",
                       {{"id", sGroupID + ".DisableCatActions"},
                        {"size", "large"},
                        {"label", "Disable"},
                        {"supertip", "Temporarily disable all Category Actions"},
                        {"tag", commands::kDisableCatActions},
                        {"keytip", "ad"},
                        {"image", "DisableActionsLarge"},
                        {"getPressed", commands::kGetPressedDisableCallback},
                        {"onAction", kToggleHandler}});
           xml::Append(oGroup, "button",
                       {{"id", sGroupID + ".ApplyCatActions"},
                        {"size", "large"},
                        {"label", "Apply Manually"},
                        {"supertip", "Apply Category Actions to the currently selected item(s)"},
                        {"tag", commands::kApplyCatActions},
                        {"keytip", "aa"},
                        {"image", "ApplyActionsLarge"},
                        {"onAction", kButtonHandler}});
           // The group's own launcher: dispatched by its tag like any button,
           // not through the options dialog's launcher handler.
           pugi::xml_node oLauncher = xml::Append(oGroup, "dialogBoxLauncher");
           xml::Append(oLauncher, "button",
                       {{"id", sGroupID + ".dialogBoxLauncher"},
                        {"tag", commands::kSettingsCatActions},
                        {"label", "Category Actions Default Settings"},
                        {"keytip", "as"},
                        {"supertip", "Select to configure the default settings for Category Actions"},
                        {"onAction", kButtonHandler}});
         });
}

}  // namespace qy::mRibbonBar
