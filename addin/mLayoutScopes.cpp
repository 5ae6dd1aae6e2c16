#include "addin/mLayoutScopes.h"

#include <string>

#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Vb.h"
#include "core/XmlBuild.h"

namespace qy::mLayouts {

namespace {

// The first element child named sName whose attributes hold the values
// given (compared exactly), or a null node.
pugi::xml_node FirstChild(const pugi::xml_node& oParent, const char* sName,
                          std::initializer_list<std::pair<const char*, const std::string*>> keys) {
  for (pugi::xml_node c : oParent.children(sName)) {
    bool bMatch = true;
    for (const auto& [attribute, value] : keys)
      if (c.attribute(attribute).value() != *value) bMatch = false;
    if (bMatch) return c;
  }
  return {};
}

}  // namespace

pugi::xml_node GetLayoutDocksElement(const outlook::ExplorerPtr& olExplorer, bool bCreate, bool& bTaskPane) {
  std::string sItemType, sViewName, sFolderPath, sEntryID, sStoreID, sOption;
  return PassOn({"mLayouts.GetLayoutDocksElement(olExplorer,bCreate,bTaskPane)",
                 [&] {
                   return Values{Variant::Object("Explorer", olExplorer != nullptr), bCreate, bTaskPane};
                 },
                 "sItemType,sViewName,sFolderPath,sEntryID,sStoreID,lOption",
                 [&] { return Values{sItemType, sViewName, sFolderPath, sEntryID, sStoreID, sOption}; }},
                [&]() -> pugi::xml_node {
                  sItemType = mSinkExpl::ExplItemType(olExplorer);
                  if (sItemType.empty()) {
                    bTaskPane = false;
                    return {};
                  }
                  LoadLayoutsDoc();
                  const XmlDocPtr oDoc = G().goLayoutsDoc;
                  if (!oDoc) HuntERR31::RaiseObjectNotSet();
                  const pugi::xml_node oRoot = oDoc->document_element();
                  sOption = oRoot.attribute("CategoryEditorSharedPosition").value();
                  const std::int32_t lOption = vb::CLng(std::string_view(sOption));

                  // The ItemType of the window, appended when it is missing and asked for.
                  auto itemTypeElement = [&]() -> pugi::xml_node {
                    pugi::xml_node oItemType = FirstChild(oRoot, "ItemType", {{"Type", &sItemType}});
                    if (!oItemType && bCreate) oItemType = xml::Append(oRoot, "ItemType", {{"Type", sItemType}});
                    return oItemType;
                  };

                  pugi::xml_node oScope;
                  switch (lOption) {
                    case 0:
                      oScope = oRoot;
                      break;
                    case 1:
                      oScope = itemTypeElement();
                      break;
                    case 2: {
                      sViewName = mSinkExpl::ExplViewName(olExplorer);
                      if (sViewName.empty()) return {};
                      const pugi::xml_node oItemType = itemTypeElement();
                      if (oItemType) oScope = FirstChild(oItemType, "View", {{"Name", &sViewName}});
                      if (!oScope && bCreate) oScope = xml::Append(oItemType, "View", {{"Name", sViewName}});
                      break;
                    }
                    case 3: {
                      sFolderPath = mSinkExpl::ExplFolderElementPath(olExplorer, sEntryID, sStoreID);
                      if (sEntryID.empty() || sStoreID.empty()) return {};
                      const pugi::xml_node oItemType = itemTypeElement();
                      if (oItemType)
                        oScope = FirstChild(oItemType, "Folder", {{"EntryID", &sEntryID}, {"StoreID", &sStoreID}});
                      if (!oScope && bCreate) {
                        oScope = xml::Append(oItemType, "Folder");
                        xml::Set(oScope, "EntryID", sEntryID);
                        xml::Set(oScope, "StoreID", sStoreID);
                      }
                      break;
                    }
                    default:
                      return {};
                  }
                  if (!oScope) return {};
                  const char* sName = bTaskPane ? "TaskPane" : "Docks";
                  pugi::xml_node oElement = oScope.child(sName);
                  if (!oElement && bCreate) oElement = xml::Append(oScope, sName);
                  return oElement;
                });
}

pugi::xml_node GetLayoutDockElement(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition) {
  return PassOn({"mLayouts.GetLayoutDockElement(olExplorer,DockPosition)",
                 [&] {
                   return Values{Variant::Object("Explorer", olExplorer != nullptr), DockPosition};
                 }},
                [&]() -> pugi::xml_node {
                  bool bTaskPane = false;
                  const pugi::xml_node oDocks = GetLayoutDocksElement(olExplorer, false, bTaskPane);
                  if (!oDocks) return {};
                  const std::string sPosition = std::to_string(DockPosition);
                  return FirstChild(oDocks, "Dock", {{"Position", &sPosition}});
                });
}

}  // namespace qy::mLayouts
