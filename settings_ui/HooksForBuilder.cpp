// The theme manager's and the about box's answer to the Menu Builder
// (builder/BuilderHooks.h).
#include "builder/BuilderHooks.h"
#include "settings_ui/frmAbout.h"
#include "settings_ui/mThemes.h"

namespace qy::hooks::builder {
namespace {

class SettingsForBuilder : public SettingsView {
  void UpdateMBThemes(const std::string& s, std::int32_t l) override { mThemes::UpdateMBThemes(s, l); }
  void GetMBThemeSettings() override { mThemes::GetMBThemeSettings(); }
  void UpdateColumnCaptions(codejock::ReportControl& x, std::int32_t l) override {
    mThemes::UpdateColumnCaptions(x, l);
  }
  void ShowAbout() override { frmAbout::ShowDialog(); }
};

}  // namespace

void InstallFromSettingsUi() {
  views::Register<SettingsView>(std::make_unique<SettingsForBuilder>());
}

}  // namespace qy::hooks::builder
