// frmLayouts: the Category Editor layout dialog ("Category Editor Layout").
//
// Least form: the requester sets the main window and asks for the dialog;
// the dialog itself comes with the layouts subsystem. Until then showing it
// writes a trace line and shows nothing.
#pragma once
#include "platform/outlook/OutlookTypes.h"

namespace qy::frmLayouts {

// The main window whose layout the dialog edits (set before Show).
void Explorer(const outlook::ExplorerPtr& olExplorer);
outlook::ExplorerPtr Explorer();
// Shows the dialog modally without owner.
void Show();

}  // namespace qy::frmLayouts
