// The toolbar's combo boxes as the action dispatchers remove them (Outlook
// 2003 and 2007): a combo box of the main window's toolbar carries its
// ComboType (0 categories, 1 filters, 2 searches) in HelpContextId.
#pragma once
#include <cstdint>

#include "platform/office/CommandBars.h"

namespace qy::mActions {

// Deletes every combo box of the bar whose HelpContextId is RemoveComboType
// and hides that type's Remove button ("RemoveExplorerTags",
// "RemoveFilters", "RemoveSearches"). A null bar does nothing; failures are
// passed on.
void RemoveExplorerComboBoxes(const office::CommandBarPtr& olComboBar, std::int32_t RemoveComboType);

// The Tag of the Remove button of a ComboType ("" for another number).
const char* RemoveButtonTag(std::int32_t ComboType);

}  // namespace qy::mActions
