#include "addin/CoreHooks.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/dsrAddIn.h"
#include "addin/frmHidden.h"
#include "addin/mSinkExpl.h"
#include "builder/BuilderHooks.h"
#include "builder/frmReport.h"
#include "builder/mReport.h"
#include "categories/CategoriesHooks.h"
#include "categories/mSpecialDocs.h"
#include "core/AddInHooks.h"
#include "core/MainWindows.h"
#include "editor/EditorHooks.h"
#include "menus/MenusHooks.h"
#include "query/QueryHooks.h"
#include "settings_ui/SettingsUiHooks.h"

namespace qy {

namespace {

// The Menu Builder window while it is loaded (nullptr otherwise): the
// central handler and the load-error window ask for it only then, and a
// reference must not load it.
frmReport* LoadedMenuBuilder() {
  if (!frmReport::Exists()) return nullptr;
  frmReport& report = frmReport::Instance();
  return report.IsLoaded() ? &report : nullptr;
}

// What core asks of the Menu Builder: its window enabled again, its list of
// good files, the file names of the menus, its Save command, its panes.
void InstallMenuBuilderHooks(AddInHooks& hooks) {
  hooks.enableMenuBuilder = []() -> platform::HWND {
    frmReport* report = LoadedMenuBuilder();
    if (!report) return 0;
    report->Enabled(true);
    return report->hWnd();
  };
  hooks.lastGoodReportLoadFileName = [] {
    frmReport* report = LoadedMenuBuilder();
    return report ? report->LastGoodReportLoadFileName_Get() : std::string();
  };
  hooks.removeLastGoodReportLoadFileName = [](const std::string& sFileName) {
    if (frmReport* report = LoadedMenuBuilder()) report->LastGoodReportLoadFileName_Remove(sFileName);
  };
  hooks.currentComboBarMenusFileName = [] { return mReport::CurrentComboBarMenusFileName(); };
  hooks.menusReloadingFileName = [] {
    frmReport* report = LoadedMenuBuilder();
    return report ? report->gsMenusReloadingFileName : std::string();
  };
  hooks.enableMenuBuilderSave = [] {
    if (frmReport* report = LoadedMenuBuilder())
      if (const codejock::CommandBarActionPtr save = report->CommandBars.Action(ID_FILE_SAVE)) save->Enabled(true);
  };
  hooks.layoutMenuBuilderPanes = [] {
    if (frmReport* report = LoadedMenuBuilder()) report->DockingPaneManager.RecalcLayout();
  };
}

}  // namespace

void InstallCoreHooks() {
  AddInHooks& hooks = Hooks();
  hooks.windowsFont = [] {
    const std::shared_ptr<StdFont> font = frmHidden::Instance()->WindowsFont();
    forms::Font out;
    if (font) {
      out.Name = font->Name;
      out.Size = font->Size;
    }
    return out;
  };
  hooks.suiteControlsTheme = [] { return frmHidden::SuiteControlsTheme(); };
  hooks.messageIcon = [](std::int32_t lIconId, std::int32_t lSize) {
    return frmHidden::Instance()->MessageIcon(lIconId, lSize);
  };
  hooks.ensureExplorer = [] {
    outlook::ExplorerPtr olExplorer;
    mSinkExpl::EnsureExplorer(olExplorer);
    return olExplorer;
  };
  hooks.enableUndoRedoButtons = [] { mSpecialDocs::EnableUndoRedoButtons(); };
  hooks.saveReport = [](bool bUpdateOldDoc) { mReport::SaveReport(bUpdateOldDoc); };
  InstallMenuBuilderHooks(hooks);
  hooks.createOutlookApplication = [] { return NewOutlookApplication(); };
  InstallMainWindowHooks();
  // categories/: its calls to the folders above it, bottom-up.
  hooks::categories::InstallFromQuery();
  hooks::categories::InstallFromMenus();
  hooks::categories::InstallFromEditor();
  hooks::categories::InstallFromBuilder();
  hooks::categories::InstallFromSettingsUi();
  hooks::categories::InstallFromAddIn();
  // query/: what the query builders ask of the folders above them.
  hooks::query::InstallFromMenus();
  // menus/: what the toolbars, menus and ribbon ask of the folders above them.
  hooks::menus::InstallFromEditor();
  hooks::menus::InstallFromBuilder();
  hooks::menus::InstallFromSettingsUi();
  hooks::menus::InstallFromAddIn();
  // editor/: what the Category Editor and the grids' editing ask of the folders above.
  hooks::editor::InstallFromBuilder();
  hooks::editor::InstallFromSettingsUi();
  hooks::editor::InstallFromAddIn();
  // builder/: the theme manager's looks, the item windows' Word toolbars.
  hooks::builder::InstallFromSettingsUi();
  hooks::builder::InstallFromAddIn();
  // settings_ui/: the layout dialog's calls to the main-window wrappers.
  hooks::settings_ui::InstallFromAddIn();
}

void InstallMainWindowHooks() {
  MainWindowHooks& windows = MainWindowsHooks();
  windows.getExplWrap = [](outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar,
                           std::string& sExplWrapKey, bool bFirstWrap) -> MainWindowPtr {
    return mSinkExpl::GetExplWrap(olExplorer, olComboBar, sExplWrapKey, bFirstWrap);
  };
  windows.explWraps = [] {
    const std::vector<mSinkExpl::ExplWrapPtr> wraps = mSinkExpl::ExplWraps();
    return std::vector<MainWindowPtr>(wraps.begin(), wraps.end());
  };
  windows.refreshColorIcons = mSinkExpl::RefreshColorIcons;
  windows.reloadCEMasterCategories = mSinkExpl::ReloadCEMasterCategories;
  windows.reloadCEConstraints = mSinkExpl::ReloadCEConstraints;
  windows.resetCEDisableCatActions = mSinkExpl::ResetCEDisableCatActions;
  windows.showCatActions = [] { frmHidden::Instance()->ShowCatActions(); };
  windows.showViewLayouts = [] { frmHidden::Instance()->ShowViewLayouts(); };
  windows.showMySearch = [] { frmHidden::Instance()->ShowMySearch(); };
  windows.reApplyAllSearches = [] { frmHidden::Instance()->ReApplyAllSearches(); };
}

}  // namespace qy
