// mDockData: what the add-in reads of the Category Editor's stored docking
// layouts (Outlook 2003 and 2007): each dock position's layout is a "Dock"
// element (Position "0", "1", "2") below the "Docks" element of the window's
// layout scope in the layouts document. Its numbered elements "Pane-N" are
// panes (Type "0", Title, DockingHolder, LastHolder), tabbed containers
// (Type "1", Panes) and holders of hidden panes (Type "5", Panes); a
// reference names the number N.
//
// Built so far: the questions the main window asks before it loads its
// editor. Saving, editing and docking layouts are not built yet.
#pragma once
#include <cstdint>
#include <pugixml.hpp>

#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::mDockData {

// True while the editor waits to dock beside a To-Do Bar that has no size
// yet: never on Outlook 2003; False when the To-Do Bar's container (dialog
// item 104 of the main window) has a size; else True exactly when the stored
// layouts show the editor closed beside the navigation pane and the item
// list but not beside the To-Do Bar.
bool PendingToDoBar(platform::HWND hWndExplorer, const outlook::ExplorerPtr& olExplorer);
// True when the stored layout of the position shows the pane "Categories"
// closed (a position without a layout counts as closed). bForceClose marks
// its last holder empty first; bHidden comes back True when the pane is only
// hidden.
bool CEClosed(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition, bool bForceClose, bool& bHidden);
// True when the pane "Categories" and the client pane of the position
// ("Navigator" at 0, "To-Do Bar" at 2) share their tabbed container in the
// stored Dock element (never at position 1).
bool SingleDockingHolder(const pugi::xml_node& oDockElement, std::int32_t DockPosition);

}  // namespace qy::mDockData
