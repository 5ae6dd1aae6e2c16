#include "addin/CoreHooks.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/dsrAddIn.h"
#include "addin/frmHidden.h"
#include "addin/mSinkExpl.h"
#include "builder/BuilderHooks.h"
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
  hooks.ensureExplorer = [] {
    outlook::ExplorerPtr olExplorer;
    mSinkExpl::EnsureExplorer(olExplorer);
    return olExplorer;
  };
  hooks.enableUndoRedoButtons = [] { mSpecialDocs::EnableUndoRedoButtons(); };
  hooks.saveReport = [](bool bUpdateOldDoc) { mReport::SaveReport(bUpdateOldDoc); };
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
