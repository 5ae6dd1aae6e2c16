// The theme manager's and the layouts document's answers to the editor's
// hooks (editor/EditorHooks.h).
#include "editor/EditorHooks.h"
#include "settings_ui/frmLayouts.h"
#include "settings_ui/mLayouts.h"
#include "settings_ui/mThemes.h"

namespace qy::hooks::editor {

void InstallFromSettingsUi() {
  Hooks& hooks = Registered();
  hooks.updateOfficeFont = mThemes::UpdateOfficeFont;
  hooks.officeFont = [] { return mThemes::OfficeFont(); };
  hooks.suiteControlsOffice2007Images = mThemes::SuiteControlsOffice2007Images;
  hooks.commandBarsOffice2007Images = mThemes::CommandBarsOffice2007Images;
  hooks.reportControlOffice2007Images = mThemes::ReportControlOffice2007Images;
  hooks.themesSelectedRowBackColor = mThemes::ThemesSelectedRowBackColor;
  hooks.themesHighlightBackColor = mThemes::ThemesHighlightBackColor;
  hooks.themesHighlightForeColor = mThemes::ThemesHighlightForeColor;
  hooks.updateColumnCaptions = mThemes::UpdateColumnCaptions;
  hooks.configureScrollBarVisualStyles = mThemes::ConfigureScrollBarVisualStyles;
  hooks.getLayoutDocksElement = mLayouts::GetLayoutDocksElement;
  hooks.getLayoutDockElement = mLayouts::GetLayoutDockElement;
  hooks.setViewColumnWidths = mLayouts::SetViewColumnWidths;
  hooks.layoutsExplorer = [](const outlook::ExplorerPtr& olExplorer) { frmLayouts::Explorer(olExplorer); };
}

}  // namespace qy::hooks::editor
