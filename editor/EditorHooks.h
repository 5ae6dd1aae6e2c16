// What the Category Editor and the grids' shared editing need of the units
// above the editor: the Menu Builder (its window, its Clipboard pane, its
// tree's icons and idle text, its Editor pane), the theme manager, the
// layouts document and its dialog, and the Category Editor form that a main
// window's wrapper holds. The editor never includes those folders: each of
// them fills in its answers when the add-in connects (InstallFrom<Folder>,
// called by InstallCoreHooks), and each call below says what it does while
// its answer is not registered, as in a process without the connected
// add-in (the editor's own tests).
//
// The answers live in the process state, so a fresh process starts without
// them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/AddInHooks.h"
#include "core/MainWindows.h"
#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {
class frmCategories;
}  // namespace qy

namespace qy::hooks::editor {

// What the grid editing uses of the Menu Builder window (frmReport).
class MenuBuilderWindow {
public:
  virtual ~MenuBuilderWindow() = default;

  // The window itself: its load state, handle and enabled state, and the
  // owner of the dialogs opened over it.
  virtual forms::Form& Window() = 0;
  // The tree grid (Report) and its separate vertical scroll bar.
  virtual codejock::ReportControl& TreeGrid() = 0;
  virtual forms::Control& TreeScrollBar() = 0;
  // The action of the Save command (ID_FILE_SAVE); nullptr when the
  // window's command set has none.
  virtual codejock::CommandBarActionPtr SaveAction() = 0;
  // The status bar (first pane: hints and the idle text).
  virtual forms::StatusBar& Status() = 0;
  // The opening tick (ShowTimer), armed again after a dialog.
  virtual forms::Timer& ShowTick() = 0;
  // The status bar's idle text: shown now and whenever the bar is idle.
  virtual void IdleText(const std::string& sText) = 0;
  // Gives the input focus to the tree (glHasFocus 0).
  virtual void ReportHasFocus() = 0;
};

// What the drag and drop uses of the Menu Builder's Clipboard pane
// (frmClipboard).
class MenuClipboardPane {
public:
  virtual ~MenuClipboardPane() = default;

  // The pane's form: its load state, handle and focus, and the owner of the
  // colour picker opened over it.
  virtual forms::Form& Window() = 0;
  // The pane's grid (Clipboard) and its separate vertical scroll bar.
  virtual codejock::ReportControl& ClipboardGrid() = 0;
  virtual forms::Control& ClipboardScrollBar() = 0;
  // Gives the input focus to the Clipboard grid (glHasFocus 2).
  virtual void ClipboardHasFocus() = 0;
  // The Menu Builder's paste commands follow whether the pane holds rows.
  virtual void EnableClipboardButtons() = 0;
};

struct Hooks {
  // --- The Menu Builder (builder/) ------------------------------------------------
  // frmReport.Exists (the Menu Builder window has been made).
  std::function<bool()> menuBuilderExists;
  // frmReport, made on first use (the Menu Builder window).
  std::function<MenuBuilderWindow&()> menuBuilder;
  // frmClipboard, made on first use (the Menu Builder's Clipboard pane).
  std::function<MenuClipboardPane&()> clipboardPane;
  // mClipboard.CleanItems (the Menu Builder's row operations).
  std::function<void(codejock::ReportRecords& xRecords, std::int32_t lFirstColumn, std::int32_t lSecondColumn)>
      cleanItems;
  // mClipboard.FocusActiveReport (the Menu Builder's row operations).
  std::function<void()> focusActiveReport;
  // mEditor.LoadEditor (the Menu Builder's Editor pane).
  std::function<void()> loadEditor;
  // mReport.AssignIcons (the Menu Builder's tree).
  std::function<void(const codejock::ReportRecordPtr& xRecord, std::int32_t lngChildCount)> assignIcons;
  // mReport.GetIdleText (the Menu Builder's tree).
  std::function<std::string()> getIdleText;

  // --- The theme manager (settings_ui/mThemes) --------------------------------------
  // mThemes.UpdateOfficeFont
  std::function<void(platform::HWND hWndExplorer)> updateOfficeFont;
  // mThemes.OfficeFont (gOfficeFont)
  std::function<std::shared_ptr<StdFont>()> officeFont;
  // mThemes.SuiteControlsOffice2007Images
  std::function<std::string(std::int32_t lScrollBarTheme)> suiteControlsOffice2007Images;
  // mThemes.CommandBarsOffice2007Images
  std::function<std::string(std::int32_t lCommandBarTheme)> commandBarsOffice2007Images;
  // mThemes.ReportControlOffice2007Images
  std::function<std::string(codejock::ReportControl& xReport, std::int32_t lColumnTheme)> reportControlOffice2007Images;
  // mThemes.ThemesSelectedRowBackColor, ThemesHighlightBackColor and
  // ThemesHighlightForeColor
  std::function<std::int32_t()> themesSelectedRowBackColor;
  std::function<std::int32_t()> themesHighlightBackColor;
  std::function<std::int32_t()> themesHighlightForeColor;
  // mThemes.UpdateColumnCaptions
  std::function<void(codejock::ReportControl& xReport, std::int32_t lColumnTheme)> updateColumnCaptions;
  // mThemes.ConfigureScrollBarVisualStyles
  std::function<void(codejock::ScrollBar& xScrollBar, std::int32_t lScrollBarTheme)> configureScrollBarVisualStyles;

  // --- The layouts document and its dialog (settings_ui/mLayouts, frmLayouts) -------
  // mLayouts.GetLayoutDocksElement
  std::function<pugi::xml_node(const outlook::ExplorerPtr& olExplorer, bool bCreate, bool& bTaskPane)>
      getLayoutDocksElement;
  // mLayouts.GetLayoutDockElement
  std::function<pugi::xml_node(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition)> getLayoutDockElement;
  // mLayouts.SetViewColumnWidths
  std::function<void(const outlook::ExplorerPtr& olExplorer)> setViewColumnWidths;
  // frmLayouts.Explorer := olExplorer (the layout dialog's main window)
  std::function<void(const outlook::ExplorerPtr& olExplorer)> layoutsExplorer;

  // --- The main windows' wrappers (addin/) ---------------------------------------------
  // ExplWrap.frmCategories (the wrapper's Category Editor, made on first use)
  std::function<std::shared_ptr<frmCategories>(const MainWindowPtr& oExplWrap)> categoryEditorOf;
};

// The answers of the running process.
Hooks& Registered();

// Each folder above fills in the members it answers (T/HooksForEditor.cpp);
// the add-in calls them when it connects, bottom-up.
void InstallFromBuilder();
void InstallFromSettingsUi();
void InstallFromAddIn();

// --- The calls --------------------------------------------------------------------------

// The Menu Builder window has been made. Not registered: false (there is no
// Menu Builder).
bool MenuBuilderExists();
// The Menu Builder window, made on first use (not loaded). Not registered:
// fails as an object that is not set (91): there is no window to work on.
MenuBuilderWindow& MenuBuilder();
// The Clipboard pane, made on first use (not loaded). Not registered: fails
// as an object that is not set (91).
MenuClipboardPane& ClipboardPane();
// Empties the marker cells of every record (see mClipboard::CleanItems).
// Not registered: the cells stay as they are.
void CleanItems(codejock::ReportRecords& xRecords, std::int32_t lFirstColumn, std::int32_t lSecondColumn);
// Re-shows the Menu Builder grid glHasFocus names and focuses it. Not
// registered: there is no Menu Builder grid, nothing happens.
void FocusActiveReport();
// Refills the Menu Builder's Editor pane from the tree's focused row. Not
// registered: there is no Editor pane, nothing happens.
void LoadEditor();
// Gives a Menu Builder record its Item and Type icons. Not registered: the
// record keeps the icons it has.
void AssignIcons(const codejock::ReportRecordPtr& xRecord, std::int32_t lngChildCount);
// The idle text of the Menu Builder's status bar. Not registered: "".
std::string GetIdleText();

// Builds the theme manager's Office font on the first call. Not registered:
// nothing is built.
void UpdateOfficeFont(platform::HWND hWndExplorer);
// The theme manager's Office font. Not registered: nullptr, as before the
// font is built; the editor's controls then keep their own fonts.
std::shared_ptr<StdFont> OfficeFont();
// The style files of a theme choice (full paths). Not registered: "" (the
// control library's built-in look); the grid's paint switches stay as they
// are.
std::string SuiteControlsOffice2007Images(std::int32_t lScrollBarTheme);
std::string CommandBarsOffice2007Images(std::int32_t lCommandBarTheme);
std::string ReportControlOffice2007Images(codejock::ReportControl& xReport, std::int32_t lColumnTheme);
// The grid colours of the report library's colour scheme. Not registered:
// -1, the grid's default colour.
std::int32_t ThemesSelectedRowBackColor();
std::int32_t ThemesHighlightBackColor();
std::int32_t ThemesHighlightForeColor();
// The column captions' case for the theme choice. Not registered: the
// captions stay as they are.
void UpdateColumnCaptions(codejock::ReportControl& xReport, std::int32_t lColumnTheme);
// The scroll bar's look for the theme choice. Not registered: the scroll
// bar keeps its look.
void ConfigureScrollBarVisualStyles(codejock::ScrollBar& xScrollBar, std::int32_t lScrollBarTheme);

// The TaskPane or Docks element of the window's Category Editor scope in the
// layouts document (see mLayouts::GetLayoutDocksElement). Not registered:
// there is no layouts document: a null node, and bTaskPane False as for a
// window whose scope cannot be read.
pugi::xml_node GetLayoutDocksElement(const outlook::ExplorerPtr& olExplorer, bool bCreate, bool& bTaskPane);
// The Dock element of the position. Not registered: a null node.
pugi::xml_node GetLayoutDockElement(const outlook::ExplorerPtr& olExplorer, std::int32_t DockPosition);
// Writes the stored column widths into the window's current view. Not
// registered: no widths are stored, nothing happens.
void SetViewColumnWidths(const outlook::ExplorerPtr& olExplorer);
// Tells the layout dialog the main window it will show. Not registered:
// there is no layout dialog, nothing happens.
void LayoutsExplorer(const outlook::ExplorerPtr& olExplorer);

// The Category Editor form of a main window's wrapper, made on first use.
// Not registered: fails as a wrapper that is not found does ("Explorer Wrap
// was not found.", ERR_SAVE_ONLY).
std::shared_ptr<frmCategories> CategoryEditorOf(const MainWindowPtr& oExplWrap);

}  // namespace qy::hooks::editor
