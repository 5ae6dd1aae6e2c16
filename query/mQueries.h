// The procedures of mQueries that run over a toolbar's boxes and a main
// window's search (the query builders' part of the module); the category
// string functions below them are in categories/mQueries.h, included here.
#pragma once
#include <string>

#include "categories/mQueries.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mQueries {

// The query of a group box on a toolbar: for filters and searches the joined
// terms of the group's leaves (for category boxes ", " + each leaf's
// criteria), leaving out leaves that a visible box of the bar already holds
// and sub-groups that have a visible box of their own. Only leaves of the
// box's kind of menu type count.
std::string BuildGroupString(const office::CommandBarPtr& olComboBar, const office::CommandBarComboBoxPtr& oComboBox);
// Outlook 2007 with Instant Search: runs the main window's current search
// again over the changed view (clears it, then runs it); with an empty box
// in an "All ..." search folder under a filter it searches kMatchAllSearch.
void ReApplySearch(const outlook::ExplorerPtr& olExplorer);

}  // namespace qy::mQueries
