// The toolbar's combo boxes as the action dispatchers remove them (Outlook
// 2003 and 2007): a combo box of the main window's toolbar carries its
// ComboType (0 categories, 1 filters, 2 searches) in HelpContextId.
#pragma once
#include <cstdint>

#include "platform/office/CommandBars.h"

namespace qy::mActions {

// Deletes every combo box of the bar whose HelpContextId is RemoveComboType
// (hidden ones too) after dropping its wrapper, and hides that type's Remove
// button ("RemoveExplorerTags", "RemoveFilters", "RemoveSearches"). A null
// bar does nothing; failures are passed on.
void RemoveExplorerComboBoxes(const office::CommandBarPtr& olComboBar, std::int32_t RemoveComboType);

// Deletes every combo box of an item window's toolbar or of the toolbar in
// Word's e-mail editor and hides its Remove button ("RemoveInspectorTags",
// else "RemoveWordTags"). A null bar does nothing; failures are passed on.
void RemoveInspectorTags(const office::CommandBarPtr& olComboBar);
// Deletes the hidden combo boxes of a toolbar of either kind (those the user
// removed, or hidden as duplicates) with their wrappers; visible boxes and
// the Remove buttons stay. Failures are passed on.
void CleanComboBar(const office::CommandBarPtr& olComboBar);

// The Tag of the Remove button of a ComboType ("" for another number).
const char* RemoveButtonTag(std::int32_t ComboType);

}  // namespace qy::mActions
