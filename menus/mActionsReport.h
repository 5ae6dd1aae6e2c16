// mActions: opening the Menu Builder from a menu entry, and re-opening the
// toolbar menu down to the entry the Menu Builder was asked to jump to.
#pragma once
#include "core/mSharedWindows.h"

namespace qy::mActions {

// Shows the Menu Builder window modeless, without an owner; it opens at the
// entry gsActionNode names. Where a modal window refuses the modeless show:
// a Menu Builder already displayed gets the "Menu Builder Load Error"
// warning (owned by objWindow), otherwise the window is shown modal and the
// call returns once it has closed. Other failures are recorded and passed
// on with the source "mActions.ShowReport".
void ShowReport(const mShared::WindowObject& objWindow);

// Activates the window that owns the toolbar of the menu the Menu Builder
// was opened from (goEditMenuRootPopup), shows that toolbar, then opens the
// root popup and the popups down to the entry named by
// gsExpandedNodeName (its parent popup for a button entry). Never fails.
void ActivateMenuNode();

}  // namespace qy::mActions
