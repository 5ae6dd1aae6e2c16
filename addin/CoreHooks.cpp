#include "addin/CoreHooks.h"

#include "builder/BuilderHooks.h"
#include "categories/CategoriesHooks.h"
#include "editor/EditorHooks.h"
#include "menus/MenusHooks.h"
#include "query/QueryHooks.h"

namespace qy {

void InstallCoreHooks() {
  // Each area's one answer to the folders below it, bottom-up.
  hooks::InstallFromQuery();
  hooks::InstallFromMenus();
  hooks::InstallFromEditor();
  hooks::InstallFromBuilder();
  hooks::InstallFromSettingsUi();
  hooks::InstallFromAddIn();
}

}  // namespace qy
