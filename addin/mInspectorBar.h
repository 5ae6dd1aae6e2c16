// mInspectorBar: the item-window toolbar's code (Outlook 2003 item windows,
// note windows later, and Word as the e-mail editor of Outlook 2003).
//
// Built so far: the dispatcher's entry, which every click of the item-window
// and Word toolbars reaches, and its Copy row (the open item's categories
// into the copy buffer). The other rows of its action table (categorizing
// the open item, Paste among them, the Menu Builder and the dialogs) are not
// built yet: such an action fails with ERR_SAVE_ONLY and a text
// saying so, which the click's handler records in the error log; any other
// action does nothing.
#pragma once
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mInspectorBar {

// Runs the action named by the clicked control's DescriptionText for the
// item window olInspector and its toolbar olComboBar. Failures are passed on.
void InspectorControlReturn(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                            const office::CommandBarButtonPtr& Ctrl);

}  // namespace qy::mInspectorBar
