// The Menu Builder's answer to the categories folder (categories/CategoriesHooks.h).
#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mReport.h"
#include "categories/CategoriesHooks.h"

namespace qy::hooks::categories {
namespace {

class MenuBuilderForCategories : public MenuBuilderView {
  bool Exists() override { return frmReport::Exists(); }
  bool Loaded() override { return MB().gbReportLoaded; }
  void MarkChanged() override { MB().gbChanges = true; }
  void SkipRowExpanded(bool bSkip) override { MB().gbSkipRowExpanded = bSkip; }
  forms::Form& Window() override { return frmReport::Instance(); }
  ReportControl& Tree() override { return frmReport::Instance().Report; }
  forms::Control& ScrollBar() override { return frmReport::Instance().ScrollBarVert; }
  codejock::CommandBars& Commands() override { return frmReport::Instance().CommandBars; }
  codejock::DockingPane& Panes() override { return frmReport::Instance().DockingPaneManager; }
  void ShowCatActions() override { frmReport::Instance().ShowCatActions(); }
  bool SaveChanges(bool bVerify) override { return frmReport::Instance().SaveChanges(bVerify); }
  void IdleText(const std::string& sText) override { frmReport::Instance().IdleText(sText); }
  ReportControl& ClipboardGrid() override { return frmClipboard::Instance().Clipboard; }
  void RefreshClipboardIcons() override { frmClipboard::Instance().RefreshIcons(); }
  void EnableClipboardButtons() override { frmClipboard::Instance().EnableClipboardButtons(); }
  ReportRecordPtr NewMenuRecord(codejock::ReportRecords& r, std::int32_t i) override {
    return mReport::NewMenuRecord(r, i);
  }
  void AssignIcons(const ReportRecordPtr& r, std::int32_t n) override { mReport::AssignIcons(r, n); }
  void CountRecords(const codejock::ReportRecord& r, std::int32_t& n, std::int32_t& l, std::int32_t d) override {
    mReport::CountRecords(r, n, l, d);
  }
  std::string CountsText() override { return mReport::GetIdleText(); }
  bool DeleteReportSelection(ReportControl& x) override { return mClipboard::DeleteReportSelection(x); }
};

}  // namespace

void InstallFromBuilder() {
  views::Register<MenuBuilderView>(std::make_unique<MenuBuilderForCategories>());
}

}  // namespace qy::hooks::categories
