// The settings windows' view for the toolbars, menus and ribbon (see
// menus/MenusHooks.h): the options dialog, the about box, the Category
// Editor layout dialog and the update check that menu entries open.
#include <memory>

#include "core/Process.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "menus/MenusHooks.h"
#include "settings_ui/frmAbout.h"
#include "settings_ui/frmLayouts.h"
#include "settings_ui/frmOptions.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mUpdates.h"

namespace qy::hooks::menus {
namespace {

class SettingsUiForMenus : public SettingsUiView {
public:
  void ShowOptions() override { frmOptions::ShowDialog(); }
  void DisableOptions() override {
    if (frmOptions::Loaded()) frmOptions::Instance().Enabled(false);
  }
  void ShowAbout() override { frmAbout::ShowDialog(); }
  void ShowLayouts(const outlook::ExplorerPtr& olExplorer) override {
    frmLayouts::Explorer(olExplorer);
    frmLayouts::Show();
  }
  // frmUpdates: unloaded when loaded, its owner cleared, loaded again.
  void CheckForUpdates() override {
    mUpdates::U().gdTodayUTC = mDateTime::UTC(vb::Now());
    G().gbAutomaticUpdateCheck = false;
    if (frmUpdates::Loaded()) frmUpdates::Unload();
    frmUpdates::hWndOwner(0);
    frmUpdates::Load();
  }
};

}  // namespace

void InstallFromSettingsUi() {
  views::Register<SettingsUiView>(std::make_unique<SettingsUiForMenus>());
}

}  // namespace qy::hooks::menus
