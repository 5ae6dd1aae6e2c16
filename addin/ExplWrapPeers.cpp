// The search boxes that other add-ins put into a main window: Taglocity's
// pane (its search box and, on Outlook 2007 and older, its Reset button) and
// Lookeen's (the Lookeen 8 pane's combo box, or the combo box of Lookeen's
// own search window, which its shortcut Ctrl+Shift+L opens). The windows are
// found by class and text below the main window or among the top-level
// windows; text and keys go only to windows of Outlook's process, where
// these add-ins run.
#include <cstdint>
#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/MSendInput.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/mShared.h"
#include "core/mSharedWindows.h"
#include "core/mToolsWindows.h"
#include "core/qyTimer.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "platform/win/Windows.h"
#include "query/mExplorerBarSearch.h"

namespace qy {

using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;
using platform::HWND;

namespace {

constexpr const char* kExplorerMissing = "The handle to the Outlook Explorer window could not be found.";
constexpr const char* kTaglocityBoxMissing = "The handle to the Taglocity Search Input Box could not be found.";
constexpr const char* kTaglocityResetMissing = "The handle to the Taglocity Search Reset Button could not be found.";
constexpr const char* kLookeenBoxMissing = "The handle to the Lookeen Search Input Box could not be found.";
constexpr const char* kLookeenTimedOut =
    "SendMessage timed out when attempting to send the search string to Lookeen Search.";
constexpr const char* kLookeenWindowClass = "WindowsForms10.Window.8.app.0";

bool Contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// The window's text as an ANSI caller reads it with a buffer of 255
// characters: at most 254 characters, each of the ANSI code page.
std::string AnsiWindowText(HWND hWnd) {
  if (hWnd == 0 || !Win().IsWindow(hWnd)) return {};
  return text::Left(Win().GetWindowText(hWnd), 254);
}

// The next child of hWndParent after hWndAfter (0: the first) with the text,
// or any child when sText is null; 0 when there is none or no parent.
HWND NextChild(HWND hWndParent, HWND hWndAfter, const char* sText) {
  if (hWndParent == 0) return 0;
  return Win().FindWindowEx(hWndParent, hWndAfter, nullptr, sText);
}

// The text put in front of the bracketed query by the ribbon's operator
// drop-down (1 AND, 2 AND NOT, 3 OR, 4 OR NOT).
std::string OperatorText(std::int32_t lIndex) {
  switch (lIndex) {
    case 2:
      return " AND -";
    case 3:
      return " OR ";
    case 4:
      return " OR -";
    default:
      return "";
  }
}

std::string LookeenLengthWarning(std::size_t lLength) {
  return "Your Lookeen Search query string contains " + std::to_string(lLength) +
         " characters, and\r\nthis exceeds the maximum allowed string length of 255 characters.\r\n\r\n"
         "To fix this problem, either reduce the number of search criteria,\r\n"
         "or apply the same query using filters instead of a search.";
}

}  // namespace

// --- Shared ------------------------------------------------------------------------------

bool ExplWrap::PeerWindowTrusted(HWND hWnd, bool bInsideExplorer) {
  platform::Windows& w = Win();
  if (hWnd == 0 || !w.IsWindow(hWnd)) return false;
  std::uint32_t pid = 0;
  w.GetWindowThreadProcessId(hWnd, &pid);
  if (pid != w.GetCurrentProcessId()) return false;
  return !bInsideExplorer || (mhWndExplorer_ != 0 && w.IsChild(mhWndExplorer_, hWnd));
}

void ExplWrap::RequirePeerExplorerHandle(const std::string& sSource) {
  if (mhWndExplorer_ == 0) FindExplorerHandle(sSource);
  HuntERR31::Check(mhWndExplorer_ != 0, ERR_SAVE_ONLY, kExplorerMissing);
}

ExplWrap::PeerSearchState ExplWrap::PeerSearch() const {
  return {mhWndTaglocitySearch_,  mhWndTaglocityReset_,    mhWndLookeenSearch_,
          msLookeenSearchString_, mlLookeenDropDownIndex_, LookeenSearchDialogTimer_.timer != nullptr};
}

// --- Taglocity ---------------------------------------------------------------------------

platform::HWND ExplWrap::hWndTaglocitySearch() {
  return PassOn(
      {"ExplWrap.hWndTaglocitySearch",
       {},
       "mhWndExplorer,mhWndTaglocitySearch,mhWndTaglocityReset",
       [&] {
         return Values{HexHandle(mhWndExplorer_), HexHandle(mhWndTaglocitySearch_), HexHandle(mhWndTaglocityReset_)};
       }},
      [&] {
        Trace("ExplWrap.hWndTaglocitySearch ID:", msExplWrapKey_);
        // A box that is gone (or was never Taglocity's) is looked for again.
        if (mhWndTaglocitySearch_ != 0 && !PeerWindowTrusted(mhWndTaglocitySearch_, true)) mhWndTaglocitySearch_ = 0;
        if (mhWndTaglocitySearch_ == 0) {
          // A pane without its Reset button still has a search box.
          try {
            FindTaglocityHandles();
          } catch (const PendingError& e) {
            if (e.number != ERR_CANCEL || mhWndTaglocitySearch_ == 0) throw;
            HuntERR31::ClearPending();
          }
        }
        return mhWndTaglocitySearch_;
      });
}

void ExplWrap::ResetTaglocitySearch() {
  platform::LRESULT lResult = 0;
  PassOn({"ExplWrap.ResetTaglocitySearch",
          {},
          "mhWndExplorer,mhWndTaglocitySearch,mhWndTaglocityReset",
          [&] {
            return Values{HexHandle(mhWndExplorer_), HexHandle(mhWndTaglocitySearch_), HexHandle(mhWndTaglocityReset_)};
          },
          ERR_CANCEL},
         [&] {
           Trace("ExplWrap.ResetTaglocitySearch ID:", msExplWrapKey_);
           if (mhWndTaglocityReset_ != 0 && !PeerWindowTrusted(mhWndTaglocityReset_, true)) mhWndTaglocityReset_ = 0;
           if (mhWndTaglocityReset_ == 0) FindTaglocityHandles();
           HuntERR31::Check(PeerWindowTrusted(mhWndTaglocityReset_, true), ERR_CANCEL, kTaglocityResetMissing);
           if (Win().SendMessageTimeout(mhWndTaglocityReset_, platform::WM_LBUTTONDOWN, 0, 0, kSendFlags, 1000,
                                        &lResult) != 0)
             Win().SendMessageTimeout(mhWndTaglocityReset_, platform::WM_LBUTTONUP, 0, 0, kSendFlags, 1000, &lResult);
         });
}

void ExplWrap::FindTaglocityHandles() {
  HWND hWndParent = 0;
  HWND hWndChild = 0;
  bool bResetMissing = false;
  Handled({"ExplWrap.FindTaglocityHandles()",
           {},
           "hWndParent,hWndChild,mhWndTaglocitySearch,mhWndTaglocityReset,mhWndExplorer",
           [&] {
             return Values{HexHandle(hWndParent), HexHandle(hWndChild), HexHandle(mhWndTaglocitySearch_),
                           HexHandle(mhWndTaglocityReset_), HexHandle(mhWndExplorer_)};
           }},
          [&] {
            Trace("ExplWrap.FindTaglocityHandles ID:", msExplWrapKey_);
            RequirePeerExplorerHandle("ExplWrap.FindTaglocityHandles");
            // A box found before is kept while it is still Taglocity's: once
            // something was written into it, it no longer shows the cue text
            // that finds it.
            const bool bBoxKnown = PeerWindowTrusted(mhWndTaglocitySearch_, true);
            if (G().glOutlookVersion > 12) {
              if (!bBoxKnown) FindTaglocitySearchHandle2010();
              return;
            }
            // Outlook 2007: Outlook's view frame, its host window, the Add-in
            // Express pane, Taglocity's view and the pane root.
            struct Step {
              const char* className;
              const char* text;
            };
            static constexpr Step kSteps[] = {{"rctrl_renwnd32", nullptr},
                                              {"AfxWndW", nullptr},
                                              {nullptr, "AdxTaskPane"},
                                              {nullptr, "Outlook View"},
                                              {nullptr, nullptr}};
            hWndParent = mhWndExplorer_;
            for (const Step& step : kSteps) {
              hWndChild = Win().FindWindowEx(hWndParent, 0, step.className, step.text);
              HuntERR31::Check(hWndChild != 0, ERR_SAVE_ONLY, kTaglocityBoxMissing);
              hWndParent = hWndChild;
            }
            if (!bBoxKnown) FindTaglocitySearchHandle(hWndParent);
            // A button found before stays.
            if (mhWndTaglocityReset_ == 0) {
              hWndChild = NextChild(hWndParent, 0, "Reset");
              if (PeerWindowTrusted(hWndChild, true)) mhWndTaglocityReset_ = hWndChild;
            }
            bResetMissing = mhWndTaglocityReset_ == 0;
            HuntERR31::Check(!bResetMissing, ERR_CANCEL, kTaglocityResetMissing);
          },
          {.cleanUp =
               [&](Failure&) {
                 // Without its Reset button the pane's search box is still good.
                 if (!bResetMissing) mhWndTaglocitySearch_ = 0;
                 mhWndTaglocityReset_ = 0;
               },
           .flags = EA_DEFAULT});
}

void ExplWrap::FindTaglocitySearchHandle2010() {
  HWND hWndParent = 0;
  HWND hWndChild = 0;
  PassOn({"ExplWrap.FindTaglocitySearchHandle2010()",
          {},
          "mhWndExplorer,hWndParent,hWndChild",
          [&] {
            return Values{HexHandle(mhWndExplorer_), HexHandle(hWndParent), HexHandle(hWndChild)};
          }},
         [&] {
           Trace("ExplWrap.FindTaglocitySearchHandle2010 ID:", msExplWrapKey_);
           for (hWndParent = NextChild(mhWndExplorer_, 0, "AdxTaskPane"); hWndParent != 0;
                hWndParent = NextChild(mhWndExplorer_, hWndParent, "AdxTaskPane")) {
             hWndChild = NextChild(hWndParent, 0, "Outlook View");
             if (hWndChild != 0) break;
           }
           HuntERR31::Check(hWndChild != 0, ERR_SAVE_ONLY, kTaglocityBoxMissing);
           FindTaglocitySearchHandle(NextChild(hWndChild, 0, nullptr));
         });
}

void ExplWrap::FindTaglocitySearchHandle(HWND hWndParent) {
  HWND hWndChild = 0;
  HWND hWndGrandChild = 0;
  std::string sClassName;
  Handled({"ExplWrap.FindTaglocitySearchHandle(hWndParent)", [&] { return Values{HexHandle(hWndParent)}; },
           "hWndChild,hWndGrandChild,sClassName,mhWndTaglocitySearch,mhWndExplorer",
           [&] {
             return Values{HexHandle(hWndChild), HexHandle(hWndGrandChild), sClassName,
                           HexHandle(mhWndTaglocitySearch_), HexHandle(mhWndExplorer_)};
           }},
          [&] {
            Trace("ExplWrap.FindTaglocitySearchHandle ID:", msExplWrapKey_);
            // 1. The search bar: the child that holds the "Go Find" button.
            for (hWndChild = NextChild(hWndParent, 0, nullptr); hWndChild != 0;
                 hWndChild = NextChild(hWndParent, hWndChild, nullptr)) {
              hWndGrandChild = NextChild(hWndChild, 0, "Go Find");
              if (hWndGrandChild != 0) break;
            }
            HuntERR31::Check(hWndChild != 0, ERR_SAVE_ONLY, kTaglocityBoxMissing);
            // 2. The box frame: the first child of the bar's first child that has any.
            const HWND hWndSearchBar = hWndChild;
            hWndGrandChild = 0;
            for (hWndChild = NextChild(hWndSearchBar, 0, nullptr); hWndChild != 0;
                 hWndChild = NextChild(hWndSearchBar, hWndChild, nullptr)) {
              hWndGrandChild = NextChild(hWndChild, 0, nullptr);
              if (hWndGrandChild != 0) break;
            }
            HuntERR31::Check(hWndGrandChild != 0, ERR_SAVE_ONLY, kTaglocityBoxMissing);
            // 3. and 4. The frame's first child holds the box with its cue text.
            hWndChild = NextChild(hWndGrandChild, 0, nullptr);
            HuntERR31::Check(hWndChild != 0, ERR_SAVE_ONLY, kTaglocityBoxMissing);
            mhWndTaglocitySearch_ = NextChild(hWndChild, 0, "Type your search keywords here");
            sClassName = mTools::GetWndClassName(mhWndTaglocitySearch_);
            HuntERR31::Check(mhWndTaglocitySearch_ != 0 && Contains(sClassName, "EDIT") &&
                                 PeerWindowTrusted(mhWndTaglocitySearch_, true),
                             ERR_SAVE_ONLY, kTaglocityBoxMissing);
          },
          {.cleanUp = [&](Failure&) { mhWndTaglocitySearch_ = 0; }, .flags = EA_DEFAULT});
}

// --- Lookeen -----------------------------------------------------------------------------

platform::HWND ExplWrap::hWndLookeenSearch() {
  return PassOn({"ExplWrap.hWndLookeenSearch",
                 {},
                 "mhWndExplorer,mhWndLookeenSearch",
                 [&] {
                   return Values{HexHandle(mhWndExplorer_), HexHandle(mhWndLookeenSearch_)};
                 }},
                [&] {
                  Trace("ExplWrap.hWndLookeenSearch ID:", msExplWrapKey_);
                  if (mhWndLookeenSearch_ == 0 || !PeerWindowTrusted(mhWndLookeenSearch_, true)) {
                    if (mhWndExplorer_ == 0) FindExplorerHandle("ExplWrap.hWndLookeenSearch");
                    FindLookeen8Handle();
                  }
                  return mhWndLookeenSearch_;
                });
}

bool ExplWrap::FindLookeen8Handle() {
  HWND hWndParent = 0;
  std::string sClassName;
  return PassOn({"ExplWrap.FindLookeen8Handle()",
                 {},
                 "hWndParent,sClassName,mhWndLookeenSearch",
                 [&] {
                   return Values{HexHandle(hWndParent), sClassName, HexHandle(mhWndLookeenSearch_)};
                 }},
                [&]() -> bool {
                  if (mhWndLookeenSearch_ != 0) {
                    if (PeerWindowTrusted(mhWndLookeenSearch_, true)) return true;
                    mhWndLookeenSearch_ = 0;
                  }
                  HWND hWndSearch = 0;
                  for (hWndParent = NextChild(mhWndExplorer_, 0, "AdxTaskPane"); hWndParent != 0;
                       hWndParent = NextChild(mhWndExplorer_, hWndParent, "AdxTaskPane")) {
                    hWndSearch = NextChild(hWndParent, 0, "Lookeen 8 Search");
                    if (hWndSearch != 0) break;
                  }
                  if (hWndSearch == 0) return false;
                  hWndParent = NextChild(hWndSearch, 0, "toolStrip1");
                  mhWndLookeenSearch_ = NextChild(hWndParent, 0, nullptr);
                  if (mhWndLookeenSearch_ == 0) return false;
                  sClassName = mTools::GetWndClassName(mhWndLookeenSearch_);
                  if (Contains(sClassName, "COMBOBOX") && PeerWindowTrusted(mhWndLookeenSearch_, true)) return true;
                  mhWndLookeenSearch_ = 0;
                  return false;
                });
}

platform::HWND ExplWrap::FindLookeen2010Handle(bool blnFirstTry) {
  HWND hWndLookeen = 0;
  std::string sClassName;
  return PassOn(
      {"ExplWrap.FindLookeen2010Handle(blnFirstTry)", [&] { return Values{blnFirstTry}; }, "hWndLookeen,sClassName",
       [&] {
         return Values{HexHandle(hWndLookeen), sClassName};
       }},
      [&]() -> HWND {
        Trace("ExplWrap.FindLookeen2010Handle ID:", msExplWrapKey_);
        // Lookeen runs inside Outlook: a window of another program that looks
        // like its search window is passed over. After a refused window the
        // walk goes on with the top-level window after it.
        bool bAccepted = false;
        for (HWND hWndTop = Win().FindWindowEx(0, 0, nullptr, nullptr); hWndTop != 0;
             hWndTop = Win().FindWindowEx(0, hWndTop, nullptr, nullptr)) {
          hWndLookeen = hWndTop;
          if (PeerWindowTrusted(hWndTop, false) && ValidLookeenWindowCaption(hWndLookeen)) {
            bAccepted = true;
            break;
          }
        }
        if (!bAccepted || !Win().IsWindowVisible(hWndLookeen)) {
          HuntERR31::Check(blnFirstTry, ERR_SAVE_ONLY, kLookeenBoxMissing);
          // Lookeen's shortcut opens its search window; the query follows on
          // the timer. The keys go out only while the focus is in Outlook.
          HuntERR31::Check(MSendInput::MySendKeys("^+l", 0), ERR_SAVE_ONLY,
                           "The keys that open the Lookeen search dialog were not sent: the keyboard focus is not in "
                           "Outlook.");
          ArmTimer(LookeenSearchDialogTimer_, 1000, &ExplWrap::LookeenSearchDialogTimer_Timer);
          Raise(ERR_CANCEL, "The timer has been fired to open the Lookeen search dialog.");
        }
        hWndLookeen = NextChild(hWndLookeen, 0, "toolStrip1");
        HuntERR31::Check(hWndLookeen != 0, ERR_SAVE_ONLY, kLookeenBoxMissing);
        hWndLookeen = NextChild(hWndLookeen, 0, nullptr);
        HuntERR31::Check(hWndLookeen != 0, ERR_SAVE_ONLY, kLookeenBoxMissing);
        sClassName = mTools::GetWndClassName(hWndLookeen);
        HuntERR31::Check(Contains(sClassName, "COMBOBOX"), ERR_SAVE_ONLY, kLookeenBoxMissing);
        return hWndLookeen;
      });
}

std::string ExplWrap::GetCurrentLookeenSearchString(HWND hWndLookeen) {
  return PassOn({"ExplWrap.GetCurrentLookeenSearchString(hWndLookeen)", [&] { return Values{HexHandle(hWndLookeen)}; }},
                [&] {
                  Trace("ExplWrap.GetCurrentLookeenSearchString ID:", msExplWrapKey_);
                  return AnsiWindowText(hWndLookeen);
                });
}

bool ExplWrap::ValidLookeenWindowCaption(HWND& hWndLookeen) {
  HWND hWndParent = hWndLookeen;
  std::int32_t lLen = 0;
  std::string sResponse;
  return PassOn({"ExplWrap.ValidLookeenWindowCaption(hWndLookeen)", [&] { return Values{HexHandle(hWndLookeen)}; },
                 "hWndParent,lLen,sResponse",
                 [&] {
                   return Values{HexHandle(hWndParent), lLen, sResponse};
                 }},
                [&]() -> bool {
                  Trace("ExplWrap.ValidLookeenWindowCaption ID:", msExplWrapKey_);
                  sResponse = AnsiWindowText(hWndParent);
                  lLen = static_cast<std::int32_t>(text::Len(sResponse));
                  if (!Contains(sResponse, "Lookeen")) return false;
                  if (Contains(sResponse, "Lookeen 8")) {
                    sResponse = mTools::GetWndClassName(hWndParent);
                    if (!Contains(sResponse, kLookeenWindowClass)) return false;
                    // The search window's content lies in an untitled child, the
                    // first or the second.
                    hWndLookeen = NextChild(hWndParent, 0, nullptr);
                    if (hWndLookeen == 0) return false;
                    if (AnsiWindowText(hWndLookeen).empty()) return true;
                    hWndLookeen = NextChild(hWndParent, hWndLookeen, nullptr);
                    return hWndLookeen != 0 && AnsiWindowText(hWndLookeen).empty();
                  }
                  if (Contains(sResponse, "Lookeen 2010"))
                    return Contains(mTools::GetWndClassName(hWndParent), kLookeenWindowClass);
                  return false;
                });
}

void ExplWrap::AddLookeen2010SearchString(std::string& sSearchString, std::int32_t lRibbonItemDropDownIndex,
                                          bool blnFirstTry, bool bShiftKey) {
  HWND hWndLookeen = 0;
  platform::LRESULT lReturn = 0;
  platform::LRESULT lResult = 0;
  Handled(
      {"ExplWrap.AddLookeen2010SearchString(sSearchString,lRibbonItemDropDownIndex,blnFirstTry,bShiftKey)",
       [&] {
         return Values{sSearchString, lRibbonItemDropDownIndex, blnFirstTry, bShiftKey};
       },
       "hWndLookeen,lReturn,lResult,mhWndExplorer",
       [&] {
         return Values{HexHandle(hWndLookeen), static_cast<std::int64_t>(lReturn), static_cast<std::int64_t>(lResult),
                       HexHandle(mhWndExplorer_)};
       }},
      [&] {
        Trace("ExplWrap.AddLookeen2010SearchString ID:", msExplWrapKey_);
        RequirePeerExplorerHandle("ExplWrap.AddLookeen2010SearchString");
        msLookeenSearchString_ = sSearchString;
        mlLookeenDropDownIndex_ = lRibbonItemDropDownIndex;
        const bool bPane = FindLookeen8Handle();
        hWndLookeen = bPane ? mhWndLookeenSearch_ : FindLookeen2010Handle(blnFirstTry);

        // The query: an operator other than AND puts the new term in
        // brackets behind its own operator text.
        std::string sQuery = sSearchString;
        if (lRibbonItemDropDownIndex != 1) {
          const std::size_t at = sQuery.find(" AND ");
          if (at != std::string::npos) sQuery.erase(at, 5);
          sQuery = OperatorText(lRibbonItemDropDownIndex) + "(" + sQuery + ")";
        }
        // Joined to what the box holds, unless Shift is held or this is the retry.
        const bool bShiftNow = Win().GetAsyncKeyState(platform::VK_SHIFT) < 0;
        if (!(bShiftNow || bShiftKey) && blnFirstTry) sQuery = GetCurrentLookeenSearchString(hWndLookeen) + sQuery;
        if (text::StartsWith(sQuery, " AND ")) {
          sQuery = text::Trim(sQuery.substr(5));
        } else if (text::StartsWith(sQuery, " OR ")) {
          sQuery = text::Trim(sQuery.substr(4));
        }
        sSearchString = sQuery;
        const std::size_t lLength = text::Len(sQuery);
        HuntERR31::Check(lLength < 255, ERR_APP_WARNING, LookeenLengthWarning(lLength));

        // Only a box of Lookeen's own takes the query.
        HuntERR31::Check(PeerWindowTrusted(hWndLookeen, bPane), ERR_SAVE_ONLY, kLookeenBoxMissing);
        mExplorerBar::CheckSearchTextFitsWindow(hWndLookeen, sQuery, "Lookeen Search");
        Win().SetFocus(hWndLookeen);
        lReturn =
            Win().SendMessageTimeout(hWndLookeen, platform::WM_SETTEXT, 0,
                                     reinterpret_cast<platform::LPARAM>(sQuery.c_str()), kSendFlags, 1000, &lResult);
        HuntERR31::Check(lReturn != 0, ERR_SAVE_ONLY, kLookeenTimedOut);
        // Enter starts the search only while the keyboard is Outlook's (or
        // Lookeen's, which runs inside it).
        HuntERR31::Check(MSendInput::FocusInThisProcess(), ERR_SAVE_ONLY,
                         "The Lookeen search was not started: the keyboard focus is not in Outlook.");
        lReturn = Win().SendMessageTimeout(hWndLookeen, platform::WM_KEYDOWN, platform::VK_RETURN, 0, kSendFlags, 1000,
                                           &lResult);
        HuntERR31::Check(lReturn != 0, ERR_SAVE_ONLY, kLookeenTimedOut);
        Win().SendMessageTimeout(hWndLookeen, platform::WM_KEYUP, platform::VK_RETURN, 0, kSendFlags, 1000, &lResult);
        mComboDoc::SaveRecentSearch(sQuery, "ExplWrap.AddLookeen2010SearchString");
      },
      {.cleanUp =
           [&](Failure& failure) {
             if (failure.error.number == ERR_SAVE_ONLY) ShowLookeenErrorPrompt();
           },
       .flags = EA_DEFAULT});
}

void ExplWrap::ShowLookeenErrorPrompt() {
  IgnoreErrors([&] {
    const bool bHelp = mExplorerBar::ShowErrorPromptWithHelp(
        "Lookeen Toolbar Error",
        "Quillory was unable to send the search string to the Lookeen search dialog.\r\n"
        "This usually occurs when the Lookeen search dialog is not open.\r\n"
        "\r\n"
        "Quillory will normally open this dialog automatically by sending 'Ctrl+Shift+L'.\r\n"
        "Therefore, please ensure that the Lookeen \"Open Search Dialog on Shortcut\" option is\r\n"
        "configured to use 'Ctrl+Shift+L'.  Please select \"Help\" for further information.",
        mhWndExplorer_);
    if (bHelp && mhWndExplorer_ != 0) {
      mShared::ShellEx(mhWndExplorer_, "hh.exe",
                       (G().gsAppFolder / "Quillory.chm").string() + "::/html\\Lookeen Search Engine.htm", "", "open",
                       1, false);
    }
  });
}

void ExplWrap::LookeenSearchDialogTimer_Timer() {
  TopLevel({"ExplWrap.LookeenSearchDialogTimer_Timer"}, [&] {
    Trace("ExplWrap.LookeenSearchDialogTimer_Timer ID:", msExplWrapKey_);
    LookeenSearchDialogTimer_.Release();
    std::string sSearchString = msLookeenSearchString_;
    AddLookeen2010SearchString(sSearchString, mlLookeenDropDownIndex_, false, false);
  });
}

}  // namespace qy
