/*
 * Forwards the editor's calls to functions that other areas store in one Hooks record kept in the
 * process state. Each wrapper looks its hook up at the moment of the call, so a hook that is set
 * later takes effect at the next call. An unset hook gives a neutral result where the caller can
 * go on without it, and an error where the caller needs a real object.
 */
#include "editor/EditorHooks.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy::hooks::editor {

// The record hangs on the process object and comes back by reference, so assigning to one of its
// members is what installs a hook.
Hooks& Registered() {
  return P().State<Hooks>();
}

// --- The Menu Builder ----------------------------------------------------------------

bool MenuBuilderExists() {
  const auto& hook = Registered().menuBuilderExists;
  return hook && hook();
}

// A reference has no empty value to hand back, so an unset hook raises an error instead.
// MenuBuilderExists asks a different hook; both have to be set together for its answer to hold
// here.
MenuBuilderWindow& MenuBuilder() {
  const auto& hook = Registered().menuBuilder;
  if (!hook) HuntERR31::RaiseObjectNotSet();
  return hook();
}

MenuClipboardPane& ClipboardPane() {
  const auto& hook = Registered().clipboardPane;
  if (!hook) HuntERR31::RaiseObjectNotSet();
  return hook();
}

void CleanItems(codejock::ReportRecords& xRecords, std::int32_t lFirstColumn, std::int32_t lSecondColumn) {
  const auto& hook = Registered().cleanItems;
  if (hook) hook(xRecords, lFirstColumn, lSecondColumn);
}

void FocusActiveReport() {
  const auto& hook = Registered().focusActiveReport;
  if (hook) hook();
}

void LoadEditor() {
  const auto& hook = Registered().loadEditor;
  if (hook) hook();
}

void AssignIcons(const codejock::ReportRecordPtr& xRecord, std::int32_t lngChildCount) {
  const auto& hook = Registered().assignIcons;
  if (hook) hook(xRecord, lngChildCount);
}

std::string GetIdleText() {
  const auto& hook = Registered().getIdleText;
  return hook ? hook() : std::string();
}

// --- The theme manager -----------------------------------------------------------------

void UpdateOfficeFont(platform::HWND hWndExplorer) {
  const auto& hook = Registered().updateOfficeFont;
  if (hook) hook(hWndExplorer);
}

// Null means that there is no font to take over, so callers have to test the result.
std::shared_ptr<StdFont> OfficeFont() {
  const auto& hook = Registered().officeFont;
  return hook ? hook() : nullptr;
}

std::string SuiteControlsOffice2007Images(std::int32_t lScrollBarTheme) {
  const auto& hook = Registered().suiteControlsOffice2007Images;
  return hook ? hook(lScrollBarTheme) : std::string();
}

std::string CommandBarsOffice2007Images(std::int32_t lCommandBarTheme) {
  const auto& hook = Registered().commandBarsOffice2007Images;
  return hook ? hook(lCommandBarTheme) : std::string();
}

std::string ReportControlOffice2007Images(codejock::ReportControl& xReport, std::int32_t lColumnTheme) {
  const auto& hook = Registered().reportControlOffice2007Images;
  return hook ? hook(xReport, lColumnTheme) : std::string();
}

namespace {
// The shared fallback of the three theme colours below: -1 when no hook is set.
std::int32_t GridColor(const std::function<std::int32_t()>& hook) {
  return hook ? hook() : -1;
}
}  // namespace

std::int32_t ThemesSelectedRowBackColor() {
  return GridColor(Registered().themesSelectedRowBackColor);
}

std::int32_t ThemesHighlightBackColor() {
  return GridColor(Registered().themesHighlightBackColor);
}

std::int32_t ThemesHighlightForeColor() {
  return GridColor(Registered().themesHighlightForeColor);
}

void UpdateColumnCaptions(codejock::ReportControl& xReport, std::int32_t lColumnTheme) {
  const auto& hook = Registered().updateColumnCaptions;
  if (hook) hook(xReport, lColumnTheme);
}

void ConfigureScrollBarVisualStyles(codejock::ScrollBar& xScrollBar, std::int32_t lScrollBarTheme) {
  const auto& hook = Registered().configureScrollBarVisualStyles;
  if (hook) hook(xScrollBar, lScrollBarTheme);
}

// --- The layouts document and its dialog ---------------------------------------------------

pugi::xml_node GetLayoutDocksElement(const outlook::ExplorerPtr& olExplorer, bool bCreate, bool& bTaskPane) {
  const auto& hook = Registered().getLayoutDocksElement;
  if (hook) return hook(olExplorer, bCreate, bTaskPane);
  // The output flag is written on this path too, so the caller does not read a leftover value
  // beside the empty node.
  bTaskPane = false;
  return {};
}

pugi::xml_node GetLayoutDockElement(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition) {
  const auto& hook = Registered().getLayoutDockElement;
  // An empty pugi node tests false and its reads give empty values, so a caller can go on without
  // a stored layout.
  return hook ? hook(olExplorer, DockPosition) : pugi::xml_node();
}

void SetViewColumnWidths(const outlook::ExplorerPtr& olExplorer) {
  const auto& hook = Registered().setViewColumnWidths;
  if (hook) hook(olExplorer);
}

void LayoutsExplorer(const outlook::ExplorerPtr& olExplorer) {
  const auto& hook = Registered().layoutsExplorer;
  if (hook) hook(olExplorer);
}

// --- The main windows' wrappers -------------------------------------------------------------

std::shared_ptr<frmCategories> CategoryEditorOf(const MainWindowPtr& oExplWrap) {
  const auto& hook = Registered().categoryEditorOf;
  // Raises rather than returning null, so a missing hook reaches the caller as an error with its
  // own text and number.
  if (!hook) Raise(ERR_SAVE_ONLY, "Explorer Wrap was not found.");
  return hook(oExplWrap);
}

}  // namespace qy::hooks::editor
