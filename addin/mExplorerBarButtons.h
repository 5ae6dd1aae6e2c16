// The fixed controls of the main-window toolbar (Outlook 2003 and 2007).
//
// Least form: the buttons, root popups, Remove buttons and the Tools popup
// with its entries are found by type and tag or created with their tags,
// tooltips, actions, built-in faces, states and visibility, every button is
// registered for its clicks, and the saved captions and styles are applied.
// The bitmap faces of the Copy, Paste, Category Editor, Remove and Tools
// buttons and the final ordering and separators come with the toolbar
// subsystem.
#pragma once
#include "platform/office/CommandBars.h"

namespace qy::mExplorerBar {

// Makes sure the toolbar holds its fixed controls; a root popup created now
// is enabled as bEnableDropDowns says. Failures are passed on.
void AddExplorerBarButtons(const office::CommandBarPtr& olComboBar, bool bEnableDropDowns);

}  // namespace qy::mExplorerBar
