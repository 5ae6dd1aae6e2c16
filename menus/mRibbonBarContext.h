// The dispatcher of the add-in's popup in the item context menu of Outlook
// 2007 (a member of the ribbon unit mRibbonBar).
//
// A category entry, a recent categorization, Clear All Categories and Paste
// categorize the selection of the main window (Ctrl removes, Shift replaces
// or appends by the option ShiftReplace); Copy fills the copy buffer; Help
// opens the help file; About shows the about box; Edit Menu opens the Menu
// Builder on the entry the popup was built from; any other action does
// nothing.
#pragma once
#include <cstdint>
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mRibbonBar {

// Runs the context menu's row of the command table (menus/Commands.h) named
// by the clicked control's DescriptionText on the selection of olExplorer. Failures are passed on.
void ContextControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarButtonPtr& Ctrl);

// The categories of the recent categorization a recent-menu control stands
// for: a tag beginning "Recent." takes the global list (with a main window,
// whose recent popup holds the scope popup first, lIndex counts from 2), any
// other tag the list of the window's current scope; lIndex 1 is the newest.
// The entry becomes the newest again. No such entry: ERR_CANCEL.
std::string ContextRecentCategories(const std::string& sTag, std::int32_t lIndex,
                                    const outlook::ExplorerPtr& olExplorer);

}  // namespace qy::mRibbonBar
