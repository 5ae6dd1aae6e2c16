// Filter and search by the Category Editor's rows (module mCategories): the
// eight commands that narrow the editor's main window by the categories of
// its highlighted or checked rows.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/codejock/ReportControl.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mCategories {

// The commands 2027/2035 (filter), 2029/2037 (search) take the highlighted
// rows (none highlighted: the focused row, else the first shown row, is
// highlighted and taken; no row shown: nothing happens); 2028/2036 and
// 2030/2038 take the shown rows whose check value is not 10. 2027 to 2030
// join with And, 2035 to 2038 with Or. A row gives the names of its
// category text split at "," and ";", trimmed; empty names are left out.
// Refusals are ERR_APP_MESSAGE (an empty grid for a highlighted command, no
// checked shown row for a checked one); every failure is passed on.

// Outlook 2003 and 2007: each name becomes a combo box of the command's kind
// on the window's toolbar (a box already there is kept), and all visible
// boxes of that kind are applied: a filter as the view's filter (and a
// running Instant Search again), a search by the chosen engine. A filter
// first needs a readable selection of the window. A window without the
// add-in's toolbar: nothing happens.
void AddCECategoriesToComboBar(codejock::ReportControl& xReport, const outlook::ExplorerPtr& olExplorer,
                               std::int32_t lControlID);
// Outlook 2010 and later, the four search commands: the names' search terms
// for the chosen engine, each escaped by the query builders, joined into one
// text that is sent to the engine's box (Instant Search, Lookeen, Taglocity;
// without an engine nothing is sent).
void AddCECategoriesToRibbonSearch(codejock::ReportControl& xReport, const outlook::ExplorerPtr& olExplorer,
                                   std::int32_t lControlID);
// Whether any of the rows has a check value other than 10 (unchecked).
bool VerifyCheckedRows(const std::vector<codejock::ReportRowPtr>& xRows);

}  // namespace qy::mCategories
