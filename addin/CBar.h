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

#include "platform/office/CommandBars.h"

namespace qy::CBar {

// Copies the bar's position (not for "Word") and the captions and styles of
// its fixed controls into the kind's section of the settings held in
// memory. Never fails its caller: a failing step ends the saving quietly.
void SaveComboBarSettings(const office::CommandBarPtr& olComboBar, const std::string& sType);
// Gives the bar's fixed controls their saved captions and styles; an empty
// or missing caption gives way to the control's default caption, a missing
// style is 1 (icon only). Failures are recorded and passed on.
void GetComboBarSettings(const office::CommandBarPtr& olComboBar, const std::string& sType);

}  // namespace qy::CBar
