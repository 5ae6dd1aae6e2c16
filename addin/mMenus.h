// mMenus: the toolbar menus built from the menu document. Not built yet:
// building a root popup or starting the paced build records that.
#pragma once
#include <cstdint>
#include <string>

#include "platform/office/CommandBars.h"

namespace qy::mMenus {

// Builds the root popup that PopupType selects (64: an item window's
// Derazozade menu) on the command bar from the menu document.
void LoadMenusByNodes(const office::CommandBarPtr& olComboBar, std::int32_t PopupType, const std::string& sSource,
                      bool bLoadError, bool bBackupFile);
// Starts the paced build of the bar's root popups, one menu level per timer
// tick, and returns at once.
void LoadMenusByLevels(const office::CommandBarPtr& olComboBar, const std::string& sSource, bool bLoadError,
                       bool bBackupFile);

}  // namespace qy::mMenus
