// mTools, windows: recognising Outlook's and Office's built-in dialogs,
// searching a window's descendants, window texts and class names, the
// character of a key, System Information, keeping the user's clipboard, and
// the coordinate and repaint helpers of the docked Category Editor.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/Types.h"

namespace qy::mTools {

// The foreground window when it is Outlook's options dialog (class
// "NUIDialog" whose first child is a "NetUIHWND"), else 0. Never raises.
platform::HWND EditorOptionsHandle();
// The active window when it is the colour categories dialog of Outlook 2007
// and later (a "#32770" with the "SysListView32" item 4640 and a caption
// other than "Outlook Categories"), else 0. Never raises.
platform::HWND ColorCategoriesHandle();
// The active window when it is Office's toolbar customize dialog (a
// "bosa_sdm_Mso96" with the "RichEdit20W" item 36), else 0. Never raises.
platform::HWND CustomizeDialogHandle();

// The first descendant of hWnd (depth first) whose class name contains
// sClassName and whose caption contains sCaption (case-sensitive; an empty
// fragment matches everything). A window without a caption holds no caption
// fragment. 0 when none matches or hWnd is 0. Never raises; not re-entrant.
platform::HWND FindEnumeratedChildWindow(platform::HWND hWnd, const std::string& sClassName,
                                         const std::string& sCaption);
// The search's test of one child: 0 (stop) when it matches, -1 (go on) when not.
std::int32_t EnumChildWindowsCallBack(platform::HWND hWnd, std::int32_t lParam);

// The window's text (at most 254 characters). ERR_SAVE_ONLY "GetWindowText
// failed" when it is empty or cannot be read.
std::string GetWndCaption(platform::HWND hWnd);
// The window's class name, or "" when it cannot be read (never raises).
std::string GetWndClassName(platform::HWND hWnd);

// The character (one UTF-16 unit, as UTF-8) that the key types under the
// current keyboard layout and key states. ERR_CANCEL when it types none.
std::string CharFromKeyCode(std::int16_t KeyCode);

// Starts System Information, or tells the user that it is not available.
// Never raises.
void StartSysInfo();

// Keeps every format the clipboard holds, so that RestoreClipboard can put
// the user's clipboard back after the add-in borrowed it; sets
// gbClipboardSaved (also when nothing could be kept). Never raises.
void SaveClipboard();
// Empties the clipboard and puts back every format SaveClipboard kept;
// clears gbClipboardSaved. Never raises.
void RestoreClipboard();

// A point converted in place between screen pixels and twips (halves to even).
void ScalePoint(platform::POINT& pntPoint, bool bPixelsToTwips);

// Repaints the part of the locked client window hWndClient that the docked
// pane hWndCEPane does not cover, and leaves the window locked.
void RedrawClient(platform::HWND hWndClient, platform::HWND hWndCEPane);

}  // namespace qy::mTools
