// Outlook's pickers as the categorize engine offers them to its dialogs.
#pragma once
#include "core/mSharedWindows.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mActions {

// Outlook's folder picker. oFolder becomes the folder the user picks; it
// stays as it was when the user cancels, and when the folder picked cannot
// be used (its items cannot be counted), after the message "The selected
// folder was invalid." over objWindow. Other failures pass to the caller.
void SelectFolder(outlook::FolderPtr& oFolder, const mShared::WindowObject& objWindow);

}  // namespace qy::mActions
