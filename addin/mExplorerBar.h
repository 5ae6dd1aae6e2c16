// mExplorerBar: the main-window toolbar's code (Outlook 2003 and 2007).
//
// Built so far: the dispatcher's entry, which every click of the toolbar's
// buttons and menu entries reaches, and its Copy and Paste rows (the copy
// buffer). The other rows of its action table (the categorize engine's
// menus, combo-box sets, queries and windows the actions call) are not
// built yet: such an action fails with ERR_SAVE_ONLY and a
// text saying so, which the click's handler records in the error log; any
// other action does nothing.
//
// The saved combo sets per scope (ComboBar.xml, sections "Tags", "Filters",
// "Searches"): a scope element holds its set as one "ComboBar" element (ID,
// one "ComboBox" child per box in toolbar order) and its "Recent" list of
// such sets, at most 60, oldest first; the section's own "Recent" is the
// global list. The boxes' wrappers, the rebuilding of boxes from a stored
// set and the queries the boxes stand for are not built yet: a stored box is
// described by its control (Caption, Parameter as its criteria, TooltipText
// as its menu type, ListIndex, Text), and a restore or apply that meets
// boxes fails with ERR_SAVE_ONLY saying so.
#pragma once
#include <cstdint>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mExplorerBar {

// Runs the action named by the clicked control's DescriptionText for the
// main window olExplorer and its toolbar olComboBar. Failures are passed on.
void ExplorerControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                           const office::CommandBarButtonPtr& Ctrl);
// Whether the current scope holds a stored set of ComboType (in an All
// search folder: True unless the view is a calendar); with bRemove the set
// found is deleted. Failures are passed on.
bool ComboVisible(const outlook::ExplorerPtr& olExplorer, std::int32_t ComboType, bool bRemove);
// Stores the bar's visible boxes of SaveComboType as the scope's set and as
// the newest entry of the scope's and the global recent list, then rebuilds
// that section's recent popups. Failures are passed on.
void SaveExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t SaveComboType);
// Stores the boxes of ApplyComboType and applies their query (1 the view's
// filter, 2 the search). Records its own failures (a failed search set is
// dropped).
void ApplyExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t ApplyComboType);
// Replaces the bar's boxes of the types 0 up to lMaxComboType by the sets
// stored for the current scope; bSearchCombosAdded tells whether a stored
// search box was met. Failures are passed on.
void GetExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                    std::int32_t lMaxComboType, bool& bSearchCombosAdded);

}  // namespace qy::mExplorerBar
