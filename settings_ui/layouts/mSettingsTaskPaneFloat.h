// The floating Category Editor task pane's screen position (Outlook 2010 and
// later), one position for all main windows, kept in the settings section
// "Category Editor" under "Left" and "Top".
#pragma once
#include "platform/office/AddIn.h"

namespace qy::mSettings {

// Writes the left and top edge of the top-level window that holds the task
// pane's content control. A failure is logged (ERR_SAVE_ONLY) and not passed
// on.
void SaveTaskPaneFloatPosition(const office::TaskPaneContentPtr& qyTaskPane);

}  // namespace qy::mSettings
