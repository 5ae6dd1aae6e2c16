#include "menus/mRibbonBar.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "menus/RibbonXml.h"
#include "platform/office/CommandBars.h"
#include "platform/office/Ribbon.h"

namespace qy::mRibbonBar {
namespace {

// The module's state while the add-in runs.
struct RibbonState {
  office::IRibbonUIPtr moRibbon;
  std::int32_t GroupDropDownIndex = 3;  // 1 All, 2 None, 3 Any
  std::int32_t ItemDropDownIndex = 1;   // 1 And, 2 Not, 3 Or, 4 OrNot
};

RibbonState& S() {
  return P().State<RibbonState>();
}

using HuntERR31::Trace;

using xml::ControlArg;

// A main-window tab of the main window itself (not of a contextual set).
bool OfMainWindow(const itemkinds::MainWindowTab& t) {
  return *t.tabSet == '\0';
}

// Whether the version has the tab.
bool InVersion(const itemkinds::MainWindowTab& t) {
  return G().glOutlookVersion >= t.fromVersion;
}

// Outlook's item context menus that receive the add-in's menu, and the
// entry it stands before.
constexpr std::array<std::pair<const char*, const char*>, 10> kContextMenus = {{
    {"ContextMenuMailItem", "CategorizeMenu"},
    {"ContextMenuMultipleItems", "CategorizeMenu"},
    {"ContextMenuCalendarItem", "CategorizeMenu"},
    {"ContextMenuTaskItem", "CategorizeMenu"},
    {"ContextMenuContactItem", "CategorizeMenu"},
    {"ContextMenuJournalItem", "CategorizeMenu"},
    {"ContextMenuNoteItem", "CategorizeMenu"},
    {"ContextMenuCategories", "ClearAllCategories"},
    {"ContextMenuFlaggedMailItem", "CategorizeMenu"},
    {"ContextMenuFlaggedContactItem", "CategorizeMenu"},
}};

// The keytip path that re-opens a Derazozade root menu in the add-in's own
// tabs and the built-in tabs of item windows (the main windows' tabs have
// theirs in itemkinds::kMainWindowTabs): the tab's keytip followed by the
// menu's "z".
constexpr std::array<std::pair<std::string_view, const char*>, 3> kKeysParts = {{
    {"tabExplorerQuillory", "zz."},
    {"tabInspectorQuillory", "zz."},
    {"tabInspector", "hz."},
}};

// The control ids an invalidation of sControlID with the mask reaches, in
// the order they are asked for.
std::vector<std::string> InvalidationIds(const std::string& sControlID, std::int32_t lRibbonType) {
  std::vector<std::string> ids;
  const std::int32_t lVersion = G().glOutlookVersion;
  if (lRibbonType & 2) {
    ids.push_back("tabInspector.grpQYDerazozade." + sControlID);
    ids.push_back("tabInspectorQuillory.grpQYDerazozade." + sControlID);
  }
  if (lRibbonType & 16) ids.push_back("tabInspectorQuillory." + sControlID);
  if (lVersion > 12) {
    if (lRibbonType & 8) ids.push_back("tabExplorerQuillory." + sControlID);
    if (lRibbonType & 1) {
      ids.push_back("tabExplorerQuillory.grpQYDerazozade." + sControlID);
      for (const itemkinds::MainWindowTab& t : itemkinds::kMainWindowTabs)
        if (InVersion(t)) ids.push_back(std::string(t.tab) + ".grpQYDerazozade." + sControlID);
    }
    if (lRibbonType & 4) {
      ids.push_back("tabExplorerQuillory.grpQYSearch." + sControlID);
      ids.push_back("TabSearchQuery.grpQYSearch." + sControlID);
      for (const itemkinds::MainWindowTab& t : itemkinds::kMainWindowTabs)
        if (OfMainWindow(t)) ids.push_back(std::string(t.tab) + ".grpQYSearch." + sControlID);
    }
  }
  return ids;
}

}  // namespace

std::string RibbonMenu(const std::string& sRibbonID) {
  return PassOn({"mRibbonBar.RibbonMenu(sRibbonID)", [&] { return Values{sRibbonID}; }}, [&]() -> std::string {
    Trace("mRibbonBar.RibbonMenu RibbonID:" + sRibbonID);
    if (sRibbonID == "Quillory_Explorer") return CreateRibbonMenus(sRibbonID, "", "");
    if (const itemkinds::ItemRibbonOfName found = itemkinds::FindItemRibbon(sRibbonID); found.ribbon)
      return CreateRibbonMenus(sRibbonID, found.ribbon->tab, found.ribbon->before);
    return {};
  });
}

std::string CreateRibbonMenus(const std::string& sRibbonID, const std::string& sTabName, const std::string& sBefore) {
  return PassOn(
      {"mRibbonBar.CreateRibbonMenus(sRibbonID,sTabName,sBefore)",
       [&] {
         return Values{sRibbonID, sTabName, sBefore};
       }},
      [&]() -> std::string {
        Trace("mRibbonBar.CreateRibbonMenus RibbonID:" + sRibbonID + " TabName:" + sTabName);
        XmlDoc oRibbonDoc;
        pugi::xml_node oCustomUI = xml::Append(
            oRibbonDoc, "customUI",
            {{"xmlns", xml::CustomUINamespace()}, {"onLoad", "Quillory_Ribbon"}, {"loadImage", "Quillory_GetImage"}});
        pugi::xml_node oRibbon = xml::Append(oCustomUI, "ribbon", {{"startFromScratch", "0"}});
        if (sRibbonID == "Quillory_Explorer") {
          CreateTabsElement(oRibbonDoc, oRibbon);
          CreateContextualTabsElement(oRibbonDoc, oRibbon);
          pugi::xml_node oBackstage = xml::Append(oCustomUI, "backstage");
          pugi::xml_node oButton =
              xml::Append(oBackstage, "button",
                          {{"id", "Backstage.Options"}, {"label", "Quillory"}, {"tag", "Configure"}, {"keytip", "Z"}});
          if (G().glOutlookVersion < 15) xml::Set(oButton, "image", "QuillorySmall");
          xml::Set(oButton, "insertAfterMso", "ApplicationOptionsDialog");
          xml::Set(oButton, "onAction", kButtonHandler);
          xml::Set(oButton, "isDefinitive", "true");
          pugi::xml_node oContextMenus = xml::Append(oCustomUI, "contextMenus");
          for (const auto& [sMenuName, sInsertBefore] : kContextMenus)
            CreateContextMenuElement(oRibbonDoc, oContextMenus, sMenuName, sInsertBefore);
        } else {
          pugi::xml_node oTabs = xml::Append(oRibbon, "tabs");
          CreateInspectorRibbonGroup(oRibbonDoc, oTabs, sRibbonID, sTabName, sBefore, false);
          CreateInspectorRibbonGroup(oRibbonDoc, oTabs, sRibbonID, "tabInspectorQuillory", "", true);
        }
        return xml::DocumentText(oRibbonDoc);
      });
}

void CreateTabsElement(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonRootElement) {
  PassOn({"mRibbonBar.CreateTabsElement(oRibbonDoc,oRibbonRootElement)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonRootElement)};
          }},
         [&] {
           Trace("mRibbonBar.CreateTabsElement");
           pugi::xml_node oTabs = xml::Append(oRibbonRootElement, "tabs");
           for (const itemkinds::MainWindowTab& t : itemkinds::kMainWindowTabs) {
             if (!OfMainWindow(t)) continue;
             pugi::xml_node oReceiver = oTabs;
             CreateTabElement(oRibbonDoc, oReceiver, t.tab, t.before, false);
           }
           for (const itemkinds::MainWindowTab& t : itemkinds::kMainWindowTabs) {
             if (!OfMainWindow(t)) continue;
             pugi::xml_node oReceiver = oTabs;
             CreateSearchRibbonGroup(oRibbonDoc, oReceiver, "", t.tab, t.before, false, true);
           }
           // The own tab: the builder makes oOwnTab designate it, and the
           // other builders add their groups to it.
           pugi::xml_node oOwnTab = oTabs;
           CreateTabElement(oRibbonDoc, oOwnTab, kOwnExplorerTab, "", true);
           CreateSearchRibbonGroup(oRibbonDoc, oOwnTab, "", kOwnExplorerTab, "", true, false);
           CreateCategoryEditorRibbonGroup(oRibbonDoc, oOwnTab);
           CreateActionsRibbonGroup(oRibbonDoc, oOwnTab, kOwnExplorerTab);
           CreateOptionsRibbonGroup(oRibbonDoc, oOwnTab, kOwnExplorerTab);
         });
}

void CreateContextualTabsElement(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonRootElement) {
  PassOn({"mRibbonBar.CreateContextualTabsElement(oRibbonDoc,oRibbonRootElement)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonRootElement)};
          }},
         [&] {
           Trace("mRibbonBar.CreateContextualTabsElement");
           pugi::xml_node oContextualTabs = xml::Append(oRibbonRootElement, "contextualTabs");
           for (const itemkinds::MainWindowTab& t : itemkinds::kMainWindowTabs)
             if (!OfMainWindow(t) && InVersion(t))
               CreateTabSetElement(oRibbonDoc, oContextualTabs, t.tabSet, t.tab, t.before, false);
           pugi::xml_node oSearchTabSet = oContextualTabs;
           CreateSearchRibbonGroup(oRibbonDoc, oSearchTabSet, "TabSetSearch", "TabSearchQuery", "GroupSearchOptions",
                                   false, false);
         });
}

void CreateTabSetElement(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabSetElement, const std::string& sTabSetName,
                         const std::string& sTabName, const std::string& sBefore, bool bSearchGroup) {
  PassOn({"mRibbonBar.CreateTabSetElement(oRibbonDoc,oRibbonTabSetElement,sTabSetName,sTabName,sBefore,bSearchGroup)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonTabSetElement), sTabSetName, sTabName, sBefore,
                          bSearchGroup};
          }},
         [&] {
           Trace("mRibbonBar.CreateTabSetElement TabName:" + sTabName);
           pugi::xml_node oTabSet = xml::Append(oRibbonTabSetElement, "tabSet", {{"idMso", sTabSetName}});
           CreateTabElement(oRibbonDoc, oTabSet, sTabName, sBefore, false);
         });
}

void CreateContextMenuElement(XmlDoc& oRibbonDoc, pugi::xml_node& oContextMenusElement, const std::string& sMenuName,
                              const std::string& sInsertBefore) {
  (void)oRibbonDoc;
  PassOn({"mRibbonBar.CreateContextMenuElement(oRibbonDoc,oContextMenusElement,sMenuName,sInsertBefore)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oContextMenusElement), sMenuName, sInsertBefore};
          }},
         [&] {
           pugi::xml_node oContextMenu = xml::Append(oContextMenusElement, "contextMenu", {{"idMso", sMenuName}});
           xml::Append(oContextMenu, "dynamicMenu",
                       {{"id", sMenuName + ".grpQYContext"},
                        {"tag", "Explorer.grpQYContext.RootMenu"},
                        {"label", G().gsAppTitle},
                        {"insertBeforeMso", sInsertBefore},
                        {"image", "QuillorySmall"},
                        {"getVisible", kGetVisible},
                        {"getEnabled", commands::kGetEnabledCatMenuCallback},
                        {"getContent", commands::kDynamicMenuCallback}});
         });
}

std::string AutoExpandSendKeys(const std::string& sControlID) {
  return PassOn({"mRibbonBar.AutoExpandSendKeys(sControlID)", [&] { return Values{sControlID}; }},
                [&]() -> std::string {
                  const std::size_t lDot = sControlID.find('.');
                  if (lDot == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
                  const std::string_view sTab = std::string_view(sControlID).substr(0, lDot);
                  for (const auto& [tab, keys] : kKeysParts)
                    if (sTab == tab) return keys;
                  if (const itemkinds::MainWindowTab* t = itemkinds::FindMainWindowTab(sTab)) return t->keys;
                  return {};
                });
}

void Ribbon(const office::IRibbonUIPtr& oRibbon) {
  Trace("mRibbonBar.Ribbon");
  S().moRibbon = oRibbon;
}

office::IRibbonUIPtr Ribbon() {
  return S().moRibbon;
}

void InvalidateRibbons(const std::string& sControlID, std::int32_t lRibbonType) {
  IgnoreErrors([&] {
    Trace("mRibbonBar.InvalidateRibbons ControlID:" + sControlID + " RibbonType:" + std::to_string(lRibbonType));
    const office::IRibbonUIPtr oRibbon = S().moRibbon;
    if (!oRibbon) return;
    if (sControlID.empty()) {
      oRibbon->Invalidate();
      return;
    }
    // Every id is asked for: one that Office refuses (a tab this window does
    // not load) leaves the others to be refreshed.
    for (const std::string& id : InvalidationIds(sControlID, lRibbonType))
      IgnoreErrors([&] { oRibbon->InvalidateControl(id); });
  });
}

std::int32_t GroupDropDownIndex() {
  return S().GroupDropDownIndex;
}
void GroupDropDownIndex(std::int32_t value) {
  S().GroupDropDownIndex = value;
}
std::int32_t ItemDropDownIndex() {
  return S().ItemDropDownIndex;
}
void ItemDropDownIndex(std::int32_t value) {
  S().ItemDropDownIndex = value;
}

void DisplayContextMenu() {
  PassOn({"mRibbonBar.DisplayContextMenu"}, [&] {
    const office::CommandBarPtr olContextMenu = G().goContextMenuBar;
    HuntERR31::Check(olContextMenu != nullptr, VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    const office::CommandBarControlsPtr olControls = olContextMenu->Controls();
    office::CommandBarControlPtr olCategorize;
    const std::int32_t lCount = olControls->Count();
    for (std::int32_t i = 1; i <= lCount && !olCategorize; ++i) {
      const office::CommandBarControlPtr olControl = olControls->Item(i);
      if (olControl->Caption() == "Categor&ize") olCategorize = olControl;
    }
    std::int32_t lBefore = 1;
    bool bBeginGroup = false;
    if (olCategorize) {
      lBefore = olCategorize->Index();
      if (mSettings::GetXMLSettingFlag("Options", "RemoveContextMenu", true)) {
        bBeginGroup = olCategorize->BeginGroup();
        olCategorize->Delete();
      } else {
        ++lBefore;
      }
    }
    std::optional<std::int32_t> before;
    if (lBefore <= olControls->Count()) before = lBefore;
    const office::CommandBarControlPtr olPopup = olControls->Add(office::msoControlPopup, {}, {}, before, true);
    olPopup->Caption(G().gsAppTitle);
    olPopup->Tag("Derazozade.RootMenu");
    olPopup->DescriptionText("32");
    olPopup->Priority(1);
    olPopup->BeginGroup(bBeginGroup);
    olPopup->Visible(true);
    // Without a menu document the popup stays empty and cannot be opened.
    if (!G().goGlobalDoc) olPopup->Enabled(false);
  });
}

}  // namespace qy::mRibbonBar
