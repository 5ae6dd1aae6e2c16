// The toolbar's combo boxes as the action dispatchers remove them (Outlook
// 2003 and 2007): a combo box of the main window's toolbar carries its
// ComboType (0 categories, 1 filters, 2 searches) in HelpContextId.
#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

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

// A pick of the menu entry oElement in the toolbar's menu sAction
// ("Derazozade", "Filter" or "Search"; the tag's prefix) of a main window:
// an entry with blank criteria and no children only shows "Blank Menu Item
// Criteria". Otherwise, after the view check of the Derazozade and Filter
// menus, the hidden boxes are cleaned away and the entry and every entry
// above it with criteria of its own become boxes of the menu's kind, nearest
// first (a generated group entry stands for its group, a built-in criterion
// or date passes over the popups of its alternatives, an e-mail address
// stands as its "Any " entry; a kind the menu does not take adds nothing).
// Then the category boxes are stored, the filter applied (and the search run
// again) or the search applied, and with AutoExpandMenu the menu opens
// again. Failures are passed on; boxes added before one stay.
void AddPathToComboBar(pugi::xml_node oElement, const office::CommandBarPtr& olComboBar,
                       const outlook::ExplorerPtr& olExplorer, const std::string& sAction);

// The same pick in an item window's or Word's e-mail editor toolbar
// (sAction "Derazozade"): every category entry on the path, and for a group
// entry every category entry of its group, adds the item window's category
// boxes; an entry of another kind fails. The dispatcher writes the boxes to
// the item. Failures are passed on; boxes added before one stay.
void AddPathToComboBar(pugi::xml_node oElement, const office::CommandBarPtr& olComboBar,
                       const outlook::InspectorPtr& olInspector, const std::string& sAction);

// The Tag of the Remove button of a ComboType ("" for another number).
const char* RemoveButtonTag(std::int32_t ComboType);

}  // namespace qy::mActions
