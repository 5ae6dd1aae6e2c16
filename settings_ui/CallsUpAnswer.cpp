// The settings area's answer to the folders below it (core/CallsUp.h). What
// every window reads and writes of its layout and look is in
// settings_ui/layouts/, below them, and no question of theirs.
#include <memory>

#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "settings_ui/frmAbout.h"
#include "settings_ui/frmLayouts.h"
#include "settings_ui/frmOptions.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mThemesApply.h"
#include "settings_ui/mUpdates.h"

namespace qy::hooks {
namespace {

class SettingsUiAnswer final : public SettingsUiView {
  void UpdateCATheme() override { mThemes::UpdateCATheme(); }
  // The windows of the settings area; frmUpdates unloaded when loaded, its owner cleared, loaded again.
  void ShowOptions() override { frmOptions::ShowDialog(); }
  void DisableOptions() override {
    if (frmOptions::Loaded()) frmOptions::Instance().Enabled(false);
  }
  void ShowAbout() override { frmAbout::ShowDialog(); }
  void ShowLayouts(const ExplorerPtr& o) override {
    frmLayouts::Explorer(o);
    frmLayouts::Show();
  }
  void CheckForUpdates() override {
    mUpdates::U().gdTodayUTC = mDateTime::UTC(vb::Now());
    G().gbAutomaticUpdateCheck = false;
    if (frmUpdates::Loaded()) frmUpdates::Unload();
    frmUpdates::hWndOwner(0);
    frmUpdates::Load();
  }
  void LayoutsExplorer(const ExplorerPtr& o) override { frmLayouts::Explorer(o); }
  void UpdateMBThemes(const std::string& s, std::int32_t l) override { mThemes::UpdateMBThemes(s, l); }
  void GetMBThemeSettings() override { mThemes::GetMBThemeSettings(); }
};

}  // namespace

void InstallFromSettingsUi() {
  views::Register<SettingsUiView>(std::make_unique<SettingsUiAnswer>());
}

}  // namespace qy::hooks
