/*
 * Passes two main window requests on to the callbacks kept in the process's Hooks state; a request
 * whose callback is empty does nothing.
 */
#include "settings_ui/SettingsUiHooks.h"

#include "core/Process.h"

namespace qy::hooks::settings_ui {

Hooks& Registered() {
  return P().State<Hooks>();
}

void RefreshCurrentView(const MainWindowPtr& oExplWrap) {
  if (const auto& hook = Registered().refreshCurrentView) hook(oExplWrap);
}

void SetExplViewColumns(const MainWindowPtr& oExplWrap, bool bInstallSizeChangeDialog) {
  if (const auto& hook = Registered().setExplViewColumns) hook(oExplWrap, bInstallSizeChangeDialog);
}

}  // namespace qy::hooks::settings_ui
