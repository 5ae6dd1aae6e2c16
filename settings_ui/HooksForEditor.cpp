// The theme manager's and the layouts document's answer to the editor
// (editor/EditorHooks.h).
#include "editor/EditorHooks.h"
#include "settings_ui/frmLayouts.h"
#include "settings_ui/mLayouts.h"
#include "settings_ui/mThemes.h"

namespace qy::hooks::editor {
namespace {

using platform::HWND;
using Report = codejock::ReportControl;
using Explorer = outlook::ExplorerPtr;
using std::int32_t;

// Holds no state: each override passes its arguments on unchanged to mThemes, mLayouts or
// frmLayouts, so results and side effects are theirs. The overrides are private in this class, so
// callers go through a SettingsView reference.
class SettingsForEditor : public SettingsView {
  void UpdateOfficeFont(HWND h) override { mThemes::UpdateOfficeFont(h); }
  std::shared_ptr<StdFont> OfficeFont() override { return mThemes::OfficeFont(); }
  std::string SuiteControlsOffice2007Images(int32_t l) override { return mThemes::SuiteControlsOffice2007Images(l); }
  std::string CommandBarsOffice2007Images(int32_t l) override { return mThemes::CommandBarsOffice2007Images(l); }
  std::string ReportControlOffice2007Images(Report& x, int32_t l) override {
    return mThemes::ReportControlOffice2007Images(x, l);
  }
  int32_t ThemesSelectedRowBackColor() override { return mThemes::ThemesSelectedRowBackColor(); }
  int32_t ThemesHighlightBackColor() override { return mThemes::ThemesHighlightBackColor(); }
  int32_t ThemesHighlightForeColor() override { return mThemes::ThemesHighlightForeColor(); }
  void UpdateColumnCaptions(Report& x, int32_t l) override { mThemes::UpdateColumnCaptions(x, l); }
  void ConfigureScrollBarVisualStyles(codejock::ScrollBar& x, int32_t l) override {
    mThemes::ConfigureScrollBarVisualStyles(x, l);
  }
  // bTaskPane is passed on by reference, so a value mLayouts writes to it lands in the caller's
  // own variable.
  pugi::xml_node GetLayoutDocksElement(const Explorer& o, bool b, bool& bTaskPane) override {
    return mLayouts::GetLayoutDocksElement(o, b, bTaskPane);
  }
  pugi::xml_node GetLayoutDockElement(const Explorer& o, int32_t l) override {
    return mLayouts::GetLayoutDockElement(o, l);
  }
  void SetViewColumnWidths(const Explorer& o) override { mLayouts::SetViewColumnWidths(o); }
  // Only hands the explorer to the layouts window; it does not show that window.
  void LayoutsExplorer(const Explorer& o) override { frmLayouts::Explorer(o); }
};

}  // namespace

// Gives the registry sole ownership of a new answer, filed under the base type SettingsView rather
// than the private class, so the editor can look it up without knowing this class.
void InstallFromSettingsUi() {
  views::Register<SettingsView>(std::make_unique<SettingsForEditor>());
}

}  // namespace qy::hooks::editor
