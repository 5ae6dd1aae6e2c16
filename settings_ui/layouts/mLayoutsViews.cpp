// The View and Folder elements of a main window in the layouts document and
// the copy of a view's columns into them, which the layout dialog uses to
// keep a table view's column widths, and the reading pane's entry of a view
// text.
#include <string>
#include <string_view>

#include "addin/explorer/mSinkExplQueries.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mLayoutsScopes.h"

namespace qy::mLayouts {
namespace {

// Failure records get only the type name and whether the pointer is set, so describing the window
// needs no call into Outlook.
Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}

Variant ElementArg(const pugi::xml_node& oElement) {
  return Variant::Object("IXMLDOMElement", static_cast<bool>(oElement));
}

}  // namespace

// The two keys are declared outside the body so that the failure record can show how far the
// reading got. The body looks up the ItemType by Type, then the View inside it by Name. Names are
// compared exactly, so "compact" and "Compact" are two View elements.
pugi::xml_node GetLayoutViewElement(const outlook::ExplorerPtr& olExplorer, bool bCreate) {
  std::string sItemType, sViewName;
  return PassOn({"mLayouts.GetLayoutViewElement(olExplorer,bCreate)",
                 [&] {
                   return Values{ExplorerArg(olExplorer), bCreate};
                 },
                 "sItemType,sViewName",
                 [&] {
                   return Values{sItemType, sViewName};
                 }},
                [&]() -> pugi::xml_node {
                  sItemType = mainwin::ExplItemType(olExplorer);
                  sViewName = mainwin::ExplViewName(olExplorer);
                  // Both keys must be known before anything is looked up or made; otherwise a
                  // creating call could add an element with a blank Type or Name.
                  if (sItemType.empty() || sViewName.empty()) return {};
                  // This has to come before goLayoutsDoc is dereferenced on the next line.
                  LoadLayoutsDoc();
                  const pugi::xml_node oRoot = G().goLayoutsDoc->document_element();
                  pugi::xml_node oItemType = FindScope(oRoot, "ItemType", "Type", sItemType);
                  // A null oItemType needs no test here, as FindScope answers a null parent with a
                  // null node.
                  pugi::xml_node oView = FindScope(oItemType, "View", "Name", sViewName);
                  if (oView || !bCreate) return oView;
                  // An existing ItemType is reused: if it holds only the View "A" and the window
                  // shows "B", just the View "B" is appended to it.
                  if (!oItemType) oItemType = xml::Append(oRoot, "ItemType", {{"Type", sItemType}});
                  return xml::Append(oItemType, "View", {{"Name", sViewName}});
                });
}

pugi::xml_node GetLayoutFolderElement(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oView, bool bCreate,
                                      std::string& sEntryID, std::string& sStoreID) {
  return PassOn({"mLayouts.GetLayoutFolderElement(olExplorer,oView,bCreate,sEntryID,sStoreID)",
                 [&] {
                   return Values{ExplorerArg(olExplorer), ElementArg(oView), bCreate, sEntryID, sStoreID};
                 }},
                [&]() -> pugi::xml_node {
                  mainwin::ExplFolderElementPath(olExplorer, sEntryID, sStoreID);
                  // A folder is identified by the pair: the same EntryID under another StoreID is
                  // a different Folder element.
                  if (sEntryID.empty() || sStoreID.empty()) return {};
                  // Folder elements are siblings of the View, so one Folder serves all views of
                  // its item type. For bCreate, oView must therefore be a real element inside its
                  // ItemType.
                  const pugi::xml_node oItemType = oView.parent();
                  const pugi::xml_node oFolder =
                      FindScope(oItemType, "Folder", "EntryID", sEntryID, "StoreID", sStoreID);
                  if (oFolder || !bCreate) return oFolder;
                  return xml::Append(oItemType, "Folder", {{"EntryID", sEntryID}, {"StoreID", sStoreID}});
                });
}

void SaveOutlookViewColumns(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oLayoutElement) {
  // Counts from 1 and is raised before a column is copied, so a failure in the third column is
  // recorded with lColumn 3.
  std::int32_t lColumn = 0;
  PassOn({"mLayouts.SaveOutlookViewColumns(olExplorer,oLayoutElement)",
          [&] {
            return Values{ExplorerArg(olExplorer), ElementArg(oLayoutElement)};
          },
          "lColumn", [&] { return Values{lColumn}; }},
         [&] {
           pugi::xml_node oColumns = oLayoutElement.child("Columns");
           if (!oColumns) {
             oColumns = xml::Append(oLayoutElement, "Columns");
           } else {
             while (const pugi::xml_node oOld = oColumns.child("column")) oColumns.remove_child(oOld);
           }
           const std::string sXML = mainwin::ExplViewXML(olExplorer);
           if (sXML.empty()) return;
           pugi::xml_document oView;
           if (!oView.load_string(sXML.c_str(), pugi::parse_default))
             Raise(ERR_GENERAL, "The view's XML could not be read.");
           for (const pugi::xml_node oViewColumn : oView.document_element().children("column")) {
             // Each view column gets its element even when it lacks a width or prop; only that
             // attribute is left out, so three view columns still give three elements in the same
             // order.
             ++lColumn;
             pugi::xml_node oColumn = xml::Append(oColumns, "column");
             if (const pugi::xml_node oWidth = oViewColumn.child("width"))
               xml::Set(oColumn, "Width", oWidth.text().get());
             if (const pugi::xml_node oProp = oViewColumn.child("prop"))
               xml::Set(oColumn, "Property", oProp.text().get());
           }
         });
}

// The pane counts as shown when previewpane/visible holds "1" and as hidden when visible is
// absent. All edits are made on a parsed copy, and the caller's text is assigned last, so an early
// return or a failure leaves it as it was.
bool SetReadingPane(std::string& sViewXML, bool bReadingPane) {
  return PassOn({"mLayouts.SetReadingPane(sViewXML,bReadingPane)",
                 [&] {
                   return Values{sViewXML, bReadingPane};
                 }},
                [&] {
                  pugi::xml_document oView;
                  if (!oView.load_string(sViewXML.c_str(), pugi::parse_default))
                    Raise(ERR_GENERAL, "The view's XML could not be read.");
                  pugi::xml_node oRoot = oView.document_element();
                  pugi::xml_node oPreview = oRoot.child("previewpane");
                  if (!oPreview && bReadingPane) oPreview = oRoot.append_child("previewpane");
                  // Only reached without a node when hiding: a missing previewpane, or a missing
                  // visible below, already means hidden, so there is nothing to change.
                  if (!oPreview) return false;
                  pugi::xml_node oVisible = oPreview.child("visible");
                  if (!oVisible && bReadingPane) oVisible = oPreview.append_child("visible");
                  if (!oVisible) return false;
                  if (bReadingPane) {
                    // A visible just appended has no text and so passes this test, as does one
                    // holding "0"; both are set to "1" and reported as a change.
                    if (std::string_view(oVisible.text().get()) == "1") return false;
                    oVisible.text().set("1");
                  } else {
                    // The element is removed whatever its value, while previewpane and its other
                    // children stay. A second call with False then finds no visible and returns
                    // False.
                    oPreview.remove_child(oVisible);
                  }
                  sViewXML = ViewXMLText(oView);
                  return true;
                });
}

}  // namespace qy::mLayouts
