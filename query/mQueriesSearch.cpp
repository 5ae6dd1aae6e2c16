// The Instant Search part of mQueries: running a search in a main window and
// reading its view's filter.
#include <algorithm>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/win/Windows.h"
#include "query/mQueries.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mLayoutsViewXML.h"

namespace qy::mQueries {

namespace {

std::string ExplorerValue(const outlook::ExplorerPtr& olExplorer) {
  return olExplorer ? "Explorer" : "Nothing";
}

// mSinkExpl.SetCurrentSearchString: writes the text into the window's
// Instant Search box through its wrapper; a failure is logged
// (ERR_SAVE_ONLY) and gives false.
bool SetCurrentSearchString(outlook::ExplorerPtr& olExplorer, const std::string& sSearchString) {
  return TopLevel(
      {"mSinkExpl.SetCurrentSearchString(olExplorer,sSearchString)",
       [&] {
         return Values{Variant::Object("Explorer", olExplorer != nullptr), sSearchString};
       },
       {},
       {},
       ERR_SAVE_ONLY},
      [&] {
        office::CommandBarPtr olNoComboBar;
        std::string sNoKey;
        hooks::AddIn().GetExplWrap(olExplorer, olNoComboBar, sNoKey, false)->CurrentSearchString(0, sSearchString);
        return true;
      },
      false);
}

// The window shows one of Outlook's "All ..." search folders.
bool InAllItemsSearchFolder(const outlook::ExplorerPtr& olExplorer) {
  return IsAllItemsSearchFolder(mainwin::ExplFolderPath(olExplorer));
}

// A filter text without its leading operator: "AND" within the first five
// characters, else "OR" within the first four (both case-sensitive).
std::string WithoutLeadingOperator(const std::string& sFilterString) {
  std::string sFilter = sFilterString;
  const std::size_t lAnd = sFilter.find("AND");
  if (lAnd != std::string::npos && lAnd < 5) {
    sFilter.erase(lAnd, 3);
    return text::Trim(sFilter);
  }
  const std::size_t lOr = sFilter.find("OR");
  if (lOr != std::string::npos && lOr < 4) {
    sFilter.erase(lOr, 2);
    return text::Trim(sFilter);
  }
  return sFilter;
}

// The main windows whose view the add-in is applying itself (a filter
// written on Outlook 2003), innermost last.
struct OwnViewApplyState {
  std::vector<const outlook::Explorer*> explorers;
};

// Marks the window for as long as the view is being applied.
class OwnViewApply {
public:
  explicit OwnViewApply(const outlook::ExplorerPtr& olExplorer) : explorer_(olExplorer.get()) {
    P().State<OwnViewApplyState>().explorers.push_back(explorer_);
  }
  ~OwnViewApply() {
    std::vector<const outlook::Explorer*>& explorers = P().State<OwnViewApplyState>().explorers;
    const auto it = std::find(explorers.rbegin(), explorers.rend(), explorer_);
    if (it != explorers.rend()) explorers.erase(std::next(it).base());
  }
  OwnViewApply(const OwnViewApply&) = delete;
  OwnViewApply& operator=(const OwnViewApply&) = delete;

private:
  const outlook::Explorer* explorer_;
};

}  // namespace

bool ApplyingOwnView(const outlook::ExplorerPtr& olExplorer) {
  if (!olExplorer) return false;
  const std::vector<const outlook::Explorer*>& explorers = P().State<OwnViewApplyState>().explorers;
  return std::find(explorers.begin(), explorers.end(), olExplorer.get()) != explorers.end();
}

void AddFilterString(const outlook::ExplorerPtr& olExplorer, const std::string& sFilterString) {
  const Globals& g = G();
  Handled(
      {"mQueries.AddFilterString(olExplorer,sFilterString)",
       [&] {
         return Values{ExplorerValue(olExplorer), sFilterString};
       }},
      [&] {
        bool bRemove = false;
        std::string sFilter;
        if (text::Trim(sFilterString).empty()) {
          if (g.glOutlookVersion <= 11) {
            sFilter = kMatchAllFilter;
          } else {
            bRemove = true;
          }
        } else {
          sFilter = WithoutLeadingOperator(sFilterString);
        }

        outlook::ViewPtr olView;
        IgnoreErrors([&] { olView = olExplorer->CurrentView(); });
        if (!olView) {
          Raise(ERR_CANCEL, "The explorer object does not have a current view", "mQueries.AddFilterString");
        }

        pugi::xml_document oDoc;
        if (!oDoc.load_string(olView->XML().c_str())) {
          Raise(ERR_MESSAGE, "The current view's definition could not be read.");
        }
        pugi::xml_node oFilter = oDoc.select_node("view/filter").node();
        if (!oFilter && !bRemove) {
          pugi::xml_node oRoot = oDoc.document_element();
          if (!oRoot) Raise(ERR_MESSAGE, "The current view's definition has no root element.");
          oFilter = oRoot.append_child("filter");
        }
        if (oFilter && bRemove) {
          oFilter.parent().remove_child(oFilter);
        } else if (!bRemove) {
          oFilter.text().set(sFilter.c_str());
        }

        std::string sViewXML = mLayouts::ViewXMLText(oDoc);
        mLayouts::SetReadingPane(sViewXML, olExplorer->IsPaneVisible(outlook::olPreview));

        // A view that refuses the filter leaves the filter unapplied, and the
        // user is told so below: a refused filter is never reported as set.
        olView->XML(sViewXML);
        olView->Save();
        if (g.glOutlookVersion < 12) {
          // Applying raises the window's view switch: that one is ours, and
          // the window's boxes, which made this filter, stay as they are.
          const OwnViewApply oApplying(olExplorer);
          olView->Apply();
        }

        if (g.gSearchEngineType == 4 && InAllItemsSearchFolder(olExplorer) && (bRemove || sFilter == kMatchAllFilter)) {
          outlook::ExplorerPtr olWindow = olExplorer;
          if (mainwin::GetCurrentSearchString(olWindow).empty()) {
            olExplorer->ClearSearch();
            Win().DoEvents();
          }
        }
      },
      {.cleanUp =
           [&](Failure& failure) {
             if (failure.error.number == ERR_CANCEL) return;
             failure.error.number = ERR_MESSAGE;
             failure.error.helpFile =
                 std::string("Unable to apply the filter string.  Please inspect the string for possible errors.") +
                 std::string(text::kCrLf) + std::string(text::kCrLf) + "Filter String:  " + sFilterString;
           },
       .flags = EA_DEFAULT});
}

std::string CurrentFilterString(const outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mQueries.CurrentFilterString(olExplorer)", [&] { return Values{ExplorerValue(olExplorer)}; }},
                [&]() -> std::string {
                  pugi::xml_document oDoc;
                  oDoc.load_string(mainwin::ExplViewXML(olExplorer).c_str());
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
            SetCurrentSearchString(olWindow, sSearchString);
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
                   hWndBox = hooks::AddIn().GetExplWrap(olWindow, olNoComboBar, sNoKey, false)->hWndInstantSearch();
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

void ReApplySearch(const outlook::ExplorerPtr& olExplorer) {
  const Globals& g = G();
  PassOn({"mQueries.ReApplySearch(olExplorer)", [&] { return Values{ExplorerValue(olExplorer)}; }}, [&] {
    HuntERR31::Trace("mQueries.ReApplySearch");
    if (g.glOutlookVersion > 12 || g.gSearchEngineType != 4) return;
    outlook::ExplorerPtr olWindow = olExplorer;
    const std::string sSearch = mainwin::GetCurrentSearchString(olWindow);
    if (!sSearch.empty()) {
      ApplySearch(olExplorer, "");
      ApplySearch(olExplorer, sSearch);
    } else if (InAllItemsSearchFolder(olExplorer) && !CurrentFilterString(olExplorer).empty()) {
      ApplySearch(olExplorer, kMatchAllSearch);
    }
  });
}

}  // namespace qy::mQueries
