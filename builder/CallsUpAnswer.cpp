// The Menu Builder's answer to the folders below it (core/CallsUp.h). Core's
// questions about its window, list of good files, menus file names, Save
// command and panes are answered only while it is loaded (the central handler
// and the load-error window ask only then, and asking must not load it).
#include <memory>

#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "menus/MenuDoc.h"

namespace qy::hooks {
namespace {

// Exists is asked before Instance, so a question about a window that is not there ends at the
// first test. Null also covers a window that exists but is not loaded.
frmReport* LoadedWindow() {
  return frmReport::Exists() && frmReport::Instance().IsLoaded() ? &frmReport::Instance() : nullptr;
}

// Keeps no state of its own: the answers come from the MB() flags, the forms and the module
// functions at the moment of the call.
class MenuBuilderAnswer final : public MenuBuilderView {
  // Reads the flag, while LoadedWindow asks the window itself, so the two are separate sources.
  bool Loaded() override { return MB().gbReportLoaded; }
  bool Loading() override { return MB().gbReportLoading; }
  bool Closing() override { return MB().gbReportClosing; }
  void MarkChanged() override { MB().gbChanges = true; }
  // The window is enabled before its handle is given out; 0 means that none is loaded.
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
  // The action is null both without a loaded window and when the command bars have none for this
  // id, so one test covers both cases.
  void EnableSave() override {
    if (const codejock::CommandBarActionPtr save =
            LoadedWindow() ? LoadedWindow()->CommandBars.Action(ID_FILE_SAVE) : nullptr)
      save->Enabled(true);
  }
  void CreateNewFileName() override { mFiles::CreateNewFileName(); }
  void SaveReport(bool bUpdateOldDoc) override { mReport::SaveReport(bUpdateOldDoc); }
  void LayoutPanes() override {
    if (LoadedWindow()) LoadedWindow()->DockingPaneManager.RecalcLayout();
  }
  bool Exists() override { return frmReport::Exists(); }
  // Goes straight to the instance without LoadedWindow's test, as does Clipboard. Callers that
  // must not touch an absent window ask Exists first.
  MenuBuilderWindow& Report() override { return frmReport::Instance(); }
  MenuClipboardPane& Clipboard() override { return frmClipboard::Instance(); }
  void SkipRowExpanded(bool bSkip) override { MB().gbSkipRowExpanded = bSkip; }
  ReportRecordPtr NewMenuRecord(codejock::ReportRecords& r, std::int32_t i) override {
    return mReport::NewMenuRecord(r, i);
  }
  void AssignIcons(const ReportRecordPtr& r, std::int32_t n) override { mReport::AssignIcons(r, n); }
  void CountRecords(const codejock::ReportRecord& r, std::int32_t& n, std::int32_t& l, std::int32_t d) override {
    mReport::CountRecords(r, n, l, d);
  }
  std::string GetIdleText() override { return mReport::GetIdleText(); }
  bool DeleteReportSelection(ReportControl& x) override { return mClipboard::DeleteReportSelection(x); }
  bool Changed() override { return MB().gbChanges; }
  // Resets the flag that Closing answers from.
  void EndClosing() override { MB().gbReportClosing = false; }
  bool StatusProgress() override { return MB().gbStatusProgressBar; }
  // Asks only whether the window exists, not whether it is loaded, so progress also reaches a
  // window that is still loading.
  void Progress(double dPercent) override {
    if (frmReport::Exists()) frmReport::Instance().ProgressBar.Value(dPercent);
  }
  // A window that exists but is hidden gives 0, the same as no window.
  platform::HWND VisibleWindow() override {
    return frmReport::Exists() && frmReport::Instance().Visible() ? frmReport::Instance().hWnd() : 0;
  }
  // The bar belongs to the window's command bars, so the pointer must not be kept beyond the
  // window's life. It is null when there is no window.
  codejock::StatusBar* StatusBar() override {
    return frmReport::Exists() ? &frmReport::Instance().CommandBars.GetStatusBar() : nullptr;
  }
  bool Sorting() override { return MB().gbReportSorting; }
  void CleanItems(codejock::ReportRecords& x, std::int32_t l1, std::int32_t l2) override {
    mClipboard::CleanItems(x, l1, l2);
  }
  void FocusActiveReport() override { mClipboard::FocusActiveReport(); }
  void LoadEditor() override { mEditor::LoadEditor(); }
};

}  // namespace

// Has to run before the folders below can reach the Menu Builder through MenuBuilderView. The
// registry takes over ownership of the answer.
void InstallFromBuilder() {
  views::Register<MenuBuilderView>(std::make_unique<MenuBuilderAnswer>());
}

}  // namespace qy::hooks
