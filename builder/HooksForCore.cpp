// The Menu Builder's answers to core (core/AddInHooks.h): its window, list of
// good files, menus file names, Save command and panes while it is loaded
// (the central handler and the load-error window ask only then, and asking
// must not load it), and the save of a new menus file.
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/AddInHooks.h"

namespace qy::hooks::core {
namespace {

frmReport* Loaded() {
  return frmReport::Exists() && frmReport::Instance().IsLoaded() ? &frmReport::Instance() : nullptr;
}

class BuilderForCore final : public MenuBuilderView {
  platform::HWND EnableWindow() override {
    frmReport* report = Loaded();
    if (report) report->Enabled(true);
    return report ? report->hWnd() : 0;
  }
  std::string LastGoodReportLoadFileName() override {
    return Loaded() ? Loaded()->LastGoodReportLoadFileName_Get() : std::string();
  }
  void RemoveLastGoodReportLoadFileName(const std::string& sFileName) override {
    if (Loaded()) Loaded()->LastGoodReportLoadFileName_Remove(sFileName);
  }
  std::string CurrentComboBarMenusFileName() override { return mReport::CurrentComboBarMenusFileName(); }
  std::string MenusReloadingFileName() override { return Loaded() ? Loaded()->gsMenusReloadingFileName : ""; }
  void EnableSave() override {
    if (const codejock::CommandBarActionPtr save = Loaded() ? Loaded()->CommandBars.Action(ID_FILE_SAVE) : nullptr)
      save->Enabled(true);
  }
  void SaveReport(bool bUpdateOldDoc) override { mReport::SaveReport(bUpdateOldDoc); }
  void LayoutPanes() override {
    if (Loaded()) Loaded()->DockingPaneManager.RecalcLayout();
  }
};

}  // namespace

void InstallFromBuilder() {
  views::Register<MenuBuilderView>(std::make_unique<BuilderForCore>());
}

}  // namespace qy::hooks::core
