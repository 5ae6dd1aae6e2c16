// The Menu Builder's view for the toolbars, menus and ribbon
// (menus/MenusHooks.h): opening it from a menu entry, a menu build's
// progress in its window, and writing a new menus file.
#include <memory>

#include "builder/frmReport.h"
#include "builder/mActionsReport.h"
#include "builder/mReport.h"
#include "menus/MenusHooks.h"

namespace qy::hooks::menus {
namespace {

class MenuBuilderForMenus : public MenuBuilderView {
public:
  bool Changed() override { return MB().gbChanges; }
  bool Loading() override { return MB().gbReportLoading; }
  void EndClosing() override { MB().gbReportClosing = false; }
  bool StatusProgress() override { return MB().gbStatusProgressBar; }
  void Show(const mShared::WindowObject& objWindow) override { mActions::ShowReport(objWindow); }
  void Progress(double dPercent) override {
    if (frmReport::Exists()) frmReport::Instance().ProgressBar.Value(dPercent);
  }
  platform::HWND VisibleWindow() override {
    return frmReport::Exists() && frmReport::Instance().Visible() ? frmReport::Instance().hWnd() : 0;
  }
  codejock::StatusBar* StatusBar() override {
    return frmReport::Exists() ? &frmReport::Instance().CommandBars.GetStatusBar() : nullptr;
  }
  void SaveReport(bool bUpdateOldDoc) override { mReport::SaveReport(bUpdateOldDoc); }
};

}  // namespace

void InstallFromBuilder() {
  views::Register<MenuBuilderView>(std::make_unique<MenuBuilderForMenus>());
}

}  // namespace qy::hooks::menus
