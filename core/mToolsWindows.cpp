/*
 * Recognises dialogs by the class names of a window and one of its children, searches descendants,
 * turns a key code into text, starts System Information and converts or repaints screen areas.
 * Apart from StartSysInfo, the public functions run their work as a lambda in PassOn, which lets
 * an error travel on to the caller, or in TopLevel, which ends it and returns the fallback given
 * last. The child search hands its criteria and its result through one shared state object, so a
 * second search started during the first would overwrite both.
 */
#include "core/mToolsWindows.h"

#include <algorithm>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/Win32.h"
#include "platform/win/Windows.h"

namespace qy::mTools {

using platform::HWND;
using platform::RECT;

namespace {

Variant H(HWND h) {
  return static_cast<std::int32_t>(h);
}
Variant HexH(HWND h) {
  return vb::Hex(static_cast<std::int32_t>(h));
}

// Window texts and class names come through a buffer of 255 characters.
constexpr std::size_t kMaxText = 254;

// The window's text as far as the buffer holds it; "" for no window.
std::string ReadCaption(HWND hWnd) {
  // An empty text is no error here, unlike in GetWndCaption; the child search needs that for
  // windows without a caption.
  return text::Left(Win().GetWindowText(hWnd), kMaxText);
}

// The child-window search of the process (not re-entrant).
struct EnumChildState {
  std::string msEnumeratedChildClassName;
  std::string msEnumeratedChildCaption;
  // Stays 0 until a child passes both tests of EnumChildWindowsCallBack.
  HWND mhWndEnumeratedChild = 0;
};
// Gives the search and its callback the same object. The lambda handed to EnumChildWindows
// captures nothing, so this is how the criteria reach the callback.
EnumChildState& Enumerated() {
  return P().State<EnumChildState>();
}

}  // namespace

// ---------------------------------------------------------------------------
// Texts and class names
// ---------------------------------------------------------------------------

std::string GetWndCaption(HWND hWnd) {
  // Declared outside the body because the reporting lambda captures them by reference and so shows
  // how far the body got. Other functions here follow the same pattern.
  std::string sCaption;
  std::int32_t lLen = 0;
  return PassOn({"mTools.GetWndCaption(hWnd)", [&] { return Values{HexH(hWnd)}; }, "sCaption,lLen",
                 [&] {
                   return Values{sCaption, lLen};
                 }},
                [&] {
                  sCaption = ReadCaption(hWnd);
                  lLen = static_cast<std::int32_t>(text::Len(sCaption));
                  // An empty caption and a failed read both give length 0 and cannot be told
                  // apart, so both raise.
                  HuntERR31::Check(lLen > 0, ERR_SAVE_ONLY, "GetWindowText failed");
                  return sCaption;
                });
}

std::string GetWndClassName(HWND hWnd) {
  std::string sBuffer;
  std::int32_t lLen = 0;
  return TopLevel(
      {"mTools.GetWndClassName(hWnd)", [&] { return Values{H(hWnd)}; }, "sBuffer,lLen",
       [&] {
         return Values{sBuffer, lLen};
       }},
      [&] {
        sBuffer = text::Left(Win().GetClassName(hWnd), kMaxText);
        lLen = static_cast<std::int32_t>(text::Len(sBuffer));
        // The error ends at TopLevel, which returns the empty string below. Callers can therefore
        // compare the result with a class name directly, without a separate test for failure.
        HuntERR31::Check(lLen > 0, ERR_CANCEL, "GetWndClassName failed");
        return sBuffer;
      },
      std::string());
}

// ---------------------------------------------------------------------------
// Built-in dialogs
// ---------------------------------------------------------------------------

HWND EditorOptionsHandle() {
  HWND hWndForeGround = 0, hWndChild = 0;
  return TopLevel(
      {"mTools.EditorOptionsHandle",
       {},
       "hWndForeGround,hWndChild",
       [&] {
         return Values{HexH(hWndForeGround), HexH(hWndChild)};
       },
       ERR_SAVE_ONLY},
      [&]() -> HWND {
        platform::Windows& w = Win();
        hWndForeGround = w.GetForegroundWindow();
        if (hWndForeGround == 0) return 0;
        if (GetWndClassName(hWndForeGround) != "NUIDialog") return 0;
        // With no previous child, class or title given, FindWindowEx returns the first direct
        // child in Z order, so only that one child is tested.
        hWndChild = w.FindWindowEx(hWndForeGround, 0, nullptr, nullptr);
        if (hWndChild == 0) return 0;
        if (GetWndClassName(hWndChild) != "NetUIHWND") return 0;
        return hWndForeGround;
      },
      HWND{0});
}

// Goes from general signs to particular ones: "#32770" is the class of standard dialog boxes, so
// the list control has to narrow it down, and the caption then rules out a window that passes the
// other tests.
HWND ColorCategoriesHandle() {
  HWND hWndActive = 0, hWndChild = 0;
  return TopLevel(
      {"mTools.ColorCategoriesHandle",
       {},
       "hWndActive,hWndChild",
       [&] {
         return Values{HexH(hWndActive), HexH(hWndChild)};
       },
       ERR_SAVE_ONLY},
      [&]() -> HWND {
        if (G().glOutlookVersion <= 11) return 0;
        platform::Windows& w = Win();
        // GetActiveWindow sees only windows of the calling thread's message queue.
        // EditorOptionsHandle asks for the foreground window instead, which may belong to any
        // thread.
        hWndActive = w.GetActiveWindow();
        if (hWndActive == 0) return 0;
        if (GetWndClassName(hWndActive) != "#32770") return 0;
        // GetDlgItem finds a direct child by its identifier, whatever its place among its
        // siblings. The class test after it confirms that the identifier belongs to the expected
        // kind of control.
        hWndChild = w.GetDlgItem(hWndActive, 4640);
        if (hWndChild == 0) return 0;
        if (GetWndClassName(hWndChild) != "SysListView32") return 0;
        // GetWndCaption raises for an empty caption and TopLevel turns that into 0, so a dialog
        // without a caption is not recognised either.
        if (GetWndCaption(hWndActive) == "Outlook Categories") return 0;
        return hWndActive;
      },
      HWND{0});
}

// The same test as in ColorCategoriesHandle, an identified child of the active window, but for any
// Outlook version and without a look at the caption.
HWND CustomizeDialogHandle() {
  HWND hWndActive = 0, hWndChild = 0;
  return TopLevel(
      {"mTools.CustomizeDialogHandle",
       {},
       "hWndActive,hWndChild",
       [&] {
         return Values{HexH(hWndActive), HexH(hWndChild)};
       },
       ERR_SAVE_ONLY},
      [&]() -> HWND {
        platform::Windows& w = Win();
        hWndActive = w.GetActiveWindow();
        if (hWndActive == 0) return 0;
        if (GetWndClassName(hWndActive) != "bosa_sdm_Mso96") return 0;
        hWndChild = w.GetDlgItem(hWndActive, 36);
        if (hWndChild == 0) return 0;
        if (GetWndClassName(hWndChild) != "RichEdit20W") return 0;
        return hWndActive;
      },
      HWND{0});
}

// ---------------------------------------------------------------------------
// The child-window search
// ---------------------------------------------------------------------------

HWND FindEnumeratedChildWindow(HWND hWnd, const std::string& sClassName, const std::string& sCaption) {
  EnumChildState& st = Enumerated();
  return TopLevel(
      {"mTools.FindEnumeratedChildWindow(hWnd,sClassName,sCaption)",
       [&] {
         return Values{H(hWnd), sClassName, sCaption};
       },
       "mhWndEnumeratedChild", [&] { return Values{H(st.mhWndEnumeratedChild)}; }, ERR_SAVE_ONLY},
      [&]() -> HWND {
        // Reset before anything else, so that neither the result nor the error report can carry a
        // handle from an earlier search.
        st.mhWndEnumeratedChild = 0;
        st.msEnumeratedChildClassName = sClassName;
        st.msEnumeratedChildCaption = sCaption;
        if (hWnd == 0) return 0;
        // The lambda turns the callback's -1 and 0 into true (go on) and false (stop), so a run to
        // the end means that nothing matched. An error in the callback also stops the run, because
        // its fallback is 0, but the stored handle is then still 0 and so is the result.
        const bool bCompleted =
            Win().EnumChildWindows(hWnd, [](HWND hWndChild) { return EnumChildWindowsCallBack(hWndChild, 0) != 0; });
        return bCompleted ? 0 : st.mhWndEnumeratedChild;
      },
      HWND{0});
}

// Takes its criteria from the shared state; lParam only appears in the error report.
std::int32_t EnumChildWindowsCallBack(HWND hWnd, std::int32_t lParam) {
  EnumChildState& st = Enumerated();
  bool blnSuccess = true;
  return TopLevel(
      {"mTools.EnumChildWindowsCallBack(hWnd,lParam)",
       [&] {
         return Values{H(hWnd), lParam};
       },
       "blnSuccess,mhWndEnumeratedChild,msEnumeratedChildClassName,msEnumeratedChildCaption",
       [&] {
         return Values{blnSuccess, H(st.mhWndEnumeratedChild), st.msEnumeratedChildClassName,
                       st.msEnumeratedChildCaption};
       },
       ERR_SAVE_ONLY},
      [&]() -> std::int32_t {
        // The fragment may stand anywhere in the name: "Edit" accepts "RichEdit20W", "edit" does
        // not. A class name that cannot be read is "" and fails every non-empty fragment. The
        // caption is read only for a child that passes this test.
        if (!st.msEnumeratedChildClassName.empty() &&
            GetWndClassName(hWnd).find(st.msEnumeratedChildClassName) == std::string::npos) {
          blnSuccess = false;
        }
        // A window without a caption holds no caption fragment:
        // it does not match, and the search goes on.
        if (blnSuccess && !st.msEnumeratedChildCaption.empty() &&
            ReadCaption(hWnd).find(st.msEnumeratedChildCaption) == std::string::npos) {
          blnSuccess = false;
        }
        if (!blnSuccess) return -1;
        // The return value only ends the enumeration; the handle itself reaches
        // FindEnumeratedChildWindow through the state.
        st.mhWndEnumeratedChild = hWnd;
        return 0;
      },
      std::int32_t{0});
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

std::string CharFromKeyCode(std::int16_t KeyCode) {
  std::uint32_t lKeyboardLayout = 0;
  std::int32_t iKeyAscii = 0;
  std::int32_t lReturn = 0;
  return PassOn(
      {"mTools.CharFromKeyCode(KeyCode)", [&] { return Values{KeyCode}; }, "lKeyboardLayout,iKeyAscii,lReturn",
       [&] {
         return Values{static_cast<std::int32_t>(lKeyboardLayout), iKeyAscii, lReturn};
       },
       ERR_CANCEL},
      [&] {
        platform::Windows& w = Win();
        // One byte for each virtual key, so that Shift, Caps Lock or AltGr at this moment
        // influences the character.
        std::uint8_t keyState[256] = {};
        HuntERR31::Check(w.GetKeyboardState(keyState), ERR_CANCEL,
                         "The GetKeyboardState did not return a valid result");
        // Thread 0 stands for the calling thread.
        lKeyboardLayout = w.GetKeyboardLayout(0);
        char16_t buffer[2] = {};
        // The step through the unsigned 16-bit type prevents sign extension: a KeyCode of -1
        // becomes 65535, not 4294967295.
        const auto vk = static_cast<std::uint32_t>(static_cast<std::uint16_t>(KeyCode));
        // A dead key is translated again until it no longer reports one.
        do {
          lReturn = w.ToUnicodeEx(vk, 0, keyState, buffer, 2, 0, lKeyboardLayout);
        } while (lReturn < 0);
        // 0 means that the key has no character under this layout, as with F1.
        HuntERR31::Check(lReturn > 0, ERR_CANCEL, "The KeyCode conversion did not return a valid result");
        iKeyAscii = buffer[0];
        // The call can deliver two units; both count as success, but only the first is returned.
        return text::FromUtf16(std::u16string(1, buffer[0]));
      });
}

// ---------------------------------------------------------------------------
// System Information
// ---------------------------------------------------------------------------

void StartSysInfo() {
  // Turns true only after the process was created, so an error, a program that is not found and a
  // failed start all lead to the same message.
  bool bStarted = false;
  const bool bDone = IgnoreErrors([&] {
    std::filesystem::path sPath = mShared::ReadRegistry(platform::HKEY_LOCAL_MACHINE,
                                                        "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", "", true)
                                      .Text();
    // A path from the registry is taken as it stands and put to the test by CreateProcess. Only
    // the path built from the shared tools folder is looked up on disk first.
    bool bFound = !sPath.empty();
    if (!bFound) {
      const std::string sFolder =
          mShared::ReadRegistry(platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                                "", true)
              .Text();
      sPath = std::filesystem::path(sFolder) / "MSINFO32.EXE";
      bFound = mFiles::FileExists(sPath);
    }
    if (bFound) {
      // The program by its path, with no command line to parse.
      platform::Processes& processes = P().machine().processes();
      platform::ProcessInformation info;
      if (processes.CreateProcess(sPath, {sPath.string()}, {}, info)) {
        // Closing the handle does not end the program; nothing here waits for it.
        processes.CloseHandle(info.hProcess);
        bStarted = true;
      }
    }
  });
  // IgnoreErrors gives false when the body raised. The swallowed error is cleared so that it does
  // not stay pending after a function that reports none.
  if (!bDone) HuntERR31::ClearPending();
  if (bStarted) return;
  // Showing the message may fail as well, and that error must not reach the caller either.
  IgnoreErrors([] { mTools::DialogBox("System Information Is unavailable at this time.", 0, ""); });
  HuntERR31::ClearPending();
}

// ---------------------------------------------------------------------------
// Coordinates and repainting
// ---------------------------------------------------------------------------

void ScalePoint(platform::POINT& pntPoint, bool bPixelsToTwips) {
  // The copy keeps the input for the error report. The caller's point is assigned once, after both
  // conversions, so it stays unchanged if one of them raises.
  const platform::POINT pntIn = pntPoint;
  PassOn({"mTools.ScalePoint(pntPoint.x,pntPoint.y,bPixelsToTwips)",
          [&] {
            return Values{pntIn.x, pntIn.y, bPixelsToTwips};
          }},
         [&] {
           platform::Windows& w = Win();
           // A twip is 1/1440 inch. At 96 pixels per inch a pixel has 15 twips: 10 pixels become
           // 150 twips, and 100 twips become 6.67 and so 7 pixels. Each axis has its own factor
           // because the resolutions may differ.
           const double twipsPerPixelX = 1440.0 / w.LogPixelsX();
           const double twipsPerPixelY = 1440.0 / w.LogPixelsY();
           std::int32_t x, y;
           if (bPixelsToTwips) {
             x = vb::CLng(twipsPerPixelX * pntIn.x);
             y = vb::CLng(twipsPerPixelY * pntIn.y);
           } else {
             x = vb::CLng(pntIn.x / twipsPerPixelX);
             y = vb::CLng(pntIn.y / twipsPerPixelY);
           }
           pntPoint = {x, y};
         });
}

namespace {

// Windows' rule for SubtractRect: the first rectangle loses the part of the
// second only when what remains is a rectangle (the second covers it over
// its full height or width from one side); covered whole, nothing remains.
RECT SubtractRect(const RECT& from, const RECT& cut) {
  if (from.left >= from.right || from.top >= from.bottom) return {};
  // Clipping to the first rectangle lets a cut that sticks out still count as reaching the edge.
  // In left, top, right, bottom order, {0,0,800,600} and the cut {600,-5,900,700} overlap in
  // {600,0,800,600}, which leaves {0,0,600,600}.
  const RECT overlap{std::max(from.left, cut.left), std::max(from.top, cut.top), std::min(from.right, cut.right),
                     std::min(from.bottom, cut.bottom)};
  // Rectangles that merely touch have no overlap, because right and bottom lie just outside the
  // area.
  if (overlap.left >= overlap.right || overlap.top >= overlap.bottom) return from;
  if (overlap == from) return {};
  RECT rest = from;
  if (overlap.top == from.top && overlap.bottom == from.bottom) {
    // At most one side can match here, since a cut that covers everything has already returned.
    if (overlap.left == from.left) {
      rest.left = overlap.right;
    } else if (overlap.right == from.right) {
      rest.right = overlap.left;
    }
  } else if (overlap.left == from.left && overlap.right == from.right) {
    if (overlap.top == from.top) {
      rest.top = overlap.bottom;
    } else if (overlap.bottom == from.bottom) {
      rest.bottom = overlap.top;
    }
  }
  // Still the whole first rectangle when no branch applied. A strip {200,0,400,600} in the middle
  // of {0,0,800,600}, for example, would leave two pieces.
  return rest;
}

// WM_SETREDRAW's True: all bits of the 32-bit flag set.
constexpr platform::WPARAM kTrue = 0xFFFFFFFFu;

}  // namespace

// Unlocks the window, paints it and locks it again. The order matters because a window with
// redrawing switched off does not show what is painted.
void RedrawClient(HWND hWndClient, HWND hWndCEPane) {
  platform::LRESULT lResult = 0;
  PassOn({"mTools.RedrawClient(hWndClient,hWndCEPane)",
          [&] {
            return Values{H(hWndClient), H(hWndCEPane)};
          },
          "lResult", [&] { return Values{static_cast<std::int32_t>(lResult)}; }},
         [&] {
           platform::Windows& w = Win();
           RECT rectClient;
           w.GetClientRect(hWndClient, rectClient);
           // The frame that holds the docked pane, in the client's coordinates.
           const HWND hWndFrame = w.GetParent(w.GetParent(hWndCEPane));
           RECT rectPane;
           w.GetWindowRect(hWndFrame, rectPane);
           platform::POINT corners[2] = {{rectPane.left, rectPane.top}, {rectPane.right, rectPane.bottom}};
           // GetWindowRect gives screen coordinates, while the client rectangle starts at 0,0.
           // Mapping from window 0, the screen, gives both the same origin before one is
           // subtracted from the other.
           w.MapWindowPoints(0, hWndClient, corners, 2);
           rectPane = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
           const RECT rectRedraw = SubtractRect(rectClient, rectPane);

           // The timeout of 500 milliseconds keeps a window that does not answer from blocking the
           // caller for good.
           lResult = w.SendMessageTimeout(hWndClient, platform::WM_SETREDRAW, kTrue, 0,
                                          platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG, 500, nullptr);
           // 0 means that the unlocking message failed or timed out. Nothing is painted then, and
           // the locking message is not sent.
           if (lResult == 0) return;
           // RDW_UPDATENOW paints before the call returns. Otherwise the painting could wait for a
           // later message and meet a window that is locked again.
           w.RedrawWindow(hWndClient, &rectRedraw,
                          platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);
           w.SendMessageTimeout(hWndClient, platform::WM_SETREDRAW, 0, 0,
                                platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG, 500, nullptr);
         });
}

}  // namespace qy::mTools
