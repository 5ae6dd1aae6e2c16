// The main-window wrappers' answers to the layout dialog
// (settings_ui/SettingsUiHooks.h).
#include <memory>

#include "addin/ExplWrap.h"
#include "core/HuntERR31.h"
#include "settings_ui/SettingsUiHooks.h"

namespace qy::hooks::settings_ui {
namespace {

// The add-in's wrapper behind the window interface (every MainWindow is one).
ExplWrap& Wrapper(const MainWindowPtr& oExplWrap) {
  auto* oWrap = dynamic_cast<ExplWrap*>(oExplWrap.get());
  if (!oWrap) HuntERR31::RaiseObjectNotSet();
  return *oWrap;
}

}  // namespace

void InstallFromAddIn() {
  Hooks& hooks = Registered();
  hooks.refreshCurrentView = [](const MainWindowPtr& oExplWrap) { Wrapper(oExplWrap).RefreshCurrentView(); };
  hooks.setExplViewColumns = [](const MainWindowPtr& oExplWrap, bool bInstallSizeChangeDialog) {
    Wrapper(oExplWrap).SetExplViewColumns(bInstallSizeChangeDialog);
  };
}

}  // namespace qy::hooks::settings_ui
