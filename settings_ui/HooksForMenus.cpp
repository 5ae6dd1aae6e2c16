// The settings windows' answers to the toolbars, menus and ribbon (see
// menus/MenusHooks.h): the options dialog, the about box, the Category
// Editor layout dialog and the update check that menu entries open.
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

void InstallFromSettingsUi() {
  Hooks& hooks = Registered();
  hooks.showOptions = [] { frmOptions::ShowDialog(); };
  hooks.disableOptions = [] {
    if (frmOptions::Loaded()) frmOptions::Instance().Enabled(false);
  };
  hooks.showAbout = [] { frmAbout::ShowDialog(); };
  hooks.showLayouts = [](const outlook::ExplorerPtr& olExplorer) {
    frmLayouts::Explorer(olExplorer);
    frmLayouts::Show();
  };
  hooks.checkForUpdates = [] {
    mUpdates::U().gdTodayUTC = mDateTime::UTC(vb::Now());
    G().gbAutomaticUpdateCheck = false;
    if (frmUpdates::Loaded()) frmUpdates::Unload();
    frmUpdates::hWndOwner(0);
    frmUpdates::Load();
  };
}

}  // namespace qy::hooks::menus
