// mQueries: the category-string functions (normal form, subtraction,
// comparison of category strings and criteria lists) and the re-run of a main
// window's search.
//
// Category string: category names separated by commas (a name never holds
// one; blanks inside a name belong to it). Its normal form, as RemoveRepeats
// gives it: names joined by ", ", none empty, each once without regard to
// case. These functions touch neither Outlook nor a file and keep no state.
// The query and search builder joins this unit with its subsystem.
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
// joined by ",". An empty remove list gives sCategories as it is.
std::string RemoveCategories(const std::string& sCategories, const std::string& sRemoveCategories);
// Whether two category strings name the same categories, without regard to
// case, order and blanks next to commas (for lists without repeats inside
// either list).
bool IdenticalMultiCriterias(const std::string& sCriterias1, const std::string& sCriterias2);
// Whether the criteria list sCriteria (entries separated by ";", each one
// name or a category string) holds an entry equal to sCriteriaMatchString: a
// category string as IdenticalMultiCriterias compares, a single name
// exactly, letter case included.
bool CriteriaMatch(const std::string& sCriteria, const std::string& sCriteriaMatchString);
// The filter that every item passes (message size at least 0): it stands
// for no filter and reads back as none.
inline constexpr const char* kMatchAllFilter = "\"http://schemas.microsoft.com/mapi/proptag/0x0e080003\" >= 0";
// The filter of the main window's current view; "" for none or the
// match-all filter. Failures are passed on.
std::string CurrentFilterString(const outlook::ExplorerPtr& olExplorer);
// Runs a search in the main window's Instant Search: on Outlook 2007 by
// Explorer.Search over the current folder, then (every version) by writing
// the text into the window's search box. While gbApplyInstantSearch is off it
// only keeps the text in gsInstantSearchString. Failures are passed on:
// ERR_CANCEL for an empty text, else a message for the user.
void ApplySearch(const outlook::ExplorerPtr& olExplorer, const std::string& sSearchString);
// Outlook 2007 with Instant Search: runs the main window's current search
// again. Records that the search re-run is not there yet and does nothing.
void ReApplySearch(const outlook::ExplorerPtr& olExplorer);

}  // namespace qy::mQueries
