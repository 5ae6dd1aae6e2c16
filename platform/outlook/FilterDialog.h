// Outlook's Filter dialog (the built-in control 1752 "&Filter..." executed on
// a main window's command bar): the filter of the window's current view as a
// DASL text on its SQL page. OK writes the text into the view's filter and
// saves the view (an empty text removes the filter); Cancel changes nothing.
#pragma once
#include "platform/outlook/OutlookTypes.h"

namespace qy::platform {
class Machine;
}

namespace qy::outlook {

inline constexpr int kFilterControlId = 1752;
// The SQL page's edit box; the Clear All button.
inline constexpr int kFilterSqlEditId = 0x1190;
inline constexpr int kFilterClearAllId = 0x1191;

// Shows the dialog for the main window; returns when it has closed.
void RunFilterDialog(platform::Machine& machine, const ExplorerPtr& explorer);

}  // namespace qy::outlook
