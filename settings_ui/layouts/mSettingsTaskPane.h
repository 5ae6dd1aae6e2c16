// mSettings, the Category Editor's task pane (Outlook 2010 and later): its
// dock position, size and visibility kept as the TaskPane element of the
// main window's layout scope in Layouts.xml, and the screen position of the
// floating pane kept as "Left" and "Top" of the settings section "Category
// Editor" (-999: none), one position for all windows.
#pragma once
#include <cstdint>

#include "platform/office/AddIn.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"
#include "settings_ui/layouts/mSettingsTaskPaneFloat.h"

namespace qy::mSettings {

// Writes DockPosition, Width, Height and Visible of the pane into the
// TaskPane element of the window's scope (created when missing; nothing when
// the scope cannot be told), and the floating position while it floats.
// Failures pass to the caller.
void SaveTaskPaneLayout(const office::CustomTaskPanePtr& olCTP, const outlook::ExplorerPtr& olExplorer);

// Applies the scope's saved layout, or with none the pane's first place
// (docked left, 163 wide, shown). bLockWindow: the main window does not
// repaint while the pane changes (one lock at most, taken only when
// something changes). Failures pass to the caller.
void LoadTaskPaneLayout(const office::CustomTaskPanePtr& olCTP, const outlook::ExplorerPtr& olExplorer,
                        platform::HWND hWndExplorer, bool bLockWindow);

// Moves a floating pane's own window to the saved position, kept on a
// monitor's work area. True when that is dealt with (moved, nothing saved,
// or the move failed); false while the pane is still inside the main window
// or after a failure (logged), so the caller asks again at the next resize.
bool LoadTaskPaneFloatPosition(const office::TaskPaneContentPtr& qyTaskPane, platform::HWND hWndExplorer);

// The top-level window that holds the pane's content control (the root of
// its container window): the main window while the pane is docked.
platform::HWND TaskPaneTopWindow(const office::TaskPaneContentPtr& qyTaskPane);

}  // namespace qy::mSettings
