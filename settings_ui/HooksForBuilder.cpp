// The settings area's answer to every folder below it: the settings views of categories, menus, editor and the
// Menu Builder each build on the one of the folder below, so one answer to the Menu Builder's view (and to
// query's, which builder/ does not build on) answers them all, and each folder registers a copy of it.
#include <memory>

#include "builder/BuilderHooks.h"
#include "categories/CategoriesHooks.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "editor/EditorHooks.h"
#include "menus/MenusHooks.h"
#include "query/QueryHooks.h"
#include "settings_ui/frmAbout.h"
#include "settings_ui/frmLayouts.h"
#include "settings_ui/frmOptions.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mLayouts.h"
#include "settings_ui/mSettingsDock.h"
#include "settings_ui/mSettingsLayouts.h"
#include "settings_ui/mThemes.h"
#include "settings_ui/mUpdates.h"

namespace qy::hooks {
namespace {

using codejock::CommandBars, codejock::DockingPane, codejock::ReportControl;
using Explorer = outlook::ExplorerPtr;
using std::int32_t, std::string;

class SettingsUiAnswer final : public builder::SettingsView, public query::SettingsUiView {
  // categories/: the Category Actions window's look, the window state of command bars and grids.
  void UpdateCATheme() override { mThemes::UpdateCATheme(); }
  void SaveCommandBarLayout(CommandBars& x, const string& s) override { mSettings::SaveCommandBarLayout(x, s); }
  void LoadCommandBarLayout(CommandBars& x, const string& s) override { mSettings::LoadCommandBarLayout(x, s); }
  void SaveReportLayout(ReportControl& x, const string& s, int32_t l) override { mSettings::SaveReportLayout(x, s, l); }
  void LoadReportLayout(ReportControl& x, const string& s, int32_t l) override { mSettings::LoadReportLayout(x, s, l); }
  // query/: a view text's reading pane.
  bool SetReadingPane(string& s, bool b) override { return mLayouts::SetReadingPane(s, b); }
  // menus/: the windows of the settings area; frmUpdates unloaded when loaded, its owner cleared, loaded again.
  void ShowOptions() override { frmOptions::ShowDialog(); }
  void DisableOptions() override {
    if (frmOptions::Loaded()) frmOptions::Instance().Enabled(false);
  }
  void ShowAbout() override { frmAbout::ShowDialog(); }
  void ShowLayouts(const Explorer& o) override {
    frmLayouts::Explorer(o);
    frmLayouts::Show();
  }
  void CheckForUpdates() override {
    mUpdates::U().gdTodayUTC = mDateTime::UTC(vb::Now());
    G().gbAutomaticUpdateCheck = false;
    if (frmUpdates::Loaded()) frmUpdates::Unload();
    frmUpdates::hWndOwner(0);
    frmUpdates::Load();
  }
  // editor/: the theme manager's looks, the layouts document and the Category Editor's docking layouts in it.
  void UpdateOfficeFont(platform::HWND h) override { mThemes::UpdateOfficeFont(h); }
  std::shared_ptr<StdFont> OfficeFont() override { return mThemes::OfficeFont(); }
  string SuiteControlsOffice2007Images(int32_t l) override { return mThemes::SuiteControlsOffice2007Images(l); }
  string CommandBarsOffice2007Images(int32_t l) override { return mThemes::CommandBarsOffice2007Images(l); }
  string ReportControlOffice2007Images(ReportControl& x, int32_t l) override {
    return mThemes::ReportControlOffice2007Images(x, l);
  }
  int32_t ThemesSelectedRowBackColor() override { return mThemes::ThemesSelectedRowBackColor(); }
  int32_t ThemesHighlightBackColor() override { return mThemes::ThemesHighlightBackColor(); }
  int32_t ThemesHighlightForeColor() override { return mThemes::ThemesHighlightForeColor(); }
  void UpdateColumnCaptions(ReportControl& x, int32_t l) override { mThemes::UpdateColumnCaptions(x, l); }
  void ConfigureScrollBarVisualStyles(codejock::ScrollBar& x, int32_t l) override {
    mThemes::ConfigureScrollBarVisualStyles(x, l);
  }
  pugi::xml_node GetLayoutDocksElement(const Explorer& o, bool b, bool& bTaskPane) override {
    return mLayouts::GetLayoutDocksElement(o, b, bTaskPane);
  }
  pugi::xml_node GetLayoutDockElement(const Explorer& o, int32_t l) override {
    return mLayouts::GetLayoutDockElement(o, l);
  }
  void SaveCEDockLayout(DockingPane& x, const Explorer& o, int32_t l, int32_t& DockPosition) override {
    mSettings::SaveCEDockLayout(x, o, l, DockPosition);
  }
  void LoadCEDockLayout(DockingPane& x, const Explorer& o, int32_t& DockPosition) override {
    mSettings::LoadCEDockLayout(x, o, DockPosition);
  }
  void SetViewColumnWidths(const Explorer& o) override { mLayouts::SetViewColumnWidths(o); }
  void LayoutsExplorer(const Explorer& o) override { frmLayouts::Explorer(o); }
  // builder/: the Menu Builder's looks, its stored theme choices, its docking layout.
  void UpdateMBThemes(const string& s, int32_t l) override { mThemes::UpdateMBThemes(s, l); }
  void GetMBThemeSettings() override { mThemes::GetMBThemeSettings(); }
  void SaveMBDockLayout(DockingPane& x, const string& s) override { mSettings::SaveMBDockLayout(x, s); }
  void LoadMBDocklayout(DockingPane& x, const string& s) override { mSettings::LoadMBDocklayout(x, s); }
};

}  // namespace

void categories::InstallFromSettingsUi() {
  views::Register<categories::SettingsUiView>(std::make_unique<SettingsUiAnswer>());
}
void query::InstallFromSettingsUi() {
  views::Register<query::SettingsUiView>(std::make_unique<SettingsUiAnswer>());
}
void menus::InstallFromSettingsUi() {
  views::Register<menus::SettingsUiView>(std::make_unique<SettingsUiAnswer>());
}
void editor::InstallFromSettingsUi() {
  views::Register<editor::SettingsView>(std::make_unique<SettingsUiAnswer>());
}
void builder::InstallFromSettingsUi() {
  views::Register<builder::SettingsView>(std::make_unique<SettingsUiAnswer>());
}

}  // namespace qy::hooks
