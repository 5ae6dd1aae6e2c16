#include "menus/mComboDoc.h"

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/mActionsIDString.h"
#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "core/mActions.h"
#include "core/mFiles.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mComboDoc {
namespace {

// --- The combo-bar document ---------------------------------------------------------

// The document element of the combo-box document, by its data-file row.
const char* const kComboBarsRoot = dataFiles::Row(dataFiles::kComboBar).root.data();
constexpr const char* kComboDocVersion = "5.0";
// The sections, in the order the load sets them up.
constexpr const char* kSections[] = {"Categorizations", "Tags", "Filters", "Searches", "SearchStrings"};

using HuntERR31::Trace;

using Key = xml::Attribute;

// Whether the element has every attribute of the keys with exactly that
// value (whole texts, case-sensitive; a missing attribute never matches).
bool Matches(const pugi::xml_node& oElement, std::initializer_list<Key> keys) {
  for (const Key& k : keys) {
    const pugi::xml_attribute a = oElement.attribute(k.first);
    if (!a || k.second != a.value()) return false;
  }
  return true;
}

// The element children of oParent named sName that carry the keys, in
// document order.
std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& oParent, std::string_view sName,
                                          std::initializer_list<Key> keys = {}) {
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node c : oParent.children())
    if (c.type() == pugi::node_element && sName == c.name() && Matches(c, keys)) nodes.push_back(c);
  return nodes;
}

// The one child of oParent named sName with the keys: of several the last
// stays (the others go with everything under them); with none, a new one
// when bCreate, else a null node.
pugi::xml_node SingleChild(pugi::xml_node oParent, const char* sName, std::initializer_list<Key> keys, bool bCreate) {
  std::vector<pugi::xml_node> nodes = ChildElements(oParent, sName, keys);
  while (nodes.size() > 1) {
    oParent.remove_child(nodes.front());
    nodes = ChildElements(oParent, sName, keys);
  }
  if (!nodes.empty()) return nodes.front();
  if (!bCreate) return {};
  return xml::Append(oParent, sName, keys);
}

// The loaded document's root element; fails as an object not set when the
// document or its root is missing.
pugi::xml_node ComboRoot() {
  const XmlDocPtr& oDoc = G().goComboDoc;
  if (!oDoc) HuntERR31::RaiseObjectNotSet();
  pugi::xml_node oRoot = oDoc->document_element();
  if (!oRoot) HuntERR31::RaiseObjectNotSet();
  return oRoot;
}

}  // namespace

void LoadComboDoc() {
  Globals& g = G();
  std::string sEntryID, sStoreID;
  std::int32_t lIndex = 0;
  PassOn({"mComboDoc.LoadComboDoc",
          {},
          "sEntryID,sStoreID,lIndex",
          [&] {
            return Values{sEntryID, sStoreID, lIndex};
          }},
         [&] {
           if (g.goComboDoc) return;
           // Without a file name (the add-in was uninstalled) no file is read
           // or deleted: the document starts empty and is never written.
           auto load = [&] {
             bool bNewFile = false;
             if (g.gsCombosFileName.empty()) {
               g.goComboDoc = std::make_shared<XmlDoc>();
               g.goComboDoc->append_child(kComboBarsRoot);
               return;
             }
             dataFiles::Load(dataFiles::kComboBar, g.goComboDoc, bNewFile);
           };
           g.goComboDoc = std::make_shared<XmlDoc>();
           load();
           Trace("mComboDoc.LoadComboDoc.1");

           if (!g.golApp) HuntERR31::RaiseObjectNotSet();
           const outlook::NameSpacePtr olNameSpace = g.golApp->GetNamespace("MAPI");
           Trace("mComboDoc.LoadComboDoc.2");

           // A file of another version (or one that is no combo-bar document
           // at all) is dropped with its backup copy: nothing of it is
           // converted.
           pugi::xml_node oRoot = g.goComboDoc->document_element();
           if (oRoot && !oRoot.attribute("Version")) oRoot.append_attribute("Version").set_value("1.0");
           const bool bCurrent = oRoot && std::string_view(oRoot.name()) == kComboBarsRoot &&
                                 std::string_view(oRoot.attribute("Version").value()) == kComboDocVersion;
           if (!bCurrent) {
             if (!g.gsCombosFileName.empty()) mFiles::RemoveOldDocFiles(g.gsCombosFileName);
             load();
             oRoot = ComboRoot();
             pugi::xml_attribute aVersion = oRoot.attribute("Version");
             if (!aVersion) aVersion = oRoot.append_attribute("Version");
             aVersion.set_value(kComboDocVersion);
           }
           Trace("mComboDoc.LoadComboDoc.3");

           // Folders that no longer open in this session (deleted, their data
           // file gone from the profile, unreadable identifiers) are dropped
           // with everything stored under them; their item type stays.
           const pugi::xpath_node_set folders = g.goComboDoc->select_nodes("/ComboBars//Folder");
           for (lIndex = static_cast<std::int32_t>(folders.size()) - 1; lIndex >= 0; --lIndex) {
             const pugi::xml_node oFolder = folders[static_cast<std::size_t>(lIndex)].node();
             sEntryID.clear();
             sStoreID.clear();
             bool bFound = false;
             IgnoreErrors([&] {
               const pugi::xml_attribute aEntryID = oFolder.attribute("EntryID");
               const pugi::xml_attribute aStoreID = oFolder.attribute("StoreID");
               if (!aEntryID || !aStoreID) return;
               sEntryID = aEntryID.value();
               sStoreID = aStoreID.value();
               bFound = olNameSpace && olNameSpace->GetFolderFromID(sEntryID, sStoreID) != nullptr;
             });
             if (!bFound) oFolder.parent().remove_child(oFolder);
           }
           sEntryID.clear();
           sStoreID.clear();
           lIndex = 0;
           Trace("mComboDoc.LoadComboDoc.4");

           for (const char* sSection : kSections) SetupComboDoc(sSection);
           Trace("mComboDoc.LoadComboDoc.5");
         });
}

void SetupComboDoc(const std::string& sElementType) {
  PassOn({"mComboDoc.SetupComboDoc(sElementType)", [&] { return Values{sElementType}; }}, [&] {
    const pugi::xml_node oSection = SingleChild(ComboRoot(), sElementType.c_str(), {}, true);
    SingleChild(oSection, "Recent", {}, true);
  });
}

pugi::xml_node GetComboBoxSaveElement(const outlook::ExplorerPtr& olExplorer, std::int32_t ComboType,
                                      std::string& sComboType, bool bCreate) {
  std::string sItemType, sViewName, sEntryID, sStoreID, sFolderElementPath;
  return PassOn(
      {"mComboDoc.GetComboBoxSaveElement(olExplorer,ComboType,sComboType,bCreate)",
       [&] {
         return Values{Variant::Object("Explorer", olExplorer != nullptr), ComboType, sComboType, bCreate};
       },
       "sItemType,sViewName,sEntryID,sStoreID,sFolderElementPath",
       [&] {
         return Values{sItemType, sViewName, sEntryID, sStoreID, sFolderElementPath};
       }},
      [&]() -> pugi::xml_node {
        if (sComboType.empty()) {
          switch (ComboType) {
            case 0:
              sComboType = "Tags";
              break;
            case 1:
              sComboType = "Filters";
              break;
            case 2:
              sComboType = "Searches";
              break;
            default:
              break;
          }
        }
        LoadComboDoc();
        const std::vector<pugi::xml_node> sections = ChildElements(ComboRoot(), sComboType);
        const pugi::xml_node oSection = sections.empty() ? pugi::xml_node() : sections.front();

        const std::int32_t lOption = G().glComboBoxSaveOption;
        pugi::xml_node oItemType;
        if (lOption != 0) {
          sItemType = mainwin::ExplItemType(olExplorer);
          if (!sItemType.empty()) {
            if (!oSection) HuntERR31::RaiseObjectNotSet();
            // Repeated item types are left as they are: the first is used.
            const std::vector<pugi::xml_node> itemTypes = ChildElements(oSection, "ItemType", {{"Type", sItemType}});
            if (!itemTypes.empty()) {
              oItemType = itemTypes.front();
            } else if (bCreate) {
              oItemType = xml::Append(oSection, "ItemType", {{"Type", sItemType}});
            }
          }
        }

        switch (lOption) {
          case 0:
            return oSection;
          case 1:
            return oItemType;
          case 2:
            if (!oItemType) return {};
            sViewName = mainwin::ExplViewName(olExplorer);
            if (sViewName.empty()) return {};
            return SingleChild(oItemType, "View", {{"Name", sViewName}}, bCreate);
          case 3:
            if (!oItemType) return {};
            sFolderElementPath = mainwin::ExplFolderElementPath(olExplorer, sEntryID, sStoreID);
            if (sEntryID.empty() || sStoreID.empty()) return {};
            return SingleChild(oItemType, "Folder", {{"EntryID", sEntryID}, {"StoreID", sStoreID}}, bCreate);
          default:
            return {};
        }
      });
}

void SaveRecentCategorization(const std::string& sCategories, const outlook::ExplorerPtr& olExplorer,
                              const std::string& sSource) {
  // The list being written and the categorization's identity, for the report.
  std::string sNodeName;
  std::string sRecentID;
  // A failure here never disturbs the caller, whose categorizing has been
  // done: it is only logged.
  Handled({"mComboDoc.SaveRecentCategorization(sCategories,olExplorer,sSource)",
           [&] {
             return Values{sCategories, Variant::Object("Explorer", olExplorer != nullptr), sSource};
           },
           "sNodeName,sRecentID",
           [&] {
             return Values{sNodeName, sRecentID};
           },
           ERR_SAVE_ONLY},
          [&] {
            if (sCategories.empty()) return;
            LoadComboDoc();
            sRecentID = mActions::CreateIDString(sCategories);
            // Into one list: the same categorization moves to the end, and
            // beyond 60 the oldest goes.
            const auto add = [&](pugi::xml_node oList) {
              sNodeName = oList.name();
              for (const pugi::xml_node& oEntry : ChildElements(oList, "Categorization"))
                if (sRecentID == oEntry.attribute("ID").value()) oList.remove_child(oEntry);
              xml::Append(oList, "Categorization", {{"ID", sRecentID}, {"Categories", sCategories}});
              const std::vector<pugi::xml_node> entries = ChildElements(oList, "Categorization");
              for (std::size_t i = 0; i + 60 < entries.size(); ++i) oList.remove_child(entries[i]);
            };
            add(SingleChild(SingleChild(ComboRoot(), "Categorizations", {}, true), "Recent", {}, true));
            if (olExplorer && G().glComboBoxSaveOption != 0) {
              std::string sComboType = "Categorizations";
              if (const pugi::xml_node oScope = GetComboBoxSaveElement(olExplorer, 0, sComboType, true)) add(oScope);
            }
            // Every menu that offers the recent categorizations shows the new one.
            UpdateAllRecentCatMenus();
          },
          {});
}

}  // namespace qy::mComboDoc
