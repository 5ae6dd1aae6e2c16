// mQueries: the category-string functions (normal form, subtraction) and the
// re-run of a main window's search.
//
// Only what the event hub and its helpers use is here so far; the query and
// search builder joins this unit with its subsystem.
#pragma once
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::mQueries {

// The text trimmed of blanks, with at most one leading and one trailing comma
// removed, trimmed again.
std::string RemoveComma(const std::string& sString);
// The normal form of a category string: names joined by ", ", each name once
// (without regard to case, the first spelling kept), in order of first
// appearance. With bAllRepeats True (test mode) the flag comes back False as
// soon as a name is found without a partner.
std::string RemoveRepeats(const std::string& sString, bool& bAllRepeats);
// sCategories without the names of sRemoveCategories (exact comparison),
// joined by ",".
std::string RemoveCategories(const std::string& sCategories, const std::string& sRemoveCategories);
// Outlook 2007 with Instant Search: runs the main window's current search
// again. Records that the search re-run is not there yet and does nothing.
void ReApplySearch(const outlook::ExplorerPtr& olExplorer);

}  // namespace qy::mQueries
