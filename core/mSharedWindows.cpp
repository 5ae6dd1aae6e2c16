#include "core/mSharedWindows.h"

#include <limits>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/win/Windows.h"

namespace qy::mShared {

using platform::HWND;
using platform::RECT;

namespace {

Variant H(HWND h) {
  return static_cast<std::int32_t>(h);
}

// Coordinates add and subtract as 32-bit numbers that must not overflow.
std::int32_t Checked(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    Raise(VBERR_OVERFLOW, "Overflow");
  return static_cast<std::int32_t>(v);
}
std::int32_t Add(std::int32_t a, std::int32_t b) {
  return Checked(std::int64_t{a} + b);
}
std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return Checked(std::int64_t{a} - b);
}

// The centre of [a, b] less half of length, as a whole number (halves to even).
std::int32_t CentredEdge(std::int32_t a, std::int32_t b, std::int32_t length) {
  return vb::CLng(Add(a, b) / 2.0 - length / 2.0);
}

// The screen's twips per pixel (1440 twips make an inch).
double TwipsPerPixelX() {
  return 1440.0 / Win().LogPixelsX();
}
double TwipsPerPixelY() {
  return 1440.0 / Win().LogPixelsY();
}

std::int32_t ScreenWidthPixels() {
  return Win().GetSystemMetrics(platform::SM_CXSCREEN);
}
std::int32_t ScreenHeightPixels() {
  return Win().GetSystemMetrics(platform::SM_CYSCREEN);
}

Values RectValues(const RECT& r) {
  return Values{r.left, r.right, r.top, r.bottom};
}

// SWP's flags and insert-after value are 32-bit numbers; HWND_TOPMOST (-1)
// and HWND_NOTOPMOST (-2) keep their bits.
HWND InsertAfter(std::int32_t lPosition) {
  return static_cast<HWND>(lPosition);
}

// The work area of the monitor holding rect, or else the primary work area.
bool WorkAreaOf(const RECT& rect, std::uint32_t& hMon, RECT& work) {
  platform::Windows& w = Win();
  hMon = w.MonitorFromRect(rect, platform::MONITOR_DEFAULTTONULL);
  if (hMon != 0) {
    platform::MONITORINFO info;
    info.cbSize = sizeof info;
    if (!w.GetMonitorInfo(hMon, info)) return false;
    work = info.rcWork;
    return true;
  }
  return w.SystemParametersInfo(platform::SPI_GETWORKAREA, 0, &work, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// WindowObject
// ---------------------------------------------------------------------------

WindowObject::WindowObject(std::shared_ptr<outlook::Explorer> explorer) {
  if (!explorer) return;
  kind_ = Kind::Explorer;
  typeName_ = "Explorer";
  caption_ = [explorer] { return explorer->Caption(); };
  get_ = [explorer](Member m) -> double {
    switch (m) {
      case Member::Left:
        return explorer->Left();
      case Member::Top:
        return explorer->Top();
      case Member::Width:
        return explorer->Width();
      default:
        return explorer->Height();
    }
  };
  set_ = [explorer](Member m, double v) {
    if (m == Member::Left) {
      explorer->Left(vb::CLng(v));
    } else {
      explorer->Top(vb::CLng(v));
    }
  };
}

WindowObject::WindowObject(std::shared_ptr<outlook::Inspector> inspector) {
  if (!inspector) return;
  kind_ = Kind::Inspector;
  typeName_ = "Inspector";
  caption_ = [inspector] { return inspector->Caption(); };
  get_ = [inspector](Member m) -> double {
    switch (m) {
      case Member::Left:
        return inspector->Left();
      case Member::Top:
        return inspector->Top();
      case Member::Width:
        return inspector->Width();
      default:
        return inspector->Height();
    }
  };
  set_ = [inspector](Member m, double v) {
    if (m == Member::Left) {
      inspector->Left(vb::CLng(v));
    } else {
      inspector->Top(vb::CLng(v));
    }
  };
}

void WindowObject::Check() const {
  if (kind_ == Kind::Nothing) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
}

std::string WindowObject::Caption() const {
  Check();
  return caption_();
}
double WindowObject::Left() const {
  Check();
  return get_(Member::Left);
}
double WindowObject::Top() const {
  Check();
  return get_(Member::Top);
}
double WindowObject::Width() const {
  Check();
  return get_(Member::Width);
}
double WindowObject::Height() const {
  Check();
  return get_(Member::Height);
}
void WindowObject::Left(double value) {
  Check();
  set_(Member::Left, value);
}
void WindowObject::Top(double value) {
  Check();
  set_(Member::Top, value);
}

namespace {
Variant ObjectValue(const WindowObject& o) {
  return o.IsNothing() ? Variant::Object("Nothing", false) : Variant::Object(o.TypeName());
}
}  // namespace

// ---------------------------------------------------------------------------
// SetWindowPos
// ---------------------------------------------------------------------------

bool SWP(const std::string& sErrIn, HWND hWnd, std::int32_t lFlags, std::int32_t Left, std::int32_t Top,
         std::int32_t Width, std::int32_t Height, std::int32_t lPosition) {
  if (hWnd == 0) return false;
  return TopLevel(
      {"mShared.SWP(sErrIn,hWnd,lFlags,Left,Top,Width,Height,lPosition)",
       [&] { return Values{sErrIn, H(hWnd), lFlags, Left, Top, Width, Height, lPosition}; },
       {},
       {},
       ERR_SAVE_ONLY},
      [&] {
        const bool bResult = Win().SetWindowPos(hWnd, InsertAfter(lPosition), Left, Top, Width, Height,
                                                static_cast<std::uint32_t>(lFlags));
        HuntERR31::Check(bResult, ERR_SAVE_ONLY, "Set Window Position failed");
        return true;
      },
      false);
}

// ---------------------------------------------------------------------------
// Centring
// ---------------------------------------------------------------------------

void GetCenteredRect(const RECT& rectDialog, RECT& rectOwner, RECT& rectCentered) {
  std::uint32_t hMon = 0;
  bool bOffset = false;  // a work area was obtained
  PassOn({"mShared.GetCenteredRect(rectDialog.Left,rectDialog.Right,rectDialog.Top,rectDialog.Bottom)",
          [&] { return RectValues(rectDialog); },
          "hMon,bOffset,rectCentered.bottom,rectCentered.left,rectCentered.right,rectCentered.Top",
          [&] {
            return Values{static_cast<std::int32_t>(hMon),
                          bOffset,
                          rectCentered.bottom,
                          rectCentered.left,
                          rectCentered.right,
                          rectCentered.top};
          }},
         [&] {
           RECT work;
           bOffset = WorkAreaOf(rectOwner, hMon, work);
           if (bOffset) {
             auto clamp = [](std::int32_t& v, std::int32_t low, std::int32_t high) {
               if (v < low) v = low;
               if (v > high) v = high;
             };
             clamp(rectOwner.left, work.left, work.right);
             clamp(rectOwner.right, work.left, work.right);
             clamp(rectOwner.top, work.top, work.bottom);
             clamp(rectOwner.bottom, work.top, work.bottom);
           }
           const std::int32_t width = Sub(rectDialog.right, rectDialog.left);
           const std::int32_t height = Sub(rectDialog.bottom, rectDialog.top);
           rectCentered.left = CentredEdge(rectOwner.left, rectOwner.right, width);
           rectCentered.top = CentredEdge(rectOwner.top, rectOwner.bottom, height);
           rectCentered.right = Add(rectCentered.left, width);
           rectCentered.bottom = Add(rectCentered.top, height);
           if (!bOffset) return;

           if (rectCentered.left < work.left) {
             rectCentered.left = work.left;
             rectCentered.right = Add(work.left, width);
           } else if (rectCentered.right > work.right) {
             const std::int32_t overshoot = Sub(rectCentered.right, work.right);
             rectCentered.left = Sub(rectCentered.left, overshoot);
             rectCentered.right = work.right;
           }
           if (rectCentered.top < work.top) {
             rectCentered.top = work.top;
             rectCentered.bottom = Add(work.top, height);
           } else if (rectCentered.bottom > work.bottom) {
             const std::int32_t overshoot = Sub(rectCentered.bottom, work.bottom);
             rectCentered.top = Sub(rectCentered.top, overshoot);
             rectCentered.bottom = work.bottom;
           }
         });
}

void CenterToRect(HWND hWnd, RECT& rectOwner, std::int32_t lPosition, std::int32_t lFlags) {
  RECT rectCentered;
  const RECT rectOwnerIn = rectOwner;
  PassOn({"mShared.CenterToRect(hWnd,rectOwner.Left,rectOwner.Right,rectOwner.Top,rectOwner.Bottom,lPosition,lFlags)",
          [&] {
            return Values{H(hWnd), rectOwnerIn.left, rectOwnerIn.right, rectOwnerIn.top, rectOwnerIn.bottom, lPosition,
                          lFlags};
          },
          "rectCentered.bottom,rectCentered.left,rectCentered.right,rectCentered.Top",
          [&] {
            return Values{rectCentered.bottom, rectCentered.left, rectCentered.right, rectCentered.top};
          },
          ERR_SAVE_ONLY},
         [&] {
           HuntERR31::Check(hWnd != 0, ERR_SAVE_ONLY, "There was no hWnd to center the window to");
           RECT rectDialog;
           HuntERR31::Check(Win().GetWindowRect(hWnd, rectDialog), ERR_SAVE_ONLY,
                            "GetWindowRect failed for the rectDialog");
           GetCenteredRect(rectDialog, rectOwner, rectCentered);
           const bool bPlaced =
               SWP("mShared.CenterToRect", hWnd, lFlags | static_cast<std::int32_t>(platform::SWP_NOSIZE),
                   rectCentered.left, rectCentered.top, 0, 0, lPosition);
           HuntERR31::Check(bPlaced, ERR_SAVE_ONLY, "The center to window function failed to SetWindowPos");
         });
}

bool CenterToWindowRect(HWND hWnd, HWND hWndOwner, std::int32_t lPosition, std::int32_t lFlags) {
  if (hWndOwner == 0) return false;
  RECT rectOwner;
  const bool bDone = TopLevel({"mShared.CenterToWindowRect(hWnd,hWndOwner,lPosition,lFlags)",
                               [&] {
                                 return Values{H(hWnd), H(hWndOwner), lPosition, lFlags};
                               },
                               "rectOwner.Left,rectOwner.Right,rectOwner.Top,rectOwner.Bottom",
                               [&] { return RectValues(rectOwner); }, ERR_SAVE_ONLY},
                              [&] {
                                HuntERR31::Check(Win().GetWindowRect(hWndOwner, rectOwner), ERR_SAVE_ONLY,
                                                 "The GetWindowRect failed for the owner window");
                                CenterToRect(hWnd, rectOwner, lPosition, lFlags);
                              });
  if (bDone) return true;
  return CenterToForegroundMonitor(hWnd, lPosition, lFlags);
}

bool CenterWindowToSelf(HWND hWnd, std::int32_t lPosition, std::int32_t lFlags) {
  return PassOn({"mShared.CenterWindowToSelf(hWnd,lPosition,lFlags)",
                 [&] {
                   return Values{H(hWnd), lPosition, lFlags};
                 },
                 {},
                 {},
                 ERR_SAVE_ONLY},
                [&] { return CenterToWindowRect(hWnd, hWnd, lPosition, lFlags); });
}

bool CenterToRegRect(HWND hWnd, const std::string& sRegName, std::int32_t lPosition, std::int32_t lFlags) {
  RECT rectOwner;
  const bool bDone =
      TopLevel({"mShared.CenterToRegRect(hWnd,sRegName,lPosition,lFlags)",
                [&] {
                  return Values{H(hWnd), sRegName, lPosition, lFlags};
                },
                "gsAppTitle,rectOwner.Left,rectOwner.Right,rectOwner.Top,rectOwner.Bottom",
                [&] {
                  return Values{G().gsAppTitle, rectOwner.left, rectOwner.right, rectOwner.top, rectOwner.bottom};
                },
                ERR_SAVE_ONLY},
               [&] {
                 rectOwner.left = vb::CLng(GetRegSetting(sRegName, "OwnerLeft", 0));
                 rectOwner.right = vb::CLng(GetRegSetting(sRegName, "OwnerRight", ScreenWidthPixels()));
                 rectOwner.top = vb::CLng(GetRegSetting(sRegName, "OwnerTop", 0));
                 rectOwner.bottom = vb::CLng(GetRegSetting(sRegName, "OwnerBottom", ScreenHeightPixels()));
                 CenterToRect(hWnd, rectOwner, lPosition, lFlags);
               });
  if (bDone) return true;
  return CenterToForegroundMonitor(hWnd, lPosition, lFlags);
}

void GetForegroundMonitorRect(RECT& rect) {
  HWND hWndForegroundWindow = 0;
  std::uint32_t hMon = 0;
  const bool bDone =
      TopLevel({"mShared.GetForegroundMonitorRect",
                {},
                "hWndForegroundWindow,hMon",
                [&] {
                  return Values{H(hWndForegroundWindow), static_cast<std::int32_t>(hMon)};
                },
                ERR_SAVE_ONLY},
               [&] {
                 platform::Windows& w = Win();
                 hWndForegroundWindow = w.GetForegroundWindow();
                 if (hWndForegroundWindow == 0) hWndForegroundWindow = w.GetDesktopWindow();
                 hMon = w.MonitorFromWindow(hWndForegroundWindow, platform::MONITOR_DEFAULTTONULL);
                 if (hMon != 0) {
                   platform::MONITORINFO info;
                   info.cbSize = sizeof info;
                   HuntERR31::Check(w.GetMonitorInfo(hMon, info), ERR_SAVE_ONLY, "GetMonitorInfoA failed");
                   rect = info.rcWork;
                 } else {
                   RECT work;
                   HuntERR31::Check(w.SystemParametersInfo(platform::SPI_GETWORKAREA, 0, &work, 0), ERR_SAVE_ONLY,
                                    "SystemParametersInfo failed");
                   rect = work;
                 }
               });
  if (!bDone) rect = {0, 0, ScreenWidthPixels(), ScreenHeightPixels()};
}

bool CenterToForegroundMonitor(HWND hWnd, std::int32_t lPosition, std::int32_t lFlags) {
  RECT rectMonitor;
  return TopLevel(
      {"mShared.CenterToForegroundMonitor(hWnd,lPosition,lFlags)",
       [&] {
         return Values{H(hWnd), lPosition, lFlags};
       },
       "rectMonitor.bottom,rectMonitor.left,rectMonitor.right,rectMonitor.Top",
       [&] {
         return Values{rectMonitor.bottom, rectMonitor.left, rectMonitor.right, rectMonitor.top};
       },
       ERR_SAVE_ONLY},
      [&] {
        GetForegroundMonitorRect(rectMonitor);
        RECT rectWindow;
        HuntERR31::Check(Win().GetWindowRect(hWnd, rectWindow), ERR_SAVE_ONLY, "GetWindowRect failed");
        const std::int32_t x = CentredEdge(rectMonitor.left, rectMonitor.right, Sub(rectWindow.right, rectWindow.left));
        const std::int32_t y = CentredEdge(rectMonitor.top, rectMonitor.bottom, Sub(rectWindow.bottom, rectWindow.top));
        const std::int32_t flags =
            lFlags | static_cast<std::int32_t>(platform::SWP_NOSIZE | platform::SWP_NOOWNERZORDER);
        HuntERR31::Check(SWP("mShared.CenterToForegroundMonitor", hWnd, flags, x, y, 0, 0, lPosition), ERR_SAVE_ONLY,
                         "SetWindowPos failed");
        return true;
      },
      false);
}

// ---------------------------------------------------------------------------
// Forms and kept rectangles
// ---------------------------------------------------------------------------

void CenterObjToScreen(const WindowObject& objWindow) {
  std::string sCaption;
  TopLevel({"mShared.CenterObjToScreen(objWindow)", [&] { return Values{ObjectValue(objWindow)}; }, "objWindow.Caption",
            [&] { return Values{sCaption}; }, ERR_SAVE_ONLY},
           [&] {
             HuntERR31::Check(!objWindow.IsNothing(), ERR_SAVE_ONLY, "There was no object to center");
             WindowObject o = objWindow;
             sCaption = o.Caption();
             const double screenWidth = ScreenWidthPixels() * TwipsPerPixelX();
             const double screenHeight = ScreenHeightPixels() * TwipsPerPixelY();
             o.Left(screenWidth / 2 - o.Width() / 2);
             o.Top(screenHeight / 2 - o.Height() / 2);
           });
}

void SaveObjRect(const std::string& sSection, const WindowObject& objWindow, bool bXML) {
  std::string sCaption;
  PassOn({"mShared.SaveObjRect(sSection,objWindow,bXML)",
          [&] {
            return Values{sSection, ObjectValue(objWindow), bXML};
          },
          "objWindow.Caption", [&] { return Values{sCaption}; }, ERR_SAVE_ONLY},
         [&] {
           RECT r;
           double left = 0;
           if (!IgnoreErrors([&] { left = objWindow.Left(); })) {
             sCaption = "There was no object";
             GetForegroundMonitorRect(r);
           } else {
             sCaption = objWindow.Caption();
             r.left = vb::CLng(left);
             r.right = vb::CLng(left + objWindow.Width());
             r.top = vb::CLng(objWindow.Top());
             r.bottom = vb::CLng(objWindow.Top() + objWindow.Height());
             if (!objWindow.InPixels()) {
               r.left = vb::CLng(r.left / TwipsPerPixelX());
               r.right = vb::CLng(r.right / TwipsPerPixelX());
               r.top = vb::CLng(r.top / TwipsPerPixelY());
               r.bottom = vb::CLng(r.bottom / TwipsPerPixelY());
             }
           }
           const std::pair<const char*, std::int32_t> values[] = {
               {"OwnerLeft", r.left}, {"OwnerRight", r.right}, {"OwnerTop", r.top}, {"OwnerBottom", r.bottom}};
           for (const auto& [name, value] : values) {
             if (bXML) {
               mSettings::SaveXMLSetting(sSection, name, value);
             } else {
               SaveRegSetting(sSection, name, value);
             }
           }
         });
}

}  // namespace qy::mShared
