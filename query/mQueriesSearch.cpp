// The Instant Search part of mQueries: running a search in a main window and
// reading its view's filter.
#include <pugixml.hpp>
#include <string>

#include "addin/ExplWrap.h"
#include "addin/mQueries.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "platform/outlook/Explorer.h"

namespace qy::mQueries {

namespace {

std::string ExplorerValue(const outlook::ExplorerPtr& olExplorer) {
  return olExplorer ? "Explorer" : "Nothing";
}

}  // namespace

std::string CurrentFilterString(const outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mQueries.CurrentFilterString(olExplorer)", [&] { return Values{ExplorerValue(olExplorer)}; }},
                [&]() -> std::string {
                  pugi::xml_document oDoc;
                  oDoc.load_string(mSinkExpl::ExplViewXML(olExplorer).c_str());
                  const pugi::xml_node oFilter = oDoc.select_node("view/filter").node();
                  if (!oFilter) return {};
                  const std::string sFilter = oFilter.text().get();
                  if (sFilter == kMatchAllFilter) return {};
                  return sFilter;
                });
}

void ApplySearch(const outlook::ExplorerPtr& olExplorer, const std::string& sSearchString) {
  Globals& g = G();
  Handled({"mQueries.ApplySearch(olExplorer,sSearchString)",
           [&] {
             return Values{ExplorerValue(olExplorer), sSearchString};
           }},
          [&] {
            HuntERR31::Trace("mQueries.ApplySearch String:" + sSearchString);
            if (!g.gbApplyInstantSearch) {
              g.gsInstantSearchString = sSearchString;
              return;
            }
            if (!olExplorer) HuntERR31::RaiseObjectNotSet();
            if (g.glOutlookVersion < 14) olExplorer->Search(sSearchString, outlook::olSearchScopeCurrentFolder);
            outlook::ExplorerPtr olWindow = olExplorer;
            mSinkExpl::SetCurrentSearchString(olWindow, sSearchString);
          },
          {.cleanUp =
               [&](Failure& failure) {
                 if (sSearchString.empty()) {
                   failure.error.number = ERR_CANCEL;
                   return;
                 }
                 platform::HWND hWndBox = 0;
                 IgnoreErrors([&] {
                   outlook::ExplorerPtr olWindow = olExplorer;
                   office::CommandBarPtr olNoComboBar;
                   std::string sNoKey;
                   hWndBox = mSinkExpl::GetExplWrap(olWindow, olNoComboBar, sNoKey, false)->hWndInstantSearch();
                 });
                 if (hWndBox != 0) {
                   failure.error.number = ERR_MESSAGE_EMAIL;
                   failure.error.helpFile =
                       std::string("Outlook Instant Search failed to apply the search criteria.  Please verify that") +
                       std::string(text::kCrLf) +
                       "the current view has an Instant Search input box.  Also, if you are using" +
                       std::string(text::kCrLf) +
                       "MS Business Contact Manager, then try not including the Business Contact Manager" +
                       std::string(text::kCrLf) +
                       "database in the search.  Otherwise, restart Outlook to see if the problem repeats.";
                 } else {
                   failure.error.number = ERR_APP_MESSAGE;
                   failure.error.description =
                       std::string("The Outlook Instant Search text input box is currently not visible. ") +
                       std::string(text::kCrLf) +
                       "Please switch to a view where the input box is visible and try again.";
                 }
               },
           .flags = EA_DEFAULT});
}

}  // namespace qy::mQueries
