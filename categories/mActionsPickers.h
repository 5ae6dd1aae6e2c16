// Outlook's pickers as the categorize engine offers them to its dialogs.
#pragma once
#include <string>

#include "core/mSharedWindows.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::forms {
class Form;
}

namespace qy::mActions {

// Outlook's folder picker. oFolder becomes the folder the user picks; it
// stays as it was when the user cancels, and when the folder picked cannot
// be used (its items cannot be counted), after the message "The selected
// folder was invalid." over objWindow. Other failures pass to the caller.
void SelectFolder(outlook::FolderPtr& oFolder, const mShared::WindowObject& objWindow);

// Outlook's categories dialog as a picker: the categories sCategories ticked
// when it opens, the item's categories text after it closed the answer (a
// cancel is not told apart). Without frmOwner a mail item oItem carries the
// dialog and gets its own categories back afterwards; otherwise a temporary
// mail item, discarded unsaved. The owner window (frmOwner's, else
// hWndOwner, else the foreground window; the chosen handle is written back)
// is made topmost and disabled while the dialog is open and enabled, no
// longer topmost and focused afterwards. A failure of the dialog gives
// ERR_APP_WARNING "Unable to open the Category Picker" (the original error
// in the record); other failures pass to the caller as they are.
std::string CategoryPicker(const std::string& sCategories, forms::Form* frmOwner, platform::HWND& hWndOwner,
                           const std::string& sCaption, const outlook::ItemPtr& oItem);

}  // namespace qy::mActions
