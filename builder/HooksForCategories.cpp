// The Menu Builder's answers to the categories folder (see
// categories/CategoriesHooks.h): its window and the window's parts, the
// Clipboard pane, the helpers of the tree's rows and the deletion of a grid's
// selected rows.
#include "builder/frmClipboard.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mReport.h"
#include "categories/CategoriesHooks.h"

namespace qy::hooks::categories {

void InstallFromBuilder() {
  Hooks& hooks = Registered();
  hooks.menuBuilderExists = [] { return frmReport::Exists(); };
  hooks.menuBuilder = []() -> forms::Form& { return frmReport::Instance(); };
  hooks.menuBuilderTree = []() -> codejock::ReportControl& { return frmReport::Instance().Report; };
  hooks.menuBuilderScrollBar = []() -> forms::Control& { return frmReport::Instance().ScrollBarVert; };
  hooks.menuBuilderCommands = []() -> codejock::CommandBars& { return frmReport::Instance().CommandBars; };
  hooks.menuBuilderPanes = []() -> codejock::DockingPane& { return frmReport::Instance().DockingPaneManager; };
  hooks.showCatActionsOverMenuBuilder = [] { frmReport::Instance().ShowCatActions(); };
  hooks.saveMenuBuilderChanges = [](bool bVerifyMenuLevels) {
    return frmReport::Instance().SaveChanges(bVerifyMenuLevels);
  };
  hooks.menuBuilderIdleText = [](const std::string& sText) { frmReport::Instance().IdleText(sText); };
  hooks.clearMenuBuilderJump = [] {
    G().goEditMenuRootPopup.reset();
    G().gbJump = false;
  };
  hooks.clipboardGrid = []() -> codejock::ReportControl& { return frmClipboard::Instance().Clipboard; };
  hooks.refreshClipboardIcons = [] { frmClipboard::Instance().RefreshIcons(); };
  hooks.enableClipboardButtons = [] { frmClipboard::Instance().EnableClipboardButtons(); };
  hooks.newMenuRecord = mReport::NewMenuRecord;
  hooks.assignIcons = mReport::AssignIcons;
  hooks.countRecords = mReport::CountRecords;
  hooks.menuBuilderCountsText = mReport::GetIdleText;
  hooks.deleteReportSelection = mClipboard::DeleteReportSelection;
}

}  // namespace qy::hooks::categories
