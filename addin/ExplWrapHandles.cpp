#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/WindowLock.h"
#include "core/mToolsWindows.h"
#include "core/qyTimer.h"
#include "platform/Ansi.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy {

using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;
using platform::HWND;

namespace {

constexpr const char* kOutlookWindowClass = "rctrl_renwnd32";

// The next top-level Outlook main window after hWndAfter (0: the first),
// with the caption when one is given.
HWND NextOutlookWindow(HWND hWndAfter, const std::string* sCaption) {
  return Win().FindWindowEx(0, hWndAfter, kOutlookWindowClass, sCaption ? sCaption->c_str() : nullptr);
}

// A child window, none when the parent is none (a search from the desktop
// must never stand in for a missing parent).
HWND ChildOf(HWND hWndParent, HWND hWndAfter, const char* sClass, const char* sText) {
  return hWndParent == 0 ? 0 : Win().FindWindowEx(hWndParent, hWndAfter, sClass, sText);
}

}  // namespace

void ExplWrap::FindExplorerHandle(const std::string& sSource) {
  std::string sCaption;
  HWND hWndGrandParent = 0;
  HWND hWndParent = 0;
  Handled({"ExplWrap.FindExplorerHandle(sSource)", [&] { return Values{sSource}; },
           "sCaption,msExplWrapKey,mhWndExplorer,mhWndComboBar,hWndGrandParent,hWndParent,"
           "mhWndInstantSearch,mbViewInitialized,mbStartupCompleted,gbUpdatesChecked,gbOLStartupComplete",
           [&] {
             return Values{sCaption,
                           msExplWrapKey_,
                           HexHandle(mhWndExplorer_),
                           HexHandle(mhWndComboBar_),
                           HexHandle(hWndGrandParent),
                           HexHandle(hWndParent),
                           HexHandle(mhWndInstantSearch_),
                           mbViewInitialized_,
                           mbStartupCompleted_,
                           G().gbUpdatesChecked,
                           G().gbOLStartupComplete};
           }},
          [&] {
            Trace("ExplWrap.FindExplorerHandle ID:", msExplWrapKey_);
            platform::Windows& win = Win();
            const std::int32_t lVersion = G().glOutlookVersion;
            if (!molExplorer_) HuntERR31::RaiseObjectNotSet();
            if (mhWndExplorer_ == 0) {
              mhWndComboBar_ = 0;
              sCaption = molExplorer_->Caption();
              mhWndExplorer_ = NextOutlookWindow(0, &sCaption);
              // Outlook 2010 and later: the window whose caption, marked with this
              // wrapper's key, shows as this Explorer's caption is this window.
              if (lVersion > 12) {
                const std::string sMarked = sCaption + msExplWrapKey_;
                while (mhWndExplorer_ != 0) {
                  SetExplorerCaption(sMarked);
                  const bool bMine = molExplorer_->Caption() == sMarked;
                  SetExplorerCaption(sCaption);
                  if (bMine) break;
                  mhWndExplorer_ = NextOutlookWindow(mhWndExplorer_, &sCaption);
                }
              }
              if (mhWndExplorer_ == 0) mhWndExplorer_ = NextOutlookWindow(0, nullptr);
            }
            // Outlook 2003 and 2007: the window whose dock holds the toolbar,
            // named for a moment with this wrapper's key, is this window.
            if (lVersion < 14 && molComboBar_) {
              const std::int32_t lPosition = molComboBar_->Position();
              if (mhWndComboBar_ == 0 && lPosition != office::msoBarFloating) {
                const std::string sTitle = G().gsAppTitle;
                const std::string sMarked = sTitle + msExplWrapKey_;
                molComboBar_->Name(sMarked);
                while (mhWndExplorer_ != 0 && mhWndComboBar_ == 0) {
                  const std::string sDock = CommandBarDockText(lPosition);
                  const HWND hWndDock =
                      sDock.empty() ? 0 : ChildOf(mhWndExplorer_, 0, "MsoCommandBarDock", sDock.c_str());
                  if (sDock.empty() || hWndDock != 0)
                    mhWndComboBar_ = win.FindWindowEx(hWndDock, 0, "MsoCommandBar", sMarked.c_str());
                  if (mhWndComboBar_ == 0) mhWndExplorer_ = NextOutlookWindow(mhWndExplorer_, nullptr);
                }
                molComboBar_->Name(sTitle);
                HuntERR31::CheckContinue(mhWndComboBar_ != 0, ERR_SAVE_ONLY, "The ComboBar handle could not be found.",
                                         "ExplWrap.FindExplorerHandle", "sSource,mhWndExplorer",
                                         {sSource, HexHandle(mhWndExplorer_)});
                if (mhWndExplorer_ == 0) {
                  mhWndComboBar_ = 0;
                  if (molExplorer_->Application()->Explorers()->Count() == 1 && mbViewInitialized_) {
                    mhWndExplorer_ = NextOutlookWindow(0, &sCaption);
                    if (mhWndExplorer_ == 0) mhWndExplorer_ = NextOutlookWindow(0, nullptr);
                  }
                }
              }
              AssignButtonKey();
            }
            HuntERR31::Check(mhWndExplorer_ != 0, ERR_SAVE_ONLY, "The Explorer window handle could not be found.");
            // The item list's container, found again at every call.
            if (lVersion < 14)
              mhWndViewContainer_ = win.GetDlgItem(win.GetDlgItem(mhWndExplorer_, lVersion == 11 ? 105 : 106), 101);
            if (lVersion == 11 || mhWndInstantSearch_ != 0) return;
            // The Instant Search box: in the NetUI tree of the search host.
            const HWND hWndSearchHost = win.GetDlgItem(lVersion == 12 ? mhWndViewContainer_ : mhWndExplorer_, 1);
            const HWND hWndDocument = ChildOf(hWndSearchHost, 0, "NetUINativehWndHost", "NUIDocumentWindow");
            hWndGrandParent = ChildOf(hWndDocument, 0, "NetUIhWnd", nullptr);
            const char* sEditClass = lVersion == 12 ? "RichEdit20W" : "RichEdit60W";
            hWndParent = ChildOf(hWndGrandParent, 0, "NetUICtrlNotifySink", nullptr);
            while (hWndParent != 0 && mhWndInstantSearch_ == 0) {
              mhWndInstantSearch_ = ChildOf(hWndParent, 0, sEditClass, nullptr);
              if (mhWndInstantSearch_ == 0) {
                const HWND hWndNext = ChildOf(hWndGrandParent, hWndParent, "NetUICtrlNotifySink", nullptr);
                if (hWndNext == 0) break;
                hWndParent = hWndNext;
              }
            }
            HuntERR31::CheckContinue(mhWndInstantSearch_ != 0, ERR_SAVE_ONLY, "Instant search handle was not found.",
                                     "ExplWrap.FindExplorerHandle",
                                     "mhWndExplorer,mhWndComboBar,hWndGrandParent,hWndParent,mhWndInstantSearch",
                                     {HexHandle(mhWndExplorer_), HexHandle(mhWndComboBar_), HexHandle(hWndGrandParent),
                                      HexHandle(hWndParent), HexHandle(mhWndInstantSearch_)});
          },
          {.cleanUp = [&](Failure& failure) { QuietFailure(failure.error.number); }});
}

void ExplWrap::QuietFailure(std::int32_t& lNumber, bool bClosingCounts) const {
  if ((bClosingCounts && mbClosing_) || !molExplorer_)
    lNumber = ERR_CANCEL;
  else if (lNumber != ERR_CANCEL)
    lNumber = ERR_SAVE_ONLY;
}

void ExplWrap::AssignButtonKey() {
  TopLevel({"ExplWrap.AssignButtonKey",
            {},
            "mhWndExplorer,mhWndComboBar",
            [&] {
              return Values{HexHandle(mhWndExplorer_), HexHandle(mhWndComboBar_)};
            },
            ERR_SAVE_ONLY},
           [&] {
             if (!molComboBar_) HuntERR31::RaiseObjectNotSet();
             office::CommandBarControlPtr oKey =
                 molComboBar_->FindControl(office::msoControlButton, {}, std::string("Key"));
             if (!oKey) {
               oKey = molComboBar_->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
               oKey->Tag("Key");
               oKey->Caption(msExplWrapKey_);
               oKey->Visible(false);
             }
             oKey->Parameter(std::to_string(mhWndExplorer_));
             oKey->DescriptionText(std::to_string(mhWndComboBar_));
             oKey->HelpContextId(molComboBar_->Position());
           });
}

void ExplWrap::SetExplorerCaption(const std::string& sCaption) {
  platform::LRESULT lResult = 0;
  PassOn({"ExplWrap.SetExplorerCaption(sCaption)", [&] { return Values{sCaption}; }, "lResult,mhWndExplorer",
          [&] {
            return Values{static_cast<std::int64_t>(lResult), HexHandle(mhWndExplorer_)};
          }},
         [&] {
           const std::string sAnsi = platform::ansi::ToUtf8(platform::ansi::FromUtf8(sCaption));
           const platform::LRESULT lSent =
               Win().SendMessageTimeout(mhWndExplorer_, platform::WM_SETTEXT, 0,
                                        reinterpret_cast<platform::LPARAM>(sAnsi.c_str()), kSendFlags, 1000, &lResult);
           HuntERR31::Check(lSent != 0, ERR_SAVE_ONLY,
                            "SendMessage timed out when attempting to write the caption to the Explorer window.");
           HuntERR31::Check(lResult == 1, ERR_SAVE_ONLY,
                            "SendMessage returned an invalid result when attempting to write the caption to the "
                            "Explorer window.");
         });
}

void ExplWrap::FindBCMSearchHandle() {
  HWND hWndParent = 0;
  HWND hWndChild = 0;
  Handled({"ExplWrap.FindBCMSearchHandle",
           {},
           "hWndParent,hWndChild,mhWndExplorer,mhWndBCMInstantSearch",
           [&] {
             return Values{HexHandle(hWndParent), HexHandle(hWndChild), HexHandle(mhWndExplorer_),
                           HexHandle(mhWndBCMInstantSearch_)};
           },
           ERR_SAVE_ONLY},
          [&] {
            Trace("ExplWrap.FindBCMSearchHandle ID:", msExplWrapKey_);
            if (G().glOutlookVersion <= 13) return;
            if (mhWndExplorer_ == 0) {
              FindExplorerHandle("ExplWrap.FindBCMSearchHandle");
              HuntERR31::Check(mhWndExplorer_ != 0, ERR_SAVE_ONLY,
                               "The handle to the Outlook Explorer window could not be found.");
            }
            // The web view: a "Shell Embedding" child that hosts a document
            // view with its browser window.
            HWND hWndEmbedding = ChildOf(mhWndExplorer_, 0, "Shell Embedding", nullptr);
            while (hWndEmbedding != 0) {
              hWndParent = ChildOf(hWndEmbedding, 0, "Shell DocObject View", nullptr);
              hWndChild = ChildOf(hWndParent, 0, "Internet Explorer_Server", nullptr);
              if (hWndChild != 0) break;
              hWndEmbedding = ChildOf(mhWndExplorer_, hWndEmbedding, "Shell Embedding", nullptr);
            }
            if (hWndChild == 0) return;
            mhWndBCMInstantSearch_ = mTools::FindEnumeratedChildWindow(hWndChild, "WindowsForms10.EDIT", "");
          },
          {.cleanUp = [&](Failure&) { mhWndBCMInstantSearch_ = 0; }});
}

bool ExplWrap::SearchTimerArmed() const {
  return SetSearchStringTimer_.Armed();
}

std::string ExplWrap::DescribeState() const {
  std::string s = "Key: " + msExplWrapKey_;
  s += "\nExplorer window: " + HexHandle(mhWndExplorer_);
  s += "\nToolbar window: " + HexHandle(mhWndComboBar_);
  s += "\nItem list container: " + HexHandle(mhWndViewContainer_);
  s += "\nInstant Search box: " + HexHandle(mhWndInstantSearch_);
  s += "\nContact Manager search box: " + HexHandle(mhWndBCMInstantSearch_);
  s += "\nLoaded: " + vb::BoolText(mbExplorerLoaded_);
  s += "\nClosing: " + vb::BoolText(mbClosing_);
  s += "\nSearch timer: " + std::string(SearchTimerArmed() ? "armed" : "off");
  if (!msCurrentSearchString_.empty()) s += "\nSearch waiting: " + msCurrentSearchString_;
  return s;
}

}  // namespace qy
