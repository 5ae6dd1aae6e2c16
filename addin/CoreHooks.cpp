#include "addin/CoreHooks.h"

#include "core/Views.h"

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
