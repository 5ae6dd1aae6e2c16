// The main-window wrappers' answer to the layout dialog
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

class AddInForSettingsUi : public AddInView {
  void RefreshCurrentView(const MainWindowPtr& o) override { Wrapper(o).RefreshCurrentView(); }
  void SetExplViewColumns(const MainWindowPtr& o, bool b) override { Wrapper(o).SetExplViewColumns(b); }
};

}  // namespace

void InstallFromAddIn() {
  views::Register<AddInView>(std::make_unique<AddInForSettingsUi>());
}

}  // namespace qy::hooks::settings_ui
