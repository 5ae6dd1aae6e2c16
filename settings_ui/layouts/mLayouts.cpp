/*
 * Finds the stored layout that applies to an Outlook explorer window and writes stored column
 * widths into that window's view. The layouts document is loaded once into G().goLayoutsDoc and
 * shared; look-ups load it on demand and return nodes that point into it, so they are valid only
 * while it lives. Dock look-ups take their scope (root, item type, view or folder) from an option
 * on the root, column look-ups from an attribute of the view's entry. SetViewColumnWidths runs the
 * column path: look-up, saving the current view, editing its XML, handing it back to Outlook.
 */
#include "settings_ui/layouts/mLayouts.h"

#include <string>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/XmlBuild.h"
#include "core/mFiles.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "settings_ui/layouts/mLayoutsScopes.h"

namespace qy::mLayouts {
namespace {

// The document element of the layouts document, by its data-file row.
const char* const kLayoutsRoot = dataFiles::Row(dataFiles::kLayouts).root.data();
// Changing this value discards stored layouts: LoadLayoutsDoc removes the files of a document that
// carries another version.
constexpr const char* kLayoutsVersion = "1.0";

using HuntERR31::Trace;

// Error records get only whether an explorer was given, so writing one makes no call into Outlook.
Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}

// A missing child yields an empty string, because pugixml's empty node has empty text. Callers
// cannot tell it from an empty element.
std::string ChildText(const pugi::xml_node& oParent, const char* sName) {
  return oParent.child(sName).text().get();
}

// The view XML as a scratch document; false when it does not parse.
bool ParseViewXML(pugi::xml_document& oDoc, const std::string& sXML) {
  return static_cast<bool>(oDoc.load_string(sXML.c_str(), pugi::parse_default));
}

// The nodes are handles into the document, so writing through them changes it. The vector adds
// what the column match needs: a count and access by index.
std::vector<pugi::xml_node> Children(const pugi::xml_node& oParent, const char* sName) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node oChild : oParent.children(sName)) out.push_back(oChild);
  return out;
}

}  // namespace

// True means a new document was started. False covers both a document already in memory and one
// read from its file.
bool LoadLayoutsDoc() {
  // The document read before: nothing to do, no error frame for it (every
  // layout look-up of a window's switch asks first).
  if (G().goLayoutsDoc) return false;
  bool bNewFile = false;
  return PassOn({"mLayouts.LoadLayoutsDoc", {}, "bNewFile", [&] { return Values{bNewFile}; }}, [&] {
    Globals& g = G();
    XmlDocPtr oDoc = std::make_shared<XmlDoc>();
    if (g.gsLayoutsFileName.empty()) {
      // Without a file name nothing is read: the document starts empty.
      oDoc->append_child(kLayoutsRoot);
      bNewFile = true;
    } else {
      dataFiles::Load(dataFiles::kLayouts, oDoc, bNewFile);
    }
    pugi::xml_node oRoot = oDoc->document_element();
    // A document without a version is taken as current: it gets "1.0" here and so passes the
    // comparison below.
    if (!oRoot.attribute("Version")) xml::Set(oRoot, "Version", kLayoutsVersion);
    if (std::string_view(oRoot.attribute("Version").value()) != kLayoutsVersion) {
      // A document of another version is dropped with its backup copy.
      bool bReloadedNew = false;
      // The files must go before the second load, which would otherwise read the same outdated
      // document again.
      mFiles::RemoveOldDocFiles(g.gsLayoutsFileName);
      oDoc = std::make_shared<XmlDoc>();
      dataFiles::Load(dataFiles::kLayouts, oDoc, bReloadedNew);
      oRoot = oDoc->document_element();
      xml::Set(oRoot, "Version", kLayoutsVersion);
    }
    // "0" selects the root scope in GetLayoutDocksElement, so one set of docks is shared by all
    // windows until the option says otherwise.
    if (!oRoot.attribute("CategoryEditorSharedPosition")) xml::Set(oRoot, "CategoryEditorSharedPosition", "0");
    // Published last: if anything above fails, the global stays empty and the next look-up tries
    // the load again.
    g.goLayoutsDoc = oDoc;
    return bNewFile;
  });
}

// On entry bTaskPane chooses between the TaskPane and Docks elements; it is set to false when the
// explorer has no item type. With bCreate the missing levels are added on the way down: for option
// 2 and an empty root, ItemType, then View inside it, then Docks. Without bCreate a missing level
// gives an empty node.
pugi::xml_node GetLayoutDocksElement(const outlook::ExplorerPtr& olExplorer, bool bCreate, bool& bTaskPane) {
  std::string sItemType, sViewName, sEntryID, sStoreID;
  // The option's text in the document (its root's attribute, which nothing
  // here writes), copied only into a record.
  const char* sOption = "";
  return PassOn({"mLayouts.GetLayoutDocksElement(olExplorer,bCreate,bTaskPane)",
                 [&] {
                   return Values{ExplorerArg(olExplorer), bCreate, bTaskPane};
                 },
                 "sItemType,sViewName,sEntryID,sStoreID,CategoryEditorSharedPosition",
                 [&] {
                   return Values{sItemType, sViewName, sEntryID, sStoreID, std::string(sOption)};
                 }},
                [&]() -> pugi::xml_node {
                  sItemType = mainwin::ExplItemType(olExplorer);
                  if (sItemType.empty()) {
                    bTaskPane = false;
                    return {};
                  }
                  LoadLayoutsDoc();
                  pugi::xml_node oRoot = G().goLayoutsDoc->document_element();
                  sOption = oRoot.attribute("CategoryEditorSharedPosition").value();
                  const std::int32_t lOption = vb::CLng(std::string_view(sOption));
                  // Called only where an ItemType is really needed, so option 0 adds no ItemType
                  // even with bCreate.
                  auto itemType = [&]() -> pugi::xml_node {
                    pugi::xml_node oItemType = FindScope(oRoot, "ItemType", "Type", sItemType);
                    if (!oItemType && bCreate) oItemType = xml::Append(oRoot, "ItemType", {{"Type", sItemType}});
                    return oItemType;
                  };
                  pugi::xml_node oScope;
                  switch (lOption) {
                    case 0:
                      oScope = oRoot;
                      break;
                    case 1:
                      oScope = itemType();
                      break;
                    case 2:
                      sViewName = mainwin::ExplViewName(olExplorer);
                      // A view without a name cannot be keyed, so nothing is looked up or created
                      // for it.
                      if (sViewName.empty()) return {};
                      oScope = FindScope(FindScope(oRoot, "ItemType", "Type", sItemType), "View", "Name", sViewName);
                      // itemType() finds or creates the parent first; the look-up above may have
                      // failed because the ItemType itself was missing.
                      if (!oScope && bCreate) oScope = xml::Append(itemType(), "View", {{"Name", sViewName}});
                      break;
                    case 3:
                      mainwin::ExplFolderElementPath(olExplorer, sEntryID, sStoreID);
                      // A folder entry is keyed by both IDs together; with one missing, a created
                      // entry could not be matched to its folder again.
                      if (sEntryID.empty() || sStoreID.empty()) return {};
                      oScope = FindScope(FindScope(oRoot, "ItemType", "Type", sItemType), "Folder", "EntryID", sEntryID,
                                         "StoreID", sStoreID);
                      if (!oScope && bCreate)
                        oScope = xml::Append(itemType(), "Folder", {{"EntryID", sEntryID}, {"StoreID", sStoreID}});
                      break;
                    default:
                      return {};
                  }
                  // With bCreate each case above has filled oScope or returned, so this catches
                  // look-ups that may not create.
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
                   return Values{ExplorerArg(olExplorer), DockPosition};
                 }},
                [&]() -> pugi::xml_node {
                  bool bTaskPane = false;
                  // Passing false for bCreate keeps this a pure look-up: asking for a dock that
                  // was not stored adds no elements. The local bTaskPane limits it to Docks.
                  const pugi::xml_node oDocks = GetLayoutDocksElement(olExplorer, false, bTaskPane);
                  // Positions are stored as decimal text, so the number 2 is matched as "2".
                  const std::string sPosition = std::to_string(DockPosition);
                  return FindChild(oDocks, "Dock", "Position", sPosition);
                });
}

// bAutoSize is written only when the setting is 1 or 2; on every other way out it keeps the
// caller's value, so it means something only along with a returned node.
pugi::xml_node GetLayoutColumnsElement(const outlook::ExplorerPtr& olExplorer, bool& bAutoSize) {
  std::string sItemType, sViewName, sApply, sSetting;
  return PassOn({"mLayouts.GetLayoutColumnsElement(olExplorer,bAutoSize)",
                 [&] {
                   return Values{ExplorerArg(olExplorer), bAutoSize};
                 },
                 "sItemType,sViewName,ColumnWidthsApply,ColumnWidthsSetting",
                 [&] {
                   return Values{sItemType, sViewName, sApply, sSetting};
                 }},
                [&]() -> pugi::xml_node {
                  sItemType = mainwin::ExplItemType(olExplorer);
                  sViewName = mainwin::ExplViewName(olExplorer);
                  if (sItemType.empty() || sViewName.empty()) return {};
                  LoadLayoutsDoc();
                  const pugi::xml_node oItemType =
                      FindScope(G().goLayoutsDoc->document_element(), "ItemType", "Type", sItemType);
                  const pugi::xml_node oView = FindScope(oItemType, "View", "Name", sViewName);
                  // The view's entry is the switch for both scopes: a folder's stored widths are
                  // ignored unless its view has this attribute with the value 1.
                  if (!oView || !oView.attribute("ColumnWidthsApply")) return {};
                  sApply = oView.attribute("ColumnWidthsApply").value();
                  pugi::xml_node oSettings;
                  switch (vb::CLng(Variant(sApply))) {
                    case 0:
                      oSettings = oView;
                      break;
                    case 1: {
                      std::string sEntryID, sStoreID;
                      mainwin::ExplFolderElementPath(olExplorer, sEntryID, sStoreID);
                      if (sEntryID.empty() || sStoreID.empty()) return {};
                      oSettings = FindScope(oItemType, "Folder", "EntryID", sEntryID, "StoreID", sStoreID);
                      break;
                    }
                    default:
                      return {};
                  }
                  if (!oSettings || !oSettings.attribute("ColumnWidthsSetting")) return {};
                  sSetting = oSettings.attribute("ColumnWidthsSetting").value();
                  // 1 and 2 both return the stored columns and differ in automatic sizing. Any
                  // other value returns an empty node, which makes SetViewColumnWidths leave the
                  // view alone.
                  switch (vb::CLng(Variant(sSetting))) {
                    case 1:
                      bAutoSize = true;
                      return oSettings.child("Columns");
                    case 2:
                      bAutoSize = false;
                      return oSettings.child("Columns");
                    default:
                      return {};
                  }
                });
}

void SetViewColumnWidths(const outlook::ExplorerPtr& olExplorer) {
  bool bAutoSize = false;
  // Declared outside the body, like the texts below, so that an error record shows the column
  // being worked on.
  std::int32_t lIndex = 0;
  std::string sLayoutProperty, sViewProperty, sLayoutWidth, sViewWidth;
  PassOn({"mLayouts.SetViewColumnWidths(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; },
          "lIndex,sLayoutProperty,sViewProperty,sLayoutWidth,sViewWidth,bAutoSize",
          [&] { return Values{lIndex, sLayoutProperty, sViewProperty, sLayoutWidth, sViewWidth, bAutoSize}; }},
         [&] {
           Trace("mLayouts.SetViewColumnWidths");
           const pugi::xml_node oColumns = GetLayoutColumnsElement(olExplorer, bAutoSize);
           if (!oColumns) return;
           // Must come before the XML is read: it may write the reading pane's state into the
           // view, and XML fetched earlier would put the old state back.
           SaveCurrentViewPlusReadingPane(olExplorer);
           const std::string sXML = mainwin::ExplViewXML(olExplorer);
           if (sXML.empty()) return;
           pugi::xml_document oView;
           if (!ParseViewXML(oView, sXML)) Raise(ERR_GENERAL, "The view's XML could not be read.");
           pugi::xml_node oRoot = oView.document_element();
           const std::vector<pugi::xml_node> viewColumns = Children(oRoot, "column");
           const std::vector<pugi::xml_node> layoutColumns = Children(oColumns, "column");
           // Columns are matched by position, so a different count means the view's columns have
           // changed and no width is applied. The automatic sizing below is still set.
           if (viewColumns.size() == layoutColumns.size()) {
             for (lIndex = 0; lIndex < static_cast<std::int32_t>(viewColumns.size()); ++lIndex) {
               const pugi::xml_node oLayoutColumn = layoutColumns[static_cast<std::size_t>(lIndex)];
               const pugi::xml_node oViewColumn = viewColumns[static_cast<std::size_t>(lIndex)];
               sLayoutProperty = oLayoutColumn.attribute("Property").value();
               sLayoutWidth = oLayoutColumn.attribute("Width").value();
               sViewProperty = ChildText(oViewColumn, "prop");
               // Stops at the first column out of order but keeps the widths already set. With A,
               // B, C in the view and A, C, B stored, A gets its width and the other two stay as
               // they are.
               if (sViewProperty != sLayoutProperty) break;
               sViewWidth = ChildText(oViewColumn, "width");
               pugi::xml_node oWidth = oViewColumn.child("width");
               // Only an existing width element is changed, and an empty stored width leaves the
               // view's own value.
               if (!sLayoutWidth.empty() && sLayoutWidth != sViewWidth && oWidth)
                 oWidth.text().set(sLayoutWidth.c_str());
             }
           }
           pugi::xml_node oAutoSizing = oRoot.child("autosizing");
           // Automatic sizing is expressed by the element's absence and fixed widths by a "0" in
           // it, hence removal in one case and creation on demand in the other.
           if (bAutoSize) {
             if (oAutoSizing) oRoot.remove_child(oAutoSizing);
           } else {
             if (!oAutoSizing) oAutoSizing = oRoot.append_child("autosizing");
             if (std::string_view(oAutoSizing.text().get()) != "0") oAutoSizing.text().set("0");
           }
           // Outlook refusing the view is no failure of this procedure.
           IgnoreErrors([&] {
             const outlook::ViewPtr olView = olExplorer->CurrentView();
             olView->XML(ViewXMLText(oView));
             olView->Save();
           });
         });
}

void SaveCurrentViewPlusReadingPane(const outlook::ExplorerPtr& olExplorer) {
  TopLevel({"mLayouts.SaveCurrentViewPlusReadingPane(olExplorer)",
            [&] { return Values{ExplorerArg(olExplorer)}; },
            {},
            {},
            ERR_SAVE_ONLY},
           [&] {
             // Empty pointers are raised as errors inside this frame, before they would be
             // dereferenced below.
             if (!olExplorer) HuntERR31::RaiseObjectNotSet();
             const outlook::ViewPtr olView = olExplorer->CurrentView();
             if (!olView) HuntERR31::RaiseObjectNotSet();
             std::string sXML = olView->XML();
             // sXML is edited in place, and the view is assigned only when SetReadingPane answers
             // true. The save below runs either way and its failure is ignored.
             if (SetReadingPane(sXML, olExplorer->IsPaneVisible(outlook::olPreview))) olView->XML(sXML);
             IgnoreErrors([&] { olView->Save(); });
           });
}

}  // namespace qy::mLayouts
