// The dispatcher of the add-in's popup in the item context menu of Outlook
// 2007 (a member of the ribbon unit mRibbonBar).
//
// Built so far: its entry with its trace line and the Copy and Paste rows
// (the copy buffer). The other rows of its action table (categorizing the
// selection from the menu, the recent categorizations, the Menu Builder, help
// and the about box) are not built yet: such an action fails with ERR_SAVE_ONLY and a text saying so, which the click's
// handler records in the error log; any other action does nothing.
#pragma once
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mRibbonBar {

// Runs the action named by the clicked control's DescriptionText on the
// selection of olExplorer. Failures are passed on.
void ContextControlReturn(const outlook::ExplorerPtr& olExplorer, const office::CommandBarButtonPtr& Ctrl);

}  // namespace qy::mRibbonBar
