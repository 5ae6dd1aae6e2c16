// mExplorerBar: the main-window toolbar's code (Outlook 2003 and 2007).
//
// Built so far: the dispatcher's entry, which every click of the toolbar's
// buttons and menu entries reaches, and its Copy and Paste rows (the copy
// buffer). The other rows of its action table (the categorize engine's
// menus, combo-box sets, queries and windows the actions call) are not
// built yet: such an action fails with ERR_SAVE_ONLY and a
// text saying so, which the click's handler records in the error log; any
// other action does nothing.
#pragma once
#include <cstdint>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mExplorerBar {

// Runs the action named by the clicked control's DescriptionText for the
// main window olExplorer and its toolbar olComboBar. Failures are passed on.
void ExplorerControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                           const office::CommandBarButtonPtr& Ctrl);

// provisional: built by the events work
void SaveExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t SaveComboType);
// provisional: built by the events work
void ApplyExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t ApplyComboType);

}  // namespace qy::mExplorerBar
