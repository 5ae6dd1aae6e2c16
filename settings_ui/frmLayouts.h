// frmLayouts: the Category Editor layout dialog ("Category Editor Layout").
//
// The requester sets the main window and asks for the dialog; showing it
// writes a trace line naming the request and opens no window.
#pragma once
#include "platform/outlook/OutlookTypes.h"

namespace qy::frmLayouts {

// The main window whose layout the dialog edits (set before Show).
void Explorer(const outlook::ExplorerPtr& olExplorer);
outlook::ExplorerPtr Explorer();
// Shows the dialog modally without owner.
void Show();

}  // namespace qy::frmLayouts
