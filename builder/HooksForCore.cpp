// The Menu Builder's answers to core (core/AddInHooks.h): its window, list of
// good files, menus file names, Save command and panes while it is loaded
// (the central handler and the load-error window ask only then, and asking
// must not load it), and the save of a new menus file.
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "core/AddInHooks.h"

namespace qy::hooks::core {
namespace {

frmReport* LoadedWindow() {
  return frmReport::Exists() && frmReport::Instance().IsLoaded() ? &frmReport::Instance() : nullptr;
}

class BuilderForCore final : public MenuBuilderView {
  bool Loaded() override { return MB().gbReportLoaded; }
  bool Loading() override { return MB().gbReportLoading; }
  bool Closing() override { return MB().gbReportClosing; }
  void MarkChanged() override { MB().gbChanges = true; }
  platform::HWND EnableWindow() override {
    frmReport* report = LoadedWindow();
    if (report) report->Enabled(true);
    return report ? report->hWnd() : 0;
  }
  std::string LastGoodReportLoadFileName() override {
    return LoadedWindow() ? LoadedWindow()->LastGoodReportLoadFileName_Get() : std::string();
  }
  void RemoveLastGoodReportLoadFileName(const std::string& sFileName) override {
    if (LoadedWindow()) LoadedWindow()->LastGoodReportLoadFileName_Remove(sFileName);
  }
  std::string CurrentComboBarMenusFileName() override { return mReport::CurrentComboBarMenusFileName(); }
  std::string MenusReloadingFileName() override {
    return LoadedWindow() ? LoadedWindow()->gsMenusReloadingFileName : "";
  }
  void EnableSave() override {
    if (const codejock::CommandBarActionPtr save =
            LoadedWindow() ? LoadedWindow()->CommandBars.Action(ID_FILE_SAVE) : nullptr)
      save->Enabled(true);
  }
  void SaveReport(bool bUpdateOldDoc) override { mReport::SaveReport(bUpdateOldDoc); }
  void LayoutPanes() override {
    if (LoadedWindow()) LoadedWindow()->DockingPaneManager.RecalcLayout();
  }
};

}  // namespace

void InstallFromBuilder() {
  views::Register<MenuBuilderView>(std::make_unique<BuilderForCore>());
}

}  // namespace qy::hooks::core
