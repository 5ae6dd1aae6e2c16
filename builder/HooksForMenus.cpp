// The Menu Builder's answers to the toolbars, menus and ribbon (see
// menus/MenusHooks.h): opening it from a menu entry, showing a menu build's
// progress in its status bar, and writing a new menus file.
#include "builder/frmReport.h"
#include "builder/mActionsReport.h"
#include "builder/mReport.h"
#include "menus/MenusHooks.h"

namespace qy::hooks::menus {

void InstallFromBuilder() {
  Hooks& hooks = Registered();
  hooks.showMenuBuilder = [](const mShared::WindowObject& objWindow) { mActions::ShowReport(objWindow); };
  hooks.forgetMenuBuilderRootPopup = [] { G().goEditMenuRootPopup.reset(); };
  hooks.menuBuilderProgress = [](double dPercent) {
    if (frmReport::Exists()) frmReport::Instance().ProgressBar.Value(dPercent);
  };
  hooks.saveReport = [](bool bUpdateOldDoc) { mReport::SaveReport(bUpdateOldDoc); };
  hooks.visibleMenuBuilderWindow = []() -> platform::HWND {
    if (!frmReport::Exists() || !frmReport::Instance().Visible()) return 0;
    return frmReport::Instance().hWnd();
  };
  hooks.menuBuilderStatusBar = []() -> codejock::StatusBar* {
    return frmReport::Exists() ? &frmReport::Instance().CommandBars.GetStatusBar() : nullptr;
  };
}

}  // namespace qy::hooks::menus
