#include "addin/CoreHooks.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/dsrAddIn.h"
#include "addin/frmHidden.h"
#include "addin/mSinkExpl.h"
#include "builder/BuilderHooks.h"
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

// The add-in's answer to core: its hidden form, Outlook, mSinkExpl's wrappers.
class AddInForCore final : public mainwin::AddInView {
  forms::Font WindowsFont() override {
    const std::shared_ptr<StdFont> font = frmHidden::Instance()->WindowsFont();
    return font ? forms::Font{font->Name, font->Size} : forms::Font{};
  }
  std::int32_t SuiteControlsTheme() override { return frmHidden::SuiteControlsTheme(); }
  forms::PicturePtr MessageIcon(std::int32_t lIconId, std::int32_t lSize) override {
    return frmHidden::Instance()->MessageIcon(lIconId, lSize);
  }
  outlook::ApplicationPtr CreateOutlookApplication() override { return NewOutlookApplication(); }
  MainWindowPtr GetExplWrap(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar, std::string& sKey,
                            bool bFirstWrap) override {
    return mSinkExpl::GetExplWrap(olExplorer, olComboBar, sKey, bFirstWrap);
  }
  std::vector<MainWindowPtr> ExplWraps() override {
    const std::vector<mSinkExpl::ExplWrapPtr> wraps = mSinkExpl::ExplWraps();
    return {wraps.begin(), wraps.end()};
  }
  void RefreshColorIcons(const std::string& sSource, bool bReloadMenuBuilder, bool bRedrawExplorers, bool bReloadMenus,
                         bool bReloadCategoryEditors, bool& bIconChanges) override {
    mSinkExpl::RefreshColorIcons(sSource, bReloadMenuBuilder, bRedrawExplorers, bReloadMenus, bReloadCategoryEditors,
                                 bIconChanges);
  }
  void ReloadCEMasterCategories() override { mSinkExpl::ReloadCEMasterCategories(); }
  void ReloadCEConstraints() override { mSinkExpl::ReloadCEConstraints(); }
  void ResetCEDisableCatActions() override { mSinkExpl::ResetCEDisableCatActions(); }
  void EnableUndoRedoButtons() override { mSpecialDocs::EnableUndoRedoButtons(); }
  void ShowCatActions() override { frmHidden::Instance()->ShowCatActions(); }
  void ShowViewLayouts() override { frmHidden::Instance()->ShowViewLayouts(); }
  void ShowMySearch() override { frmHidden::Instance()->ShowMySearch(); }
  void ReApplyAllSearches() override { frmHidden::Instance()->ReApplyAllSearches(); }
};

}  // namespace

void InstallCoreHooks() {
  InstallMainWindowHooks();
  hooks::core::InstallFromBuilder();
  // Then what each folder asks of the folders above it, bottom-up.
  hooks::categories::InstallFromQuery();
  hooks::categories::InstallFromMenus();
  hooks::categories::InstallFromEditor();
  hooks::categories::InstallFromBuilder();
  hooks::categories::InstallFromSettingsUi();
  hooks::categories::InstallFromAddIn();
  hooks::query::InstallFromMenus();
  hooks::menus::InstallFromEditor();
  hooks::menus::InstallFromBuilder();
  hooks::menus::InstallFromSettingsUi();
  hooks::menus::InstallFromAddIn();
  hooks::editor::InstallFromBuilder();
  hooks::editor::InstallFromSettingsUi();
  hooks::editor::InstallFromAddIn();
  hooks::builder::InstallFromSettingsUi();
  hooks::builder::InstallFromAddIn();
  hooks::settings_ui::InstallFromAddIn();
}

void InstallMainWindowHooks() {
  views::Register<mainwin::AddInView>(std::make_unique<AddInForCore>());
}

}  // namespace qy
