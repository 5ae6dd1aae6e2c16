// mEditor: the Menu Builder's Editor pane logic. Not built yet.
#pragma once

namespace qy::mEditor {

// Writes the Editor pane's rows back into the selected tree row.
void SyncReportOrder();

}  // namespace qy::mEditor
