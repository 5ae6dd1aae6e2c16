// mLayouts: the layouts document (Layouts.xml, goLayoutsDoc) and the column
// widths of Outlook's table views that the add-in keeps in it.
//
// The document's root "Layouts" (Version "1.0", CategoryEditorSharedPosition
// "0" to "3") holds ItemType elements (Type: the folders' default item type),
// which hold View (Name) and Folder (EntryID, StoreID) elements. A View with
// ColumnWidthsApply "0" carries the column settings of every folder of its
// item type showing a view of its name; "1" leaves them to the window's
// Folder element beside it. The element holding the settings has
// ColumnWidthsSetting ("0" Outlook manages the widths, "1" automatic sizing,
// "2" locked widths) and a Columns element with one column (Width,
// Property) per view column.
//
// The Category Editor's state lives in one scope element chosen by the
// root's CategoryEditorSharedPosition (0 the root, 1 the ItemType, 2 its
// View, 3 its Folder) as a TaskPane element (Outlook 2010 and later) or a
// Docks element with one Dock per dock position.
//
// This unit loads the document, finds the Category Editor's scope elements
// and the governing Columns, and writes the widths (and the reading pane's
// state) back into the view.
#pragma once
#include <pugixml.hpp>
#include <string>

#include "platform/outlook/OutlookTypes.h"
#include "settings_ui/layouts/mLayoutsViewXML.h"

namespace qy::mLayouts {

// Makes sure goLayoutsDoc is loaded. True only when this call loaded it and
// neither the file nor its backup existed (an empty document was made).
bool LoadLayoutsDoc();
// The TaskPane (bTaskPane True) or Docks element of the window's Category
// Editor scope, created with the missing scope elements when bCreate; a
// null node otherwise. bTaskPane comes back False when the window's item
// type cannot be read.
pugi::xml_node GetLayoutDocksElement(const outlook::ExplorerPtr& olExplorer, bool bCreate, bool& bTaskPane);
// The Dock element of the position in the scope's Docks, or a null node;
// creates nothing.
pugi::xml_node GetLayoutDockElement(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition);
// The Columns element that governs the window's current view, or a null
// node; bAutoSize comes back True for automatic sizing, False for locked
// widths, unchanged when no setting applies.
pugi::xml_node GetLayoutColumnsElement(const outlook::ExplorerPtr& olExplorer, bool& bAutoSize);
// Writes the stored widths and the automatic-sizing switch into the window's
// current view and saves the view; nothing without a governing Columns.
void SetViewColumnWidths(const outlook::ExplorerPtr& olExplorer);
// Makes the current view's reading-pane entry follow the window and saves
// the view. Records its own failures (never shown).
void SaveCurrentViewPlusReadingPane(const outlook::ExplorerPtr& olExplorer);
// The View element of the window's view name inside the ItemType of its
// item type, created (with a missing ItemType) when bCreate; a null node
// when either key cannot be read or nothing is there (mLayoutsViews.cpp).
pugi::xml_node GetLayoutViewElement(const outlook::ExplorerPtr& olExplorer, bool bCreate);
// The Folder element of the window's current folder beside oView (in the
// same ItemType), created when bCreate; a null node when the folder's ids
// cannot be read (sEntryID and sStoreID come back with what was read).
pugi::xml_node GetLayoutFolderElement(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oView, bool bCreate,
                                      std::string& sEntryID, std::string& sStoreID);
// Replaces the Columns of oLayoutElement (the View or Folder element that
// holds the window's ColumnWidthsSetting) with the columns of the window's
// current view, in the view's order; an empty Columns when the view's XML
// cannot be read.
void SaveOutlookViewColumns(const outlook::ExplorerPtr& olExplorer, const pugi::xml_node& oLayoutElement);
// Brings the reading-pane entry of a view's XML in line with bReadingPane;
// sViewXML is replaced only when the answer is True (a change was made). A
// text that does not parse fails with ERR_GENERAL. Failures are passed on
// (mLayoutsViews.cpp). ViewXMLText is declared in mLayoutsViewXML.h, which
// the query builders share.
bool SetReadingPane(std::string& sViewXML, bool bReadingPane);

}  // namespace qy::mLayouts
