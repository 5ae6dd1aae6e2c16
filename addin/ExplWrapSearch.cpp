#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "addin/mSinkExpl.h"
#include "categories/mQueries.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/qyTimer.h"
#include "menus/mExplorerBar.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "query/mExplorerBarSearch.h"

namespace qy {

using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;
using mQueries::kMatchAllSearch;
using platform::HWND;

namespace {

// A window text is read into a buffer of 1024 characters, the terminating
// zero included.
constexpr std::size_t kSearchTextLimit = 1023;

}  // namespace

HWND ExplWrap::hWndInstantSearch() {
  return PassOn(
      {"ExplWrap.hWndInstantSearch",
       {},
       "mhWndExplorer,mhWndInstantSearch,mhWndBCMInstantSearch",
       [&] {
         return Values{HexHandle(mhWndExplorer_), HexHandle(mhWndInstantSearch_), HexHandle(mhWndBCMInstantSearch_)};
       }},
      [&]() -> HWND {
        Trace("ExplWrap.hWndInstantSearch ID:", msExplWrapKey_);
        if (mhWndInstantSearch_ == 0) FindExplorerHandle("ExplWrap.hWndInstantSearch");
        if (mhWndInstantSearch_ == 0) return 0;
        platform::Windows& win = Win();
        if (win.IsWindowVisible(mhWndInstantSearch_)) return mhWndInstantSearch_;
        if (mhWndBCMInstantSearch_ == 0) FindBCMSearchHandle();
        if (mhWndBCMInstantSearch_ != 0 && win.IsWindowVisible(mhWndBCMInstantSearch_)) return mhWndBCMInstantSearch_;
        return 0;
      });
}

std::string ExplWrap::CurrentSearchString(HWND&& hWndInstantSearch) {
  HWND hWnd = hWndInstantSearch;
  return CurrentSearchString(hWnd);
}

std::string ExplWrap::CurrentSearchString(HWND& hWndInstantSearch) {
  std::string sText;
  return PassOn({"ExplWrap.CurrentSearchString(hWndInstantSearch)",
                 [&] { return Values{HexHandle(hWndInstantSearch)}; }, "sText,lLength,mhWndInstantSearch",
                 [&] {
                   return Values{sText, static_cast<std::int32_t>(text::Len(sText)), HexHandle(mhWndInstantSearch_)};
                 }},
                [&]() -> std::string {
                  if (hWndInstantSearch == 0) {
                    if (mhWndInstantSearch_ == 0) FindExplorerHandle("ExplWrap.Get_CurrentSearchString");
                    hWndInstantSearch = mhWndInstantSearch_;
                  }
                  // The text as the box holds it (Unicode).
                  if (hWndInstantSearch != 0)
                    sText = text::Left(Win().GetWindowText(hWndInstantSearch), kSearchTextLimit);
                  if (sText == kMatchAllSearch) return {};
                  return sText;
                });
}

void ExplWrap::CurrentSearchString(HWND&& hWndInstantSearch, const std::string& sSearchString) {
  HWND hWnd = hWndInstantSearch;
  CurrentSearchString(hWnd, sSearchString);
}

void ExplWrap::CurrentSearchString(HWND& hWndInstantSearch, const std::string& sSearchString) {
  platform::LRESULT lResult = 0;
  PassOn({"ExplWrap.CurrentSearchString(hWndInstantSearch,sSearchString)",
          [&] {
            return Values{HexHandle(hWndInstantSearch), sSearchString};
          },
          "mhWndInstantSearch,lResult",
          [&] {
            return Values{HexHandle(mhWndInstantSearch_), static_cast<std::int64_t>(lResult)};
          }},
         [&] {
           if (hWndInstantSearch == 0) {
             if (mhWndInstantSearch_ == 0) FindExplorerHandle("ExplWrap.Let_CurrentSearchString");
             HuntERR31::Check(mhWndInstantSearch_ != 0, ERR_SAVE_ONLY,
                              "The handle to the Instant Search Window could not be found.");
             hWndInstantSearch = mhWndInstantSearch_;
           }
           // The text goes as Unicode; a box that takes only the code page
           // (the Business Contact Manager's may) gets no text it would turn
           // into question marks.
           mExplorerBar::CheckSearchTextFitsWindow(
               hWndInstantSearch, sSearchString,
               hWndInstantSearch == mhWndBCMInstantSearch_ ? "the Business Contact Manager" : "Instant Search");
           const platform::LRESULT lSent = Win().SendMessageTimeout(
               hWndInstantSearch, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(sSearchString.c_str()),
               kSendFlags, 1000, &lResult);
           HuntERR31::Check(
               lSent != 0, ERR_SAVE_ONLY,
               "SendMessage timed out when attempting to send the search string to the Instant Search window.");
           HuntERR31::Check(
               lResult == 1, ERR_SAVE_ONLY,
               "SendMessage returned an invalid result when writing the search string to the Instant Search window.");
         });
}

void ExplWrap::GetInstantSearchExplorerBar() {
  bool bSearchCombosAdded = false;
  Globals& g = G();
  Handled({"ExplWrap.GetInstantSearchExplorerBar",
           {},
           "bSearchCombosAdded,gbApplyInstantSearch,gsInstantSearchString",
           [&] {
             return Values{bSearchCombosAdded, g.gbApplyInstantSearch, g.gsInstantSearchString};
           }},
          [&] {
            g.gbApplyInstantSearch = false;
            g.gsInstantSearchString.clear();
            mExplorerBar::GetExplorerBar(molExplorer_, molComboBar_, 2, bSearchCombosAdded);
            g.gbApplyInstantSearch = true;
            if (!bSearchCombosAdded) return;
            outlook::ExplorerPtr olExplorer = molExplorer_;
            if (mSinkExpl::ExplViewType(olExplorer) == outlook::olCalendarView) return;
            ResetCurrentSearchString(g.gsInstantSearchString, false);
          },
          {.cleanUp = [&](Failure&) { g.gbApplyInstantSearch = true; }, .flags = EA_DEFAULT});
}

void ExplWrap::ResetCurrentSearchString(const std::string& sInstantSearchString, bool bAllFolders) {
  TopLevel({"ExplWrap.ResetCurrentSearchString(sInstantSearchString,bAllFolders)",
            [&] {
              return Values{sInstantSearchString, bAllFolders};
            },
            "msCurrentSearchString", [&] { return Values{msCurrentSearchString_}; }},
           [&] {
             if (!bAllFolders && !sInstantSearchString.empty()) {
               msCurrentSearchString_ = sInstantSearchString;
             } else if (bAllFolders && sInstantSearchString.empty()) {
               if (mQueries::CurrentFilterString(molExplorer_).empty()) return;
               msCurrentSearchString_ = kMatchAllSearch;
             } else {
               return;
             }
             // A timer armed before counts again: only the last text set
             // runs.
             ArmTimer(SetSearchStringTimer_, 100, &ExplWrap::SetSearchStringTimer_Timer);
           });
}

void ExplWrap::SetSearchStringTimer_Timer() {
  TopLevel({"ExplWrap.SetSearchStringTimer_Timer",
            {},
            "msCurrentSearchString",
            [&] { return Values{msCurrentSearchString_}; }},
           [&] {
             Trace("ExplWrap.SetSearchStringTimer_Timer ID:", msExplWrapKey_);
             SetSearchStringTimer_.Release();
             mQueries::ApplySearch(molExplorer_, msCurrentSearchString_);
             msCurrentSearchString_.clear();
           });
}

}  // namespace qy
