// mClipboard: the Menu Builder's Clipboard pane as other modules use it.
// Built so far: emptying cells of a tree of records.
#pragma once
#include <cstdint>

#include "platform/codejock/ReportControl.h"

namespace qy::mClipboard {

// Sets the cells lFirstColumn and, unless lSecondColumn is -1, lSecondColumn
// to the empty text in every record of xRecords and, at any depth, in all
// their child records.
void CleanItems(codejock::ReportRecords& xRecords, std::int32_t lFirstColumn, std::int32_t lSecondColumn);

}  // namespace qy::mClipboard
