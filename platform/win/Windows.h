// The user-interface core of the emulated Windows, one per emulated process:
// the window tree with its z-order, window procedures and messages, the one
// UI thread's message loop with its timers, the keyboard and mouse, the
// screen and its monitors, fonts and device contexts, and a small process
// table. Calls are shaped like their Win32 namesakes; handles are 32-bit
// numbers and texts are UTF-8.
//
// A window is a Unicode or an ANSI window (WindowSpec::unicode: the class was
// registered with RegisterClassW or RegisterClassA). The unsuffixed calls are
// the Unicode ("W") forms, their texts in UTF-8; the "A" forms take and give
// texts in the system's ANSI code page (platform/Ansi.h). Windows converts
// between the two as the window needs: a Unicode window that gets the A form
// receives the text converted from the code page, an ANSI window that gets
// the W form receives it converted to the code page, whatever that cannot
// hold as "?". Every window procedure here reads its texts as UTF-8; an ANSI
// window's texts are what survives the code page.
//
// The loop is deterministic: time comes only from the machine's Clock (its
// tick count; switch to a virtual clock before setting timers). With a
// virtual clock Advance() moves time forward timer by timer; with the system
// clock waiting for a timer sleeps for real. Nothing runs on its own: posted
// messages, key input and due timers are handled when the thread pumps
// messages (DoEvents, Advance, RunModal). Everything runs on one thread.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/Win32.h"
#include "platform/win/Types.h"

namespace qy::platform {

// ---------------------------------------------------------------------------
// Procedures
// ---------------------------------------------------------------------------

// A window procedure. Call Windows::DefWindowProc for what it does not handle.
using WNDPROC = std::function<LRESULT(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam)>;
// A timer callback: (window, WM_TIMER, timer id, tick count).
using TIMERPROC = std::function<void(HWND hwnd, std::uint32_t msg, std::uintptr_t idEvent, std::uint32_t time)>;
// A thread's hook procedure (SetWindowsHookEx); WH_CBT's HCBT_ACTIVATE gets
// the window about to be activated as wParam.
using HOOKPROC = std::function<LRESULT(int code, WPARAM wParam, LPARAM lParam)>;
using HHOOK = std::uint32_t;
inline constexpr int WH_CBT = 5;
inline constexpr int HCBT_ACTIVATE = 5;

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_ENABLE = 0x000A;
inline constexpr std::uint32_t WM_SETREDRAW = 0x000B;
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;  // lParam: const char* (UTF-8, NUL-terminated)
inline constexpr std::uint32_t WM_GETTEXT = 0x000D;  // wParam: buffer size, lParam: char* buffer
inline constexpr std::uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr std::uint32_t WM_SETFONT = 0x0030;  // wParam: HFONT, lParam: redraw
inline constexpr std::uint32_t WM_GETFONT = 0x0031;
inline constexpr std::uint32_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr std::uint32_t WM_NOTIFY = 0x004E;
inline constexpr std::uint32_t WM_NCDESTROY = 0x0082;
inline constexpr std::uint32_t WM_NCACTIVATE = 0x0086;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_SYSCHAR = 0x0106;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_HOTKEY = 0x0312;  // wParam: the hot key's id; lParam: modifiers | vk << 16
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
// The second left press in the double-click time and rectangle on the same
// window, in place of its WM_LBUTTONDOWN, for a window whose class has
// CS_DBLCLKS.
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_APP = 0x8000;
// List and combo boxes: texts as char* buffers in lParam (UTF-8); a
// selection change by the user's keys notifies the parent with WM_COMMAND
// (the id, and LBN_SELCHANGE / CBN_SELCHANGE in the high word).
inline constexpr std::uint32_t LB_SETCURSEL = 0x0186;
inline constexpr std::uint32_t LB_GETCURSEL = 0x0188;
inline constexpr std::uint32_t LB_GETTEXT = 0x0189;
inline constexpr std::uint32_t LB_GETCOUNT = 0x018B;
inline constexpr std::uint32_t CB_GETCOUNT = 0x0146;
inline constexpr std::uint32_t CB_GETCURSEL = 0x0147;
inline constexpr std::uint32_t CB_GETLBTEXT = 0x0148;
inline constexpr std::uint32_t CB_GETLBTEXTLEN = 0x0149;
inline constexpr std::uint32_t CB_SETCURSEL = 0x014E;
inline constexpr std::uint32_t LBN_SELCHANGE = 1;
inline constexpr std::uint32_t CBN_SELCHANGE = 1;
inline constexpr std::int64_t LB_ERR = -1;

// WM_ACTIVATE states.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
// WM_SYSCOMMAND commands.
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;
// Mouse-message key flags (wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// SendMessageTimeout flags.
inline constexpr std::uint32_t SMTO_NORMAL = 0x0000;
inline constexpr std::uint32_t SMTO_BLOCK = 0x0001;
inline constexpr std::uint32_t SMTO_ABORTIFHUNG = 0x0002;
inline constexpr std::uint32_t SMTO_NOTIMEOUTIFNOTHUNG = 0x0008;

// Error codes of the user-interface calls.
inline constexpr long ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr long ERROR_INVALID_INDEX = 1413;
inline constexpr long ERROR_CONTROL_ID_NOT_FOUND = 1421;
inline constexpr long ERROR_TIMEOUT = 1460;
inline constexpr long ERROR_INVALID_MONITOR_HANDLE = 1461;

// ---------------------------------------------------------------------------
// Window styles and positions
// ---------------------------------------------------------------------------

inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;
inline constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000;

// Window class styles: the class's windows take double-clicks.
inline constexpr std::uint32_t CS_DBLCLKS = 0x0008;

// GetWindowLong / SetWindowLong indexes.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_ID = -12;
// The owner of a top-level window (SetWindowLong changes it).
inline constexpr int GWL_HWNDPARENT = -8;

// GetWindow relations.
inline constexpr std::uint32_t GW_HWNDFIRST = 0;
inline constexpr std::uint32_t GW_HWNDLAST = 1;
inline constexpr std::uint32_t GW_HWNDNEXT = 2;
inline constexpr std::uint32_t GW_HWNDPREV = 3;
inline constexpr std::uint32_t GW_OWNER = 4;
inline constexpr std::uint32_t GW_CHILD = 5;
// GetAncestor relations.
inline constexpr std::uint32_t GA_PARENT = 1;
inline constexpr std::uint32_t GA_ROOT = 2;
inline constexpr std::uint32_t GA_ROOTOWNER = 3;

// SetWindowPos flags and insert-after values.
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;
inline constexpr std::uint32_t SWP_NOZORDER = 0x0004;
inline constexpr std::uint32_t SWP_NOREDRAW = 0x0008;
inline constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr std::uint32_t SWP_FRAMECHANGED = 0x0020;
inline constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr std::uint32_t SWP_HIDEWINDOW = 0x0080;
inline constexpr std::uint32_t SWP_NOOWNERZORDER = 0x0200;
inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
inline constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);
inline constexpr HWND HWND_BROADCAST = 0xFFFF;  // PostMessage to every top-level window

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Where a minimized top-level window lies, and its size, as on Windows.
inline constexpr std::int32_t kMinimizedPosition = -32000;
inline constexpr std::int32_t kMinimizedWidth = 160;
inline constexpr std::int32_t kMinimizedHeight = 28;

// RedrawWindow flags.
inline constexpr std::uint32_t RDW_INVALIDATE = 0x0001;
inline constexpr std::uint32_t RDW_INTERNALPAINT = 0x0002;
inline constexpr std::uint32_t RDW_ERASE = 0x0004;
inline constexpr std::uint32_t RDW_VALIDATE = 0x0008;
inline constexpr std::uint32_t RDW_ALLCHILDREN = 0x0080;
inline constexpr std::uint32_t RDW_UPDATENOW = 0x0100;
inline constexpr std::uint32_t RDW_ERASENOW = 0x0200;
inline constexpr std::uint32_t RDW_FRAME = 0x0400;

// ---------------------------------------------------------------------------
// Keyboard and mouse
// ---------------------------------------------------------------------------

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F24 = 0x87;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
inline constexpr int VK_OEM_1 = 0xBA;       // ;:
inline constexpr int VK_OEM_PLUS = 0xBB;    // =+
inline constexpr int VK_OEM_COMMA = 0xBC;   // ,<
inline constexpr int VK_OEM_MINUS = 0xBD;   // -_
inline constexpr int VK_OEM_PERIOD = 0xBE;  // .>
inline constexpr int VK_OEM_2 = 0xBF;       // /?
inline constexpr int VK_OEM_3 = 0xC0;       // `~
inline constexpr int VK_OEM_4 = 0xDB;       // [{
inline constexpr int VK_OEM_5 = 0xDC;       // \|
inline constexpr int VK_OEM_6 = 0xDD;       // ]}
inline constexpr int VK_OEM_7 = 0xDE;       // '"
inline constexpr int VK_PACKET = 0xE7;

// RegisterHotKey modifiers.
inline constexpr std::uint32_t MOD_ALT = 0x0001;
inline constexpr std::uint32_t MOD_CONTROL = 0x0002;
inline constexpr std::uint32_t MOD_SHIFT = 0x0004;
inline constexpr std::uint32_t MOD_WIN = 0x0008;
inline constexpr long ERROR_HOTKEY_ALREADY_REGISTERED = 1409;
inline constexpr long ERROR_HOTKEY_NOT_REGISTERED = 1419;

inline constexpr std::uint32_t INPUT_MOUSE = 0;
inline constexpr std::uint32_t INPUT_KEYBOARD = 1;
inline constexpr std::uint32_t INPUT_HARDWARE = 2;

// Keyboard layouts (HKL values).
inline constexpr std::uint32_t kLayoutUS = 0x04090409;
inline constexpr std::uint32_t kLayoutUSInternational = 0xF0010409;

inline constexpr std::uint32_t KEYEVENTF_EXTENDEDKEY = 0x0001;
inline constexpr std::uint32_t KEYEVENTF_KEYUP = 0x0002;
inline constexpr std::uint32_t KEYEVENTF_UNICODE = 0x0004;
inline constexpr std::uint32_t KEYEVENTF_SCANCODE = 0x0008;

inline constexpr std::uint32_t MOUSEEVENTF_MOVE = 0x0001;
inline constexpr std::uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
inline constexpr std::uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;
inline constexpr std::uint32_t MOUSEEVENTF_MIDDLEDOWN = 0x0020;
inline constexpr std::uint32_t MOUSEEVENTF_MIDDLEUP = 0x0040;
inline constexpr std::uint32_t MOUSEEVENTF_ABSOLUTE = 0x8000;

// The input records of SendInput, laid out as on a 32-bit system (28 bytes
// each, the record size callers pass).
struct MOUSEINPUT {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::uint32_t mouseData = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t time = 0;
  std::uint32_t dwExtraInfo = 0;
};
struct KEYBDINPUT {
  std::uint16_t wVk = 0;
  std::uint16_t wScan = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t time = 0;
  std::uint32_t dwExtraInfo = 0;
};
struct HARDWAREINPUT {
  std::uint32_t uMsg = 0;
  std::uint16_t wParamL = 0;
  std::uint16_t wParamH = 0;
};
struct INPUT {
  std::uint32_t type = INPUT_KEYBOARD;
  union {
    MOUSEINPUT mi;
    KEYBDINPUT ki;
    HARDWAREINPUT hi;
  };
  INPUT() : mi() {}
};
static_assert(sizeof(INPUT) == 28, "INPUT must keep the 32-bit record size");

// ---------------------------------------------------------------------------
// Screen, monitors, fonts, device contexts
// ---------------------------------------------------------------------------

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;

inline constexpr std::uint32_t MONITOR_DEFAULTTONULL = 0;
inline constexpr std::uint32_t MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr std::uint32_t MONITOR_DEFAULTTONEAREST = 2;
inline constexpr std::uint32_t MONITORINFOF_PRIMARY = 1;

// GetMonitorInfo's record; cbSize must be set to 40 (sizeof) before the call.
struct MONITORINFO {
  std::uint32_t cbSize = 0;
  RECT rcMonitor;
  RECT rcWork;
  std::uint32_t dwFlags = 0;
};
static_assert(sizeof(MONITORINFO) == 40);

inline constexpr std::uint32_t SPI_GETWORKAREA = 0x0030;

// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// The ANSI logical-font record (60 bytes); the face name is in the ANSI code
// page, NUL-terminated.
inline constexpr int LF_FACESIZE = 32;
struct LOGFONTA {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONTA) == 60);

inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// ---------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------

inline constexpr std::uint32_t PROCESS_TERMINATE = 0x0001;
inline constexpr std::uint32_t PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr std::uint32_t SYNCHRONIZE = 0x00100000;
inline constexpr std::uint32_t PROCESS_ALL_ACCESS = 0x001F0FFF;
inline constexpr std::uint32_t STILL_ACTIVE = 259;
inline constexpr std::uint32_t INFINITE = 0xFFFFFFFF;
inline constexpr std::uint32_t WAIT_OBJECT_0 = 0;
inline constexpr std::uint32_t WAIT_TIMEOUT = 258;
inline constexpr std::uint32_t WAIT_FAILED = 0xFFFFFFFF;

// ---------------------------------------------------------------------------
// Creating windows
// ---------------------------------------------------------------------------

struct WindowSpec {
  std::string className;
  std::string text;
  HWND parent = 0;  // a child window of parent; 0: a top-level window
  HWND owner = 0;   // top-level windows only: the owner (above which it stays)
  RECT rect;        // the window rectangle in screen pixels
  // The non-client edges (caption, borders), in pixels: the client area is
  // rect less these.
  RECT frame;
  bool visible = true;
  bool enabled = true;
  int dialogId = 0;              // GetDlgCtrlID of a child window
  std::uint32_t style = 0;       // WS_*; WS_CHILD, WS_VISIBLE and WS_DISABLED follow the fields above
  std::uint32_t classStyle = 0;  // the window class's CS_* style (CS_DBLCLKS)
  std::uint32_t exStyle = 0;     // WS_EX_*
  std::uint32_t processId = 0;   // 0: this process
  bool unicode = true;           // false: an ANSI window, its texts in the code page
  HFONT font = 0;                // what WM_GETFONT answers until WM_SETFONT changes it
  WNDPROC proc;                  // empty: DefWindowProc only
};

// What the window's painting calls did, for tests to look at.
struct PaintRecord {
  bool redrawOn = true;       // WM_SETREDRAW state
  int redrawOffCount = 0;     // how often WM_SETREDRAW switched it off
  int redrawOnCount = 0;      // how often WM_SETREDRAW switched it on
  int redrawWindowCount = 0;  // RedrawWindow calls
  std::uint32_t lastRedrawFlags = 0;
  std::optional<RECT> lastRedrawRect;  // the update rectangle of the last RedrawWindow (none: the whole window)
  int updateWindowCount = 0;           // UpdateWindow calls
  int invalidateCount = 0;             // InvalidateRect calls
  bool captionActive = false;          // drawn active by WM_NCACTIVATE
};

// Raised when a loop would wait for ever: a modal loop whose condition can no
// longer come true (no message posted, no timer set, no outside input), or a
// blocking send to a window that never answers.
class LoopStuck : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

class Windows {
public:
  // The objects live in the machine that owns this one. config gives the
  // monitors, icon size and dots per inch, read at each call.
  Windows(Clock& clock, System& system, const MachineConfig& config);
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  // --- Processes ------------------------------------------------------------
  // The emulated process that makes the calls (getpid() unless set). Windows
  // created with processId 0 belong to it.
  std::uint32_t GetCurrentProcessId() const { return currentProcessId_; }
  void SetCurrentProcessId(std::uint32_t pid) { currentProcessId_ = pid; }
  // The one UI thread of a process has the process's id as its thread id.
  std::uint32_t GetCurrentThreadId() const { return currentProcessId_; }
  // Emulated processes (tests' "other programs"): alive until EndProcess,
  // which also destroys their windows. Ids not known here are real processes
  // of the host system (HostProcessRuns).
  void AddProcess(std::uint32_t pid);
  void EndProcess(std::uint32_t pid, std::uint32_t exitCode);
  bool IsProcessAlive(std::uint32_t pid) const;
  // Whether a real process of the host system with this id runs. One that
  // has exited has ended, even while its parent has not collected it yet.
  static bool HostProcessRuns(std::uint32_t pid);
  // A handle to a running process, or 0 with ERROR_INVALID_PARAMETER.
  HANDLE OpenProcess(std::uint32_t desiredAccess, bool inheritHandle, std::uint32_t pid);
  // STILL_ACTIVE while the process runs; afterwards the exit code given to
  // EndProcess (a real process's exit code cannot be known: 0). False with
  // ERROR_INVALID_HANDLE for a handle that is not open.
  bool GetExitCodeProcess(HANDLE process, std::uint32_t& exitCode);
  // WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT after timeoutMs
  // of the machine clock, WAIT_FAILED for a bad handle. An endless wait on
  // an emulated process that nothing can end raises LoopStuck.
  std::uint32_t WaitForSingleObject(HANDLE process, std::uint32_t timeoutMs);
  bool CloseHandle(HANDLE handle);

  // --- Creating and destroying windows -------------------------------------
  // 0 with ERROR_INVALID_WINDOW_HANDLE when the parent or owner is no window.
  // Sends WM_CREATE (a result of -1 destroys the window again and answers 0).
  HWND CreateWindowEx(const WindowSpec& spec);
  // Destroys the window's owned windows, sends WM_DESTROY to it and then to
  // its children (each still exists while it handles WM_DESTROY), then
  // WM_NCDESTROY children first, and removes them all with their timers and
  // queued messages. Another process's window: false, ERROR_ACCESS_DENIED.
  bool DestroyWindow(HWND hwnd);
  bool IsWindow(HWND hwnd) const;
  HWND GetDesktopWindow() const { return desktop_; }

  // --- Finding windows -----------------------------------------------------
  // Class and text compare without regard to case; nullptr matches any.
  HWND FindWindow(const char* className, const char* windowName) const;
  // The next child of parent after childAfter (0: the first) in z-order;
  // parent 0 (or the desktop) searches the top-level windows.
  HWND FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName) const;
  // Every descendant of parent, depth-first in z-order, until the callback
  // answers false; parent 0 walks the top-level windows and their
  // descendants. Windows destroyed by the callback are skipped.
  bool EnumChildWindows(HWND parent, const std::function<bool(HWND)>& callback) const;
  // The top-level windows in z-order.
  bool EnumWindows(const std::function<bool(HWND)>& callback) const;
  // The window at a screen point: the deepest visible, enabled window there.
  HWND WindowFromPoint(POINT screenPoint) const;

  // --- Window properties ---------------------------------------------------
  std::string GetClassName(HWND hwnd) const;
  int GetClassName(HWND hwnd, char* buffer, int bufferSize) const;
  // This process's windows answer WM_GETTEXT; others' the kept caption.
  std::string GetWindowText(HWND hwnd);
  int GetWindowText(HWND hwnd, char* buffer, int bufferSize);  // bytes copied, NUL-terminated
  int GetWindowTextLength(HWND hwnd);
  bool SetWindowText(HWND hwnd, const std::string& text);  // sends WM_SETTEXT
  // The ANSI forms: the text in the code page.
  std::string GetWindowTextA(HWND hwnd);
  bool SetWindowTextA(HWND hwnd, const std::string& ansiText);
  // Whether the window is a Unicode window (an ANSI window: false).
  bool IsWindowUnicode(HWND hwnd) const;
  std::int32_t GetWindowLong(HWND hwnd, int index) const;
  std::int32_t SetWindowLong(HWND hwnd, int index, std::int32_t value);
  int GetDlgCtrlID(HWND hwnd) const;
  HWND GetDlgItem(HWND dialog, int id) const;
  // The thread id (the process id; see GetCurrentThreadId); 0 for no window.
  std::uint32_t GetWindowThreadProcessId(HWND hwnd, std::uint32_t* processId) const;
  // Subclassing: replaces the window procedure and answers the old one.
  WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
  WNDPROC GetWindowProc(HWND hwnd) const;
  LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);

  // --- Relations -----------------------------------------------------------
  // The parent of a child window; the owner of a WS_POPUP top-level window;
  // otherwise 0.
  HWND GetParent(HWND hwnd) const;
  // Answers the old parent (the desktop for a top-level window); 0 and
  // ERROR_INVALID_PARAMETER when newParent is the window or inside it.
  HWND SetParent(HWND hwnd, HWND newParent);
  HWND GetWindow(HWND hwnd, std::uint32_t relation) const;
  HWND GetAncestor(HWND hwnd, std::uint32_t flags) const;
  bool IsChild(HWND parent, HWND hwnd) const;

  // --- Position and z-order ------------------------------------------------
  bool GetWindowRect(HWND hwnd, RECT& rect) const;  // screen coordinates
  bool GetClientRect(HWND hwnd, RECT& rect) const;  // (0, 0, width, height)
  // x, y: client coordinates of the parent for a child, screen coordinates
  // for a top-level window.
  bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);
  bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
  bool ClientToScreen(HWND hwnd, POINT& point) const;
  bool ScreenToClient(HWND hwnd, POINT& point) const;
  // Maps points from one window's client coordinates to another's (0: the
  // screen). Answers the offset: low word x, high word y; 0 with an error
  // for a bad window.
  int MapWindowPoints(HWND from, HWND to, POINT* points, std::uint32_t count) const;
  bool BringWindowToTop(HWND hwnd);

  // --- Showing and state ---------------------------------------------------
  // Answers whether the window was visible before.
  bool ShowWindow(HWND hwnd, int command);
  bool IsWindowVisible(HWND hwnd) const;  // the window and all its ancestors
  bool IsIconic(HWND hwnd) const;
  bool IsZoomed(HWND hwnd) const;
  // Answers whether the window was disabled before. Sends WM_ENABLE.
  bool EnableWindow(HWND hwnd, bool enable);
  bool IsWindowEnabled(HWND hwnd) const;

  // --- Activation and focus ------------------------------------------------
  HWND GetActiveWindow() const;      // this process's active window
  HWND SetActiveWindow(HWND hwnd);   // answers the previous one
  HWND GetForegroundWindow() const;  // of the whole machine
  bool SetForegroundWindow(HWND hwnd);
  HWND GetFocus() const;     // this process's focus window
  HWND SetFocus(HWND hwnd);  // answers the previous one

  // --- Painting ------------------------------------------------------------
  bool RedrawWindow(HWND hwnd, const RECT* update, std::uint32_t flags);
  bool UpdateWindow(HWND hwnd);
  bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
  // One window at a time; false when another one is locked. 0 unlocks.
  bool LockWindowUpdate(HWND hwnd);
  HWND LockedWindow() const { return lockedWindow_; }
  PaintRecord Painting(HWND hwnd) const;

  // --- Messages ------------------------------------------------------------
  // Calls the window procedure at once. 0 with ERROR_INVALID_WINDOW_HANDLE
  // for a bad window. A send to a hung window would wait for ever: LoopStuck.
  LRESULT SendMessage(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
  // Nonzero when the window answered (its answer in *result). A hung window
  // makes it answer 0 with ERROR_TIMEOUT: at once with SMTO_ABORTIFHUNG,
  // otherwise after timeoutMs of the machine clock, during which the calling
  // thread handles none of its queued messages or timers.
  LRESULT SendMessageTimeout(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam, std::uint32_t flags,
                             std::uint32_t timeoutMs, LRESULT* result);
  // The ANSI forms of the two: WM_SETTEXT's text and WM_CHAR's character
  // (wParam) are in the code page, WM_GETTEXT fills the buffer (wParam bytes)
  // in it and WM_GETTEXTLENGTH counts its bytes; other messages go as they are.
  LRESULT SendMessageA(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessageTimeoutA(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam, std::uint32_t flags,
                              std::uint32_t timeoutMs, LRESULT* result);
  // Queues the message for the loop. hwnd 0 posts a message to the thread,
  // which no window handles (see ThreadMessages).
  bool PostMessage(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
  // A hook of this process's thread: WH_CBT only, called with HCBT_ACTIVATE
  // before a top-level window of the process becomes its active window (a
  // nonzero answer keeps the window from being activated). 0 for another kind.
  HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc);
  bool UnhookWindowsHookEx(HHOOK hook);
  // What a window procedure hands on for the messages it does not handle:
  // WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH keep the text, WM_SETREDRAW
  // the redraw state, WM_SETFONT / WM_GETFONT the font (as the standard
  // controls do), WM_CLOSE destroys the window, WM_NCACTIVATE draws the
  // caption, WM_SYSCOMMAND minimizes, maximizes, restores or closes; the
  // rest answer 0.
  LRESULT DefWindowProc(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);

  // A hung window (its thread does not answer): sends time out, its posted
  // messages and timers wait until it answers again.
  void SetHung(HWND hwnd, bool hung);
  bool IsHungAppWindow(HWND hwnd) const;

  struct ThreadMessage {
    std::uint32_t msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Messages posted to the thread (window 0) that the loop took out.
  const std::vector<ThreadMessage>& ThreadMessages() const { return threadMessages_; }

  // --- Timers --------------------------------------------------------------
  // Sets (or resets) a timer. Intervals below 10 ms are 10 ms, as on
  // Windows (USER_TIMER_MINIMUM, also for 1 ms). With a window: answers a
  // nonzero value (idEvent, or 1 for id 0), 0 with an error when the window
  // is no window or another process's. Without a window: a new id (unless
  // idEvent names a thread timer to reset); without a callback its WM_TIMER
  // is a thread message. Due timers post one WM_TIMER at most each (the
  // callback, when given, is called instead of the window procedure).
  std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t idEvent, std::uint32_t elapseMs, TIMERPROC callback = {});
  bool KillTimer(HWND hwnd, std::uintptr_t idEvent);
  std::size_t TimerCount() const { return timers_.size(); }

  // --- The message loop ----------------------------------------------------
  // Handles every queued message (also those posted meanwhile) and every
  // timer due now, each timer once, without moving time. Answers how many
  // messages it handled.
  std::size_t DoEvents();
  // Moves the machine clock forward by ms, firing each timer at its due time
  // in due order (handlers may set and kill timers, post messages, pump).
  void Advance(std::uint64_t ms);
  // A nested loop until done() answers true; answers true then. When nothing
  // is pending it waits for the next timer (or the outside input, see
  // SetIdleWait); it answers false once limitMs of clock time have passed
  // (INFINITE: no limit) and raises LoopStuck when nothing can ever happen.
  bool RunModal(const std::function<bool()>& done, std::uint32_t limitMs = INFINITE);
  // The interactive host's wait for its user: called when a loop has nothing
  // to do, with the longest it may wait in ms (INFINITE when no timer is
  // set); answers whether anything arrived (input, posted messages).
  void SetIdleWait(std::function<bool(std::uint32_t maxWaitMs)> wait) { idleWait_ = std::move(wait); }
  // How deep the loops are nested now: 0 outside any, 1 inside DoEvents (also
  // the one Advance runs at each due time), one more for each loop a handler
  // runs.
  int LoopDepth() const { return loopDepth_; }

  // --- Keyboard and mouse --------------------------------------------------
  // High bit (negative) when down, low bit the toggle, as the thread's
  // message handling has seen the keys.
  std::int16_t GetKeyState(int vk) const;
  // High bit when down now; low bit when it was pressed since the last call.
  std::int16_t GetAsyncKeyState(int vk);
  // For tests: the key's state, as both calls see it.
  void SetKeyState(int vk, bool down, bool toggled = false);
  // Queues the records as user input; key and button states change at once,
  // the messages reach the focus window (keys) or the window under the cursor
  // (buttons) when the loop runs. Answers the number of records taken; 0
  // with ERROR_INVALID_PARAMETER when cbSize is not 28.
  std::uint32_t SendInput(std::uint32_t count, const INPUT* inputs, int cbSize);
  void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uint32_t extraInfo);
  void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data, std::uint32_t extraInfo);
  // A system-wide hot key: pressing vk while exactly the modifiers are held
  // posts WM_HOTKEY to hwnd instead of handing the key to the focus window.
  // False with ERROR_HOTKEY_ALREADY_REGISTERED when any window holds the
  // combination, ERROR_INVALID_WINDOW_HANDLE for a bad window. The hot keys
  // of a window go with it.
  bool RegisterHotKey(HWND hwnd, int id, std::uint32_t modifiers, std::uint32_t vk);
  // False with ERROR_HOTKEY_NOT_REGISTERED when hwnd has no hot key id.
  bool UnregisterHotKey(HWND hwnd, int id);
  // Every record SendInput, keybd_event and mouse_event were given.
  const std::vector<INPUT>& SentInputs() const { return sentInputs_; }
  void ClearSentInputs() { sentInputs_.clear(); }
  // The virtual key and shift state (1 Shift, 2 Ctrl, 4 Alt) in the high
  // byte that type ch on the US keyboard layout; -1 when none does.
  std::int16_t VkKeyScan(char ch) const;
  // The thread's state of all 256 keys as GetKeyState sees them: 0x80 when
  // down, 0x01 when toggled.
  bool GetKeyboardState(std::uint8_t keyState[256]) const;
  // The keyboard layout of a thread (0: this one): kLayoutUS unless
  // SetKeyboardLayout chose another.
  std::uint32_t GetKeyboardLayout(std::uint32_t threadId) const;
  // For tests: the layout of the machine's keyboard. kLayoutUSInternational
  // has the dead keys ' " ` ~ and ^ (Shift+6).
  void SetKeyboardLayout(std::uint32_t layout);
  // Translates a key pressed with the given key states into UTF-16 units:
  // the count written; 0 when the key types nothing; -1 for a dead key,
  // whose spacing character is written and kept for the next translation
  // (the same dead key or Space then gives the character itself, a letter
  // it combines with the accented letter, any other key both characters).
  // Bit 2 of flags (4) leaves the kept dead key alone.
  int ToUnicodeEx(std::uint32_t vk, std::uint32_t scanCode, const std::uint8_t keyState[256], char16_t* buffer,
                  int bufferSize, std::uint32_t flags, std::uint32_t layout);
  bool GetCursorPos(POINT& point) const;
  bool SetCursorPos(int x, int y);
  // Mouse capture: while a window of this thread holds it, the mouse
  // messages go to it wherever the cursor is. SetCapture answers the window
  // that held it before; a destroyed window gives it up.
  HWND SetCapture(HWND hwnd);
  // The longest time between the two presses of a double-click (the
  // system's default, 500 ms on the machine clock); the presses lie at most
  // SM_CXDOUBLECLK / 2 pixels apart (4 by 4 pixels).
  std::uint32_t GetDoubleClickTime() const { return 500; }
  bool ReleaseCapture();
  HWND GetCapture() const { return capture_; }

  // --- Screen --------------------------------------------------------------
  int GetSystemMetrics(int index) const;
  HMONITOR MonitorFromPoint(POINT point, std::uint32_t flags) const;
  HMONITOR MonitorFromRect(const RECT& rect, std::uint32_t flags) const;
  HMONITOR MonitorFromWindow(HWND hwnd, std::uint32_t flags) const;
  // cbSize must be 40; false with ERROR_INVALID_PARAMETER otherwise.
  bool GetMonitorInfo(HMONITOR monitor, MONITORINFO& info) const;
  // SPI_GETWORKAREA (pvParam: RECT*): the primary monitor's work area.
  // SPI_GETNONCLIENTMETRICS (pvParam: NONCLIENTMETRICSA* with cbSize set,
  // platform/Fonts.h): the machine's window metrics and fonts.
  bool SystemParametersInfo(std::uint32_t action, std::uint32_t uiParam, void* pvParam, std::uint32_t winIni) const;
  int LogPixelsX() const;
  int LogPixelsY() const;
  float TwipsPerPixelX() const;  // 1440 / LogPixelsX (15 at 96)
  float TwipsPerPixelY() const;

  // --- Device contexts and fonts -------------------------------------------
  HDC GetDC(HWND hwnd);               // 0 (the screen) or a window; 0 for a bad window
  int ReleaseDC(HWND hwnd, HDC hdc);  // 1 when released
  int GetDeviceCaps(HDC hdc, int index) const;
  HFONT CreateFontIndirect(const LOGFONTA& font);
  HFONT GetStockObject(int object) const;
  // Copies the font's LOGFONTA (60 bytes) into buffer (at least 60 bytes)
  // and answers the bytes copied; 0 for a bad handle or a short buffer.
  int GetObject(HFONT font, int bufferSize, void* buffer) const;
  bool DeleteObject(HFONT font);

private:
  struct Window;
  struct Timer {
    std::uint64_t seq = 0;  // the order of setting
    HWND hwnd = 0;
    std::uintptr_t id = 0;
    std::uint32_t interval = 0;
    std::uint64_t due = 0;  // tick count
    TIMERPROC callback;
  };
  struct Posted {
    HWND hwnd = 0;
    std::uint32_t msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };
  struct ProcessEntry {
    bool alive = true;
    std::uint32_t exitCode = STILL_ACTIVE;
  };
  struct QueuedInput {
    INPUT input;
    POINT cursor;  // where the cursor was when the record came
  };
  using WindowPtr = std::shared_ptr<Window>;

  Window* Find(HWND hwnd) const;
  Window* FindOrFail(HWND hwnd) const;        // sets ERROR_INVALID_WINDOW_HANDLE when missing
  bool Owns(const Window& w) const;           // of this process
  POINT ClientOrigin(const Window& w) const;  // screen position of the client area
  RECT ScreenRect(const Window& w) const;
  bool Visible(const Window& w) const;
  bool IsAncestor(HWND ancestor, HWND hwnd) const;
  HWND Root(HWND hwnd) const;
  std::vector<HWND>& Siblings(Window& w);
  void Unlink(Window& w);
  void LinkAt(Window& w, HWND insertAfter);
  void BringOwnedAbove(Window& w);
  void Enumerate(HWND parent, std::vector<HWND>& out) const;
  LRESULT Call(HWND hwnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
  // Sends a message of the ANSI form through send, its text converted.
  static LRESULT SendAnsi(std::uint32_t msg, WPARAM wParam, LPARAM lParam,
                          const std::function<LRESULT(std::uint32_t, WPARAM, LPARAM)>& send);
  void DestroyTree(HWND hwnd);
  void SendDestroy(HWND hwnd);
  void FinishDestroy(HWND hwnd);
  void SetVisible(Window& w, bool visible);
  void Activate(HWND root, bool makeForeground);
  void DeactivateProcess(std::uint32_t pid);
  void ActivateOther(HWND leaving);
  void ChangeFocus(std::uint32_t pid, HWND hwnd);
  void ApplyShow(Window& w, int command);

  struct KeyState {
    bool down = false;
    bool toggled = false;
    bool asyncDown = false;
    bool pressedSinceQuery = false;
  };
  bool SyncDown(int vk) const;
  bool AsyncDown(int vk) const;
  void PressAsync(int vk, bool down);
  void PressSync(int vk, bool down);
  void DispatchInput(const QueuedInput& queued);
  void DispatchKey(const KEYBDINPUT& key);
  void DispatchMouse(const MOUSEINPUT& mouse, POINT cursor);
  int CharFor(int vk) const;
  std::uint32_t layout_ = 0x04090409;  // kLayoutUS
  char16_t pendingDeadKey_ = 0;        // the dead key ToUnicodeEx keeps

  bool TimerBlocked(const Timer& t) const;
  // The timers that fired in one round of the loop (a few: a plain list).
  using FiredTimers = std::vector<std::uint64_t>;
  bool PumpOne(FiredTimers* firedThisRound);
  bool FireTimer(FiredTimers* firedThisRound);
  std::optional<std::uint64_t> NextTimerDue() const;
  std::vector<RECT> MonitorRects(bool work) const;
  std::size_t PrimaryIndex() const;
  RECT VirtualScreen() const;  // the bounds of all monitors

  Clock& clock_;
  System& system_;
  const MachineConfig& config_;
  std::uint32_t currentProcessId_;

  std::map<HWND, WindowPtr> windows_;
  // The live windows by handle, for Find: handles are given out in steps of
  // two and never again, so a handle's place is its distance from the first
  // one (null once the window is gone).
  std::vector<Window*> byHandle_;
  void Index(HWND hwnd, Window* w);
  HWND desktop_ = 0;
  HWND nextHandle_;
  std::map<std::uint32_t, HWND> active_;  // per process
  std::map<std::uint32_t, HWND> focus_;   // per process
  HWND foreground_ = 0;
  // The processes whose active window lost the activation to another
  // process's window (DeactivateProcess) and has not had it back.
  std::set<std::uint32_t> inBackground_;
  HWND capture_ = 0;
  // The last left press that may begin a double-click: its window, time and
  // place (window 0: none).
  struct LeftPress {
    HWND hwnd = 0;
    std::uint64_t time = 0;
    POINT at{};
  } lastLeftPress_;
  HWND lockedWindow_ = 0;

  // In the order they were set (a timer reset keeps its place): a plain
  // list, as a thread holds only a few timers at a time and sets and kills
  // them often.
  std::vector<Timer> timers_;
  std::uint64_t timerSeq_ = 0;
  std::uintptr_t nextThreadTimerId_ = 0x7FF0;

  std::deque<Posted> posted_;
  std::deque<QueuedInput> input_;
  std::vector<ThreadMessage> threadMessages_;
  std::function<bool(std::uint32_t)> idleWait_;
  int loopDepth_ = 0;
  std::vector<FiredTimers> spareRounds_;  // emptied lists of ended rounds

  struct HotKey {
    HWND hwnd = 0;
    int id = 0;
    std::uint32_t modifiers = 0;
    std::uint32_t vk = 0;
  };
  // The hot key a key press makes, or null.
  const HotKey* HotKeyFor(int vk) const;
  std::vector<HotKey> hotKeys_;

  struct Hook {
    HHOOK handle = 0;
    std::uint32_t pid = 0;
    std::shared_ptr<HOOKPROC> proc;
  };
  std::vector<Hook> cbtHooks_;
  HHOOK nextHook_ = 0x00C10010;

  KeyState keys_[256];
  bool altAlone_ = false;  // Alt went down and no other key since: its release is a system key
  std::vector<INPUT> sentInputs_;
  POINT cursor_;

  std::map<std::uint32_t, ProcessEntry> processes_;  // emulated processes
  std::map<HANDLE, std::uint32_t> processHandles_;   // handle -> pid
  HANDLE nextProcessHandle_ = 0x1C4;

  std::map<HFONT, LOGFONTA> fonts_;
  HFONT nextFont_ = 0x0A0A0010;
  HFONT stockGuiFont_ = 0;
  std::set<HDC> dcs_;
  HDC nextDc_ = 0x01010010;
};

}  // namespace qy::platform
