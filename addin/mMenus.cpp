/*
 * Both menu entry points raise ERR_SAVE_ONLY with a message; each runs inside PassOn, which is
 * given the call's name and a function that lists its arguments.
 */
#include "addin/mMenus.h"

#include "core/HuntERR31.h"

namespace qy::mMenus {

void LoadMenusByNodes(const office::CommandBarPtr& olComboBar, std::int32_t PopupType, const std::string& sSource,
                      bool bLoadError, bool bBackupFile) {
  PassOn({"mMenus.LoadMenusByNodes(olComboBar,PopupType,sSource,bLoadError,bBackupFile)",
          [&] {
            // The values stand in the order of the names in the call text, so a parameter is
            // changed in both. The bar is noted only as present or null.
            return Values{Variant::Object("CommandBar", olComboBar != nullptr), PopupType, sSource, bLoadError,
                          bBackupFile};
          }},
         [&] { Raise(ERR_SAVE_ONLY, "The toolbar menus are not built yet."); });
}

void LoadMenusByLevels(const office::CommandBarPtr& olComboBar, const std::string& sSource, bool bLoadError,
                       bool bBackupFile) {
  PassOn({"mMenus.LoadMenusByLevels(olComboBar,sSource,bLoadError,bBackupFile)",
          [&] {
            return Values{Variant::Object("CommandBar", olComboBar != nullptr), sSource, bLoadError, bBackupFile};
          }},
         [&] { Raise(ERR_SAVE_ONLY, "The toolbar menus are not built yet."); });
}

}  // namespace qy::mMenus
