// mQueries: the category-string functions (normal form, subtraction,
// comparison of category strings and criteria lists) and the re-run of a main
// window's search.
//
// Category string: category names separated by commas (a name never holds
// one; blanks inside a name belong to it). Its normal form, as RemoveRepeats
// gives it: names joined by ", ", none empty, each once without regard to
// case. These functions touch neither Outlook nor a file and keep no state.
#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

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
// --- Query terms ------------------------------------------------------------------
// A term is an operator chosen by the list index (1 AND, 2 AND NOT, 3 OR,
// 4 OR NOT; any other index gives no term) followed by one expression. A
// criterion the builders have no expression for gives no term either, so
// joined terms never leave an operator dangling. Texts placed inside quotes
// are escaped for the syntax: DASL doubles the single quote, Instant Search
// the double quote, Lookeen puts a backslash before it.

// The term of one criterion for a view filter (ComboType 1) or for the
// search engine in use (ComboType 2); e-mail criteria carry their kind in
// the keyword ("MenuType.From Email Address.john").
std::string BuildQueryString(std::string Keyword, std::string sMenuType, std::int32_t ComboType,
                             std::int32_t lListIndex);
// The view filter's (DASL) term.
std::string BuildFilterString(const std::string& Keyword, const std::string& sMenuType, std::int32_t lListIndex);
// The Instant Search (and Taglocity) term, in the search language's words.
std::string BuildInstantSearchString(const std::string& Keyword, const std::string& sMenuType, std::int32_t lListIndex);
// The Lookeen term.
std::string BuildLookeenSearchString(const std::string& Keyword, const std::string& sMenuType, std::int32_t lListIndex);
// Every word of an address text behind the field prefix, joined with AND (in
// parentheses when there are several); mode 1 closes each word with "%'".
// Keyword is consumed: it holds the last word afterwards.
std::string BuildContactString(const std::string& sContactFilterString, std::string& Keyword, std::int32_t lMode);

// --- Lists and groups of criteria ---------------------------------------------------
// One term for a comma list of criteria (led by "MenuType.<kind>." for
// addresses): the items' terms joined (a term already contained in the text
// is dropped), wrapped by the list index: " AND (...)", " AND Not (...)"
// (" AND -(...)" for Lookeen), " OR (...)", " OR Not (...)"; any other index
// gives the empty text.
std::string BuildMultiString(std::string sCriterias, const std::string& sMenuType, std::int32_t ComboType,
                             std::int32_t lListIndex);
// A group's joined terms as one term that is always joined with AND; the
// empty text for none.
std::string GroupQueryString(std::int32_t ComboType, std::string sQueryString);
// Copies the entries of a menu group under oComboElement for a walk: each
// entry with a criterion (not the generated All or Any entry) as an element
// of its name with its Criteria and MenuType; sub-groups and address entries
// with their own entries beneath.
void AttachGroupChildElements(const pugi::xml_node& oMenuElement, pugi::xml_node oComboElement);
// Copies the From, To, CC and BCC entries of an address entry (its second to
// fifth children).
void AttachContactChildElements(const pugi::xml_node& oMenuElement, pugi::xml_node oComboElement);

// The walk of BuildGroupString (query/mQueries.h) over the children of oElement (also used
// without a bar by the ribbon); appends to the two texts.
void BuildChildGroupString(const std::string& sMenuType, std::int32_t ComboType, std::int32_t lListIndex,
                           const pugi::xml_node& oElement, std::string& sBuildGroupString,
                           const office::CommandBarPtr& olComboBar, std::string& sCriteriaMatchingString);
// Whether a visible combo box of the bar holds this criteria (a comma list
// matches the same categories in any order); False without a bar.
bool ComboBarMatch(const office::CommandBarPtr& olComboBar, const std::string& sCriteria);
// Whether a visible group box of the bar belongs to the sub-group sNodeName.
bool ChildMatch(const office::CommandBarPtr& olComboBar, const std::string& sNodeName);

// --- Filters and searches of a main window ---------------------------------------
// The filter that every item passes (message size at least 0): it stands
// for no filter and reads back as none.
inline constexpr const char* kMatchAllFilter = "\"http://schemas.microsoft.com/mapi/proptag/0x0e080003\" >= 0";
// Whether a folder path is one of Outlook's "All ..." search folders (the
// test is case-sensitive, as Outlook writes the path).
inline bool IsAllItemsSearchFolder(std::string_view sFolderPath) {
  return sFolderPath.find("\\search folders\\All ") != std::string_view::npos;
}
// The search text that every item matches; the search box reads as empty
// while it holds it.
inline constexpr const char* kMatchAllSearch = "size:>=0";
// Writes the DASL filter into the main window's current view and saves the
// view ("" removes the filter; on Outlook 2003 it stores the match-all
// filter). A leading AND/OR is dropped. No current view: ERR_CANCEL; any
// other failure, a refused filter included: a message for the user.
void AddFilterString(const outlook::ExplorerPtr& olExplorer, const std::string& sFilterString);
// Whether AddFilterString is applying the main window's view right now
// (Outlook 2003): the view switch that Outlook raises meanwhile is the
// add-in's own, and the window's boxes, which made the filter, need no
// restoring.
bool ApplyingOwnView(const outlook::ExplorerPtr& olExplorer);
// The filter of the main window's current view; "" for none or the
// match-all filter. Failures are passed on.
std::string CurrentFilterString(const outlook::ExplorerPtr& olExplorer);
// Runs a search in the main window's Instant Search: on Outlook 2007 by
// Explorer.Search over the current folder, then (every version) by writing
// the text into the window's search box. While gbApplyInstantSearch is off it
// only keeps the text in gsInstantSearchString. Failures are passed on:
// ERR_CANCEL for an empty text, else a message for the user.
void ApplySearch(const outlook::ExplorerPtr& olExplorer, const std::string& sSearchString);

// --- Outlook's own dialog boxes ------------------------------------------------------
// Opens Outlook's Filter dialog (captioned "Custom Filter") on the active
// main window with sCriteria and answers the DASL filter the user left in
// it, or sCriteria when the user cancelled. hWndOwner: the window the
// dialog is opened for (0 for none). Failures go to the caller as
// ERR_MESSAGE with a message for the user.
std::string CustomFilter(const std::string& sCriteria, platform::HWND hWndOwner);

// Creates a filtered search folder for the active main window through
// Outlook's New Search Folder dialog and the add-in's "Filtered Search
// Folder" form, then puts the custom filter chosen there on the toolbar and
// applies the toolbar's boxes to the new folder. Cancelled: nothing changes.
// Failures go to the caller as ERR_MESSAGE with a message for the user.
void CustomSearch();

// --- Boxes from the selection's categories --------------------------------------------
// Each Item: one box ("Item Categories") per selected item with categories,
// holding its whole category list; the first an AND term, the others OR
// terms; a list the bar already holds is skipped. lComboType 1 adds and
// applies filter boxes (and runs the search again), 2 search boxes. No box
// added: an information box says so. Failures are passed on.
void EachItem(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar, std::int32_t lComboType);
// Each Category: one box per category name of the selection, each an AND
// term (the adding routine drops repeats unless duplicates are allowed).
// Otherwise as EachItem.
void EachItemCategory(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t lComboType);

}  // namespace qy::mQueries
