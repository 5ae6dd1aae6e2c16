// mLayouts: the layouts document Layouts.xml (goLayoutsDoc) and the element
// that holds the Category Editor state of a main window's layout scope.
//
// The root attribute CategoryEditorSharedPosition chooses the scope: 0 the
// root itself, 1 the ItemType of the window's item type, 2 the View of its
// view name inside that ItemType, 3 the Folder of its folder ids inside it.
// Keys are compared as values, never put into a query.
#pragma once
#include <cstdint>

#include "core/Process.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mLayouts {

// Makes sure goLayoutsDoc is loaded; true only when this call created a new
// document because neither the file nor its backup copy existed.
// provisional: built by the window events work
bool LoadLayoutsDoc();

// The TaskPane element (bTaskPane true) or the Docks element (false) of the
// window's current scope; with bCreate the missing scope elements and the
// element itself are appended, without it the document is never changed.
// bTaskPane comes back false when the window has no readable item type.
// A null node when there is no scope or no element.
pugi::xml_node GetLayoutDocksElement(const outlook::ExplorerPtr& olExplorer, bool bCreate, bool& bTaskPane);

// The Dock element of the current scope's Docks whose Position is
// DockPosition; creates nothing.
pugi::xml_node GetLayoutDockElement(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition);

}  // namespace qy::mLayouts
