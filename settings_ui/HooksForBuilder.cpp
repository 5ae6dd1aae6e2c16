// The theme manager's and the about box's answers to the Menu Builder
// (builder/BuilderHooks.h).
#include "builder/BuilderHooks.h"
#include "settings_ui/frmAbout.h"
#include "settings_ui/mThemes.h"

namespace qy::hooks::builder {

void InstallFromSettingsUi() {
  Hooks& hooks = Registered();
  hooks.updateMBThemes = mThemes::UpdateMBThemes;
  hooks.updateColumnCaptions = mThemes::UpdateColumnCaptions;
  hooks.showAbout = [] { frmAbout::ShowDialog(); };
  hooks.getMBThemeSettings = mThemes::GetMBThemeSettings;
}

}  // namespace qy::hooks::builder
