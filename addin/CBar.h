// CBar: the saved position, captions and button styles of the add-in's
// toolbars, kept in the settings sections "ComboBar Explorer" and "ComboBar
// Inspector" (the Word e-mail editor's toolbar shares the latter).
//
// sType is the toolbar's kind: "Explorer", "Inspector" or "Word". It names
// the section ("Word" counting as "Inspector") and the tags of the kind's
// Copy, Paste and Remove buttons ("ExplorerCopy", "WordPaste",
// "RemoveInspectorTags", ...).
#pragma once
#include <string>

#include "platform/codejock/CommandBars.h"
#include "platform/office/CommandBars.h"
#include "platform/win/Types.h"

namespace qy::CBar {

// Copies the bar's position (not for "Word") and the captions and styles of
// its fixed controls into the kind's section of the settings held in
// memory. Never fails its caller: a failing step ends the saving quietly.
void SaveComboBarSettings(const office::CommandBarPtr& olComboBar, const std::string& sType);
// Gives the bar's fixed controls their saved captions and styles; an empty
// or missing caption gives way to the control's default caption, a missing
// style is 1 (icon only). Failures are recorded and passed on.
void GetComboBarSettings(const office::CommandBarPtr& olComboBar, const std::string& sType);

// Rebuilds every pane of a window's status bar: the idle text and its pane
// (0), the caption pane of a running operation (301) and the progress pane
// (103, 97 pixels) showing the window hWndProgress; with bMenuBuilder the
// two are shown while gbStatusProgressBar is set and the bar also gets the
// menus file's name (300) and the keyboard indicators (59137 to 59139),
// otherwise they are hidden.
void CreateStatusBar(codejock::StatusBar& xStatusBar, platform::HWND hWndProgress, const std::string& sIdleText,
                     bool bMenuBuilder);

}  // namespace qy::CBar
