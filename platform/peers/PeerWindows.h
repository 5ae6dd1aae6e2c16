// What the emulated add-ins of other makers that live beside the add-in in
// Outlook's main windows have in common: the windows they build (Windows
// Forms panels, buttons, edit and combo boxes) and the record of what their
// search boxes and buttons received from other code.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Windows;
}  // namespace qy::platform

namespace qy::peers {

// The window classes Windows Forms gives its controls (one application
// domain's suffix).
inline constexpr const char* kFormsWindow = "WindowsForms10.Window.8.app.0.2bf8098_r9_ad1";
inline constexpr const char* kFormsButton = "WindowsForms10.BUTTON.app.0.2bf8098_r9_ad1";
inline constexpr const char* kFormsEdit = "WindowsForms10.EDIT.app.0.2bf8098_r9_ad1";
inline constexpr const char* kFormsComboBox = "WindowsForms10.COMBOBOX.app.0.2bf8098_r9_ad1";

// What one box or button of a peer received, in order.
struct Received {
  std::vector<std::string> texts;     // window texts set (WM_SETTEXT)
  std::vector<std::string> searches;  // the box's text each time Enter was pressed in it
  int clicks = 0;                     // left-button clicks (down, then up)
};
using ReceivedPtr = std::shared_ptr<Received>;

// A visible window of the peer: a child of parent (a top-level window when
// parent is 0), of the process pid (0: the calling process, Outlook's).
platform::HWND MakeWindow(platform::Windows& windows, platform::HWND parent, const std::string& className,
                          const std::string& text, std::uint32_t pid = 0, bool visible = true);

// Calls add for every main window open now and every one that opens later
// (until the connection is released).
platform::Connection OnEveryMainWindow(const outlook::ApplicationPtr& app,
                                       const std::function<void(const outlook::ExplorerPtr&)>& add);

// A character typed (WM_CHAR) into an edit box whose caret is the byte
// offset `caret` into its UTF-8 text, as an edit control takes it: a
// printable character goes in at the caret, Backspace takes the character
// before it, other control characters type nothing. True when the text
// changed.
bool TypeCharAt(std::string& text, std::size_t& caret, platform::WPARAM ch);

// A box or button whose window procedure records into log what it receives;
// onClick runs after a click, onEnter after Enter (with the box's text).
// An edit or combo box (kFormsEdit, kFormsComboBox) also takes typed
// characters as an edit control does (TypeCharAt), and the arrows, Home, End
// and Delete move the caret or delete after it; a new window text puts the
// caret at the start.
// unicode false makes it an ANSI window, whose texts hold only the
// characters of the system's code page.
struct ControlActions {
  std::function<void()> onClick;
  std::function<void(const std::string&)> onEnter;
};
platform::HWND MakeRecordingControl(platform::Windows& windows, platform::HWND parent, const std::string& className,
                                    const std::string& text, const ReceivedPtr& log, ControlActions actions = {},
                                    std::uint32_t pid = 0, bool unicode = true);

}  // namespace qy::peers
