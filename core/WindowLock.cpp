#include "core/WindowLock.h"

#include <cmath>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/win/Windows.h"

namespace qy {

using platform::HWND;

namespace {

Variant H(HWND h) {
  return static_cast<std::int32_t>(h);
}

// Handles kept in the key button as decimal text of the 32-bit value.
std::string HandleText(HWND h) {
  return std::to_string(static_cast<std::int32_t>(h));
}
HWND HandleFromText(const std::string& s) {
  return static_cast<HWND>(vb::CLng(vb::Val(s)));
}

Variant BarValue(const office::CommandBarPtr& bar) {
  return Variant::Object("CommandBar", bar != nullptr);
}
Variant ButtonValue(const office::CommandBarControlPtr& c) {
  return Variant::Object("CommandBarControl", c != nullptr);
}

constexpr std::uint32_t kSmtoFlags = platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG;
constexpr std::uint32_t kLockTimeoutMs = 1000;
constexpr std::uint32_t kUnlockTimeoutMs = 4000;
// WM_SETREDRAW's True: all bits of the 32-bit flag set.
constexpr platform::WPARAM kTrue = 0xFFFFFFFFu;

constexpr std::int32_t kFloating = office::msoBarFloating;

// The bar window captioned sCaption in the dock of hWndOwner for position
// (0 to 3); 0 when the dock or the bar is missing.
HWND BarInDock(HWND hWndOwner, std::int32_t position, const std::string& sCaption) {
  const std::string dock = CommandBarDockText(position);
  if (dock.empty()) return 0;
  platform::Windows& w = Win();
  const HWND hWndDock = w.FindWindowEx(hWndOwner, 0, "MsoCommandBarDock", dock.c_str());
  if (hWndDock == 0) return 0;
  return w.FindWindowEx(hWndDock, 0, "MsoCommandBar", sCaption.c_str());
}

// A window's text as the bar lookups compare it (up to 254 characters, as
// mTools.GetWndCaption reads it): a window without text, or one that is
// gone, gives "", which is simply not the window looked for, so a lookup
// that finds nothing records nothing.
std::string TextOf(HWND hWnd) {
  return text::Left(Win().GetWindowText(hWnd), 254);
}

bool IsDockText(const std::string& sText) {
  return text::Left(sText, 7) == "MsoDock";
}

}  // namespace

std::string CommandBarDockText(std::int32_t position) {
  switch (position) {
    case office::msoBarLeft:
      return "MsoDockLeft";
    case office::msoBarTop:
      return "MsoDockTop";
    case office::msoBarRight:
      return "MsoDockRight";
    case office::msoBarBottom:
      return "MsoDockBottom";
    default:
      return {};
  }
}

WindowLock::~WindowLock() {
  Unlock();
}

bool WindowLock::SendLock() {
  platform::LRESULT answer = 0;
  const platform::LRESULT lResult =
      Win().SendMessageTimeout(mhWnd, platform::WM_SETREDRAW, 0, 0, kSmtoFlags, kLockTimeoutMs, &answer);
  if (lResult == 0) mhWnd = 0;
  return lResult != 0;
}

void WindowLock::LockWindow(HWND hWnd, const std::string& sSource) {
  // The docking of the Category Editor locks windows that may be gone: its
  // failures stay silent.
  const std::int32_t number = sSource == "frmCategories.Dock_Action" ? ERR_CANCEL : 0;
  const bool bDone = TopLevel(
      {"WindowLock.LockWindow(hWnd,sSource)",
       [&] {
         return Values{H(hWnd), sSource};
       },
       "mhWnd,mbDock",
       [&] {
         return Values{H(mhWnd), mbDock};
       },
       number},
      [&] {
        mhWnd = hWnd;
        msSource = sSource;
        HuntERR31::Check(mhWnd != 0, ERR_SAVE_ONLY,
                         sSource + " tried to lock a Window, but the Window handle was missing.");
        const bool bLocked = SendLock();
        HuntERR31::Check(bLocked, ERR_SAVE_ONLY, sSource + " tried to lock a Window, but the Send Message timed out.");
      });
  if (!bDone) {
    mhWnd = 0;
    mbDock = false;
  }
}

void WindowLock::LockNewOLWindow(HWND hWndOutlook, const std::string& sCaption, const std::string& sSource) {
  const bool bDone = TopLevel(
      {"WindowLock.LockNewOLWindow(hWndOutlook,sCaption,sSource)",
       [&] {
         return Values{H(hWndOutlook), sCaption, sSource};
       },
       "mhWnd", [&] { return Values{H(mhWnd)}; }},
      [&] {
        msSource = sSource;
        HuntERR31::Check(hWndOutlook != 0, ERR_CANCEL,
                         sSource + " tried to lock the new Outlook window, but the Outlook window handle was 0");
        const std::string sClass = mTools::GetWndClassName(hWndOutlook);
        HuntERR31::Check(sClass == "rctrl_renwnd32" || sClass == "rctrl_notewnd32", ERR_CANCEL,
                         sSource +
                             " tried to lock the new Outlook window, but the window class name did not match an "
                             "Outlook class name");
        HuntERR31::Check(text::Left(mTools::GetWndCaption(hWndOutlook), 250) == text::Left(sCaption, 250), ERR_CANCEL,
                         sSource +
                             " tried to lock the new Outlook window, but the window caption did not match the "
                             "Outlook caption");
        mhWnd = hWndOutlook;
        const bool bLocked = SendLock();
        HuntERR31::Check(bLocked, ERR_SAVE_ONLY,
                         sSource + " tried to lock a new Outlook window, but the Send Message timed out.");
      });
  if (!bDone) {
    mhWnd = 0;
    mbDock = false;
  }
}

void WindowLock::LockComboBar(const office::CommandBarPtr& olComboBar, const std::string& sSource, bool bDoEvents) {
  HWND hWndComboBar = 0;
  std::int32_t BarPosition = 0;
  const bool bDone = TopLevel(
      {"WindowLock.LockComboBar(olComboBar,sSource,bDoEvents)",
       [&] {
         return Values{BarValue(olComboBar), sSource, bDoEvents};
       },
       "mhWnd,mbDock,hWndComboBar,BarPosition",
       [&] {
         return Values{H(mhWnd), mbDock, H(hWndComboBar), BarPosition};
       }},
      [&] {
        mbDoEvents = bDoEvents;
        msSource = sSource;
        HuntERR31::Check(olComboBar != nullptr, ERR_SAVE_ONLY,
                         sSource + " tried to lock the Combobar, but the ComboBar was Nothing");
        office::ObjectRef oParent;
        const bool bParent = IgnoreErrors([&] { oParent = olComboBar->Parent(); });
        HuntERR31::Check(bParent && !oParent.IsNothing(), ERR_SAVE_ONLY,
                         sSource + " tried to lock the Combobar, but the parent was Nothing");

        const office::CommandBarControlPtr oCButton = GetKeyButton(olComboBar);
        if (!oCButton->DescriptionText().empty()) {
          hWndComboBar = HandleFromText(oCButton->DescriptionText());
          BarPosition = oCButton->HelpContextId();
        }
        // The bar moved since its window was last found: find it again.
        if (hWndComboBar != 0 && BarPosition != olComboBar->Position()) {
          BarPosition = olComboBar->Position();
          UpdateComboBarInfo(oCButton, hWndComboBar, BarPosition, olComboBar->Name());
        }

        platform::Windows& w = Win();
        if (hWndComboBar != 0) {
          if (BarPosition == kFloating) {
            if (TextOf(hWndComboBar) == olComboBar->Name()) mhWnd = hWndComboBar;
          } else {
            const HWND hWndDock = w.GetParent(hWndComboBar);
            if (IsDockText(TextOf(hWndDock))) {
              mbDock = true;
              mhWnd = hWndDock;
            }
          }
        }

        // The Word e-mail editor's bar lies in a Word window.
        if (mhWnd == 0) {
          const bool bWord = oParent.Kind() == office::ObjectKind::Application && oParent.TypeName() == "Application" &&
                             oParent.Get().get() != static_cast<const void*>(G().golApp.get());
          if (bWord) mhWnd = FindWordDockHandle(oCButton, olComboBar->Position(), olComboBar->Name(), sSource);
        }

        // Last: the window under the centre of the bar's first control.
        if (mhWnd == 0 && olComboBar->Controls()->Count() >= 1) {
          IgnoreErrors([&] {
            const office::CommandBarControlPtr oFirst = olComboBar->Controls()->Item(1);
            const double x = oFirst->Left() + oFirst->Width() / 2.0;
            const double y = oFirst->Top() + oFirst->Height() / 2.0;
            mhWnd =
                w.WindowFromPoint({static_cast<std::int32_t>(std::trunc(x)), static_cast<std::int32_t>(std::trunc(y))});
          });
          if (mhWnd != 0) {
            if (TextOf(mhWnd) == olComboBar->Name()) {
              const bool bFloating = olComboBar->Position() == kFloating;
              if (!bFloating) oCButton->Parameter(HandleText(w.GetAncestor(mhWnd, platform::GA_ROOT)));
              oCButton->DescriptionText(HandleText(mhWnd));
              oCButton->HelpContextId(olComboBar->Position());
              if (!bFloating) {
                const HWND hWndParent = w.GetParent(mhWnd);
                if (IsDockText(TextOf(hWndParent))) {
                  mbDock = true;
                  mhWnd = hWndParent;
                }
              }
            } else {
              mhWnd = 0;  // the point shows another window
            }
          }
        }

        if (mhWnd != 0) {
          const bool bLocked = SendLock();
          HuntERR31::Check(bLocked, ERR_SAVE_ONLY,
                           sSource + " tried to lock the Combobar, but the Send Message timed out.");
        }
      });
  if (!bDone || mhWnd == 0) {
    mhWnd = 0;
    mbDock = false;
  }
}

office::CommandBarControlPtr WindowLock::GetKeyButton(const office::CommandBarPtr& olComboBar) {
  return PassOn({"WindowLock.GetKeyButton(olComboBar)", [&] { return Values{BarValue(olComboBar)}; }},
                [&]() -> office::CommandBarControlPtr {
                  if (office::CommandBarControlPtr oKey = olComboBar->FindControl({}, {}, std::string("Key")))
                    return oKey;
                  office::CommandBarControlPtr oKey =
                      olComboBar->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
                  oKey->Tag("Key");
                  oKey->Parameter("0");
                  oKey->TooltipText("0");
                  oKey->DescriptionText("0");
                  oKey->HelpContextId(olComboBar->Position());
                  oKey->Visible(false);
                  return oKey;
                });
}

void WindowLock::UpdateComboBarInfo(const office::CommandBarControlPtr& oCButton, HWND& hWndComboBar,
                                    std::int32_t BarPosition, const std::string& sCaption) {
  HWND hWndOutlook = 0;
  PassOn({"WindowLock.UpdateComboBarInfo(oCButton,hWndComboBar,BarPosition,sCaption)",
          [&] {
            return Values{ButtonValue(oCButton), H(hWndComboBar), BarPosition, sCaption};
          },
          "hWndOutlook", [&] { return Values{H(hWndOutlook)}; }},
         [&] {
           hWndOutlook = HandleFromText(oCButton->Parameter());
           if (BarPosition >= office::msoBarLeft && BarPosition <= office::msoBarBottom) {
             hWndComboBar = BarInDock(hWndOutlook, BarPosition, sCaption);
           } else if (BarPosition == kFloating) {
             hWndComboBar = Win().FindWindowEx(0, 0, "MsoCommandBar", sCaption.c_str());
           }
           oCButton->DescriptionText(HandleText(hWndComboBar));
           oCButton->HelpContextId(BarPosition);
         });
}

HWND WindowLock::FindWordDockHandle(const office::CommandBarControlPtr& oCButton, std::int32_t BarPosition,
                                    const std::string& sComobBarCaption, const std::string& sSource) {
  HWND hWndWord = 0, hWndBar = 0, hWndDock = 0;
  return TopLevel(
      {"WindowLock.FindWordDockHandle(oCButton,BarPosition,sComobBarCaption,sSource)",
       [&] {
         return Values{ButtonValue(oCButton), BarPosition, sComobBarCaption, sSource};
       },
       "hWndWord,hWndBar,hWndDock",
       [&] {
         return Values{H(hWndWord), H(hWndBar), H(hWndDock)};
       }},
      [&]() -> HWND {
        if (!oCButton || BarPosition == kFloating) return 0;
        platform::Windows& w = Win();
        for (HWND hWnd = w.FindWindowEx(0, 0, "OpusApp", nullptr); hWnd != 0;
             hWnd = w.FindWindowEx(0, hWnd, "OpusApp", nullptr)) {
          hWndBar = BarInDock(hWnd, BarPosition, sComobBarCaption);
          if (hWndBar != 0) {
            hWndWord = hWnd;
            break;
          }
        }
        if (hWndBar == 0) return 0;
        hWndDock = w.GetParent(hWndBar);
        HuntERR31::Check(IsDockText(mTools::GetWndCaption(hWndDock)), ERR_SAVE_ONLY,
                         sSource +
                             " tried to lock the Combobar, but the Word Doc Dock handle could not "
                             "be found.");
        oCButton->Parameter(HandleText(hWndWord));
        oCButton->DescriptionText(HandleText(hWndBar));
        oCButton->HelpContextId(BarPosition);
        mbDock = true;
        return hWndDock;
      },
      HWND{0});
}

void WindowLock::Unlock() {
  if (mhWnd == 0) return;
  platform::LRESULT lResult = 0;
  TopLevel(
      {"WindowLock.Class_Terminate",
       {},
       "mhWnd,mbDock,mbDoEvents,msSource",
       [&] {
         return Values{H(mhWnd), mbDock, mbDoEvents, msSource};
       },
       ERR_SAVE_ONLY},
      [&] {
        platform::Windows& w = Win();
        // Shown without moving, sizing, re-ordering or activating it.
        mShared::SWP("WindowLock.Class_Terminate", mhWnd,
                     static_cast<std::int32_t>(platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOZORDER |
                                               platform::SWP_NOACTIVATE | platform::SWP_SHOWWINDOW),
                     0, 0, 0, 0, static_cast<std::int32_t>(platform::HWND_NOTOPMOST));
        if (mbDock && mbDoEvents) w.DoEvents();
        platform::LRESULT answer = 0;
        lResult = w.SendMessageTimeout(mhWnd, platform::WM_SETREDRAW, kTrue, 0, kSmtoFlags, kUnlockTimeoutMs, &answer);
        HuntERR31::Check(lResult != 0, ERR_SAVE_ONLY,
                         msSource + " tried to lock a Window, but the Send Message timed out.");
        w.RedrawWindow(mhWnd, nullptr, platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);
      });
  mhWnd = 0;
  mbDock = false;
}

}  // namespace qy
