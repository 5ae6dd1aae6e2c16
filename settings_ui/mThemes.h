// mThemes: the Office theme code in force, the theme manager's Office font,
// and what the themed windows are given for a theme choice: the style files
// of the control libraries, the grid colours, the column captions and the
// looks of the scroll bars.
//
// A theme choice is the command id of an entry of the Menu Builder's theme
// menus; "Current Office Theme" (1148 columns, 1149 command bars, 1150
// docking panes, 1151 scroll bars and suite controls) follows glOfficeTheme.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "categories/mThemesChoices.h"
#include "core/AddInHooks.h"

namespace qy::codejock {
class ReportControl;
class ScrollBar;
}  // namespace qy::codejock
namespace qy::forms {
struct Font;
}

namespace qy::mThemes {

// The "Current Office Theme" choices (ID_..._CURRENT_OUTLOOK) are in
// categories/mThemesChoices.h, included above.
// The columns' Office 2013 look:
inline constexpr std::int32_t ID_COLUMN_OFFICE_2013 = 1193;
// The theme popups of the Menu Builder ("Font Size" is a submenu of
// "Fonts") and the font choices.
inline constexpr std::int32_t ID_OPTIONS_COMMANDBAR = 1046;
inline constexpr std::int32_t ID_OPTIONS_COLUMN = 1045;
inline constexpr std::int32_t ID_OPTIONS_DOCKINGPANE = 1059;
inline constexpr std::int32_t ID_OPTIONS_SCROLLBAR = 1120;
inline constexpr std::int32_t ID_OPTIONS_FONT = 1102;
inline constexpr std::int32_t ID_FONT_SIZE = 1103;
inline constexpr std::int32_t ID_FONT_CURRENT_OUTLOOK = 1110;
inline constexpr std::int32_t ID_FONT_WINDOWS_DEFAULT = 1105;
inline constexpr std::int32_t ID_FONT_CURRENT_OUTLOOK_SIZE = 1111;
inline constexpr std::int32_t ID_FONT_WINDOWS_DEFAULT_SIZE = 1112;

// The Office theme code of the running Outlook, from Office's own registry
// value ("Theme" below Outlook 2013, "UI Theme" from 2013; 11 when missing),
// plus 4 on Outlook 2010 and 8 from Outlook 2013 on. Outlook 2003 answers 0
// and also sets glOfficeTheme to 0. The caller stores the result.
std::int32_t CurrentOfficeTheme();

// --- The choices put on whole windows (mThemesApply.cpp) ---------------------------
// Re-applies the theme and font choices to the Menu Builder window and its
// Editor and Clipboard panes: the group of the theme popup lPopupID, or all
// of them with -1; then the entries of that popup carry the check mark of
// the group's choice (the highlight entry 1145 keeps its own; -1 moves no
// check mark). Nothing while the Menu Builder is not loaded. A font that a
// control refuses is recorded with ERR_SAVE_ONLY and passed over; any other
// failure passes on, and what was applied before it stays.
void UpdateMBThemes(const std::string& sSource, std::int32_t lPopupID);
// The Category Actions window takes the Menu Builder's choices and applies
// them to its bars, grid, scroll bar and fonts: while the Menu Builder is
// open the choices in force there (unsaved picks kept as they are),
// otherwise the stored ones (all but the docking one, which it has no use
// for; they replace the shared choices). Nothing while the window is not
// loaded.
void UpdateCATheme();
// Reads the six choices of the section "Menu Builder" into the Menu
// Builder's globals (the "Current Office" entries by default), in the
// order command bars, columns, docking panes, scroll bars, font name, font
// size; a stored text that is no number fails, the choices read before it
// kept.
void GetMBThemeSettings();
// The window font of the choices glFontName and glFontSize (a face or a
// size the choices do not name stays the new font's own).
forms::Font WindowFont();
// The command bars' visual theme of a choice (0 Office 2000 ... 5 Office
// 2007, 6 Office 2010 and later) and its flat Office 2013 flags.
struct CommandBarLook {
  std::int32_t xCommandBarTheme = 0;
  bool bFlatTheme = false;
  bool bFlatToolBar = false;
};
CommandBarLook CommandBarLookOf(std::int32_t lCommandBarTheme);
// The grid column style (0 shaded, 1 flat, 2 explorer, 3 Office 2003, 4
// Office 2007 and later) and the docking panes' visual theme of a choice.
std::int32_t ColumnStyleOf(std::int32_t lColumnTheme);
std::int32_t DockStyleOf(std::int32_t lDockTheme);
// The Menu Builder's command bars (1046 or -1) and docking panes (1059 or
// -1); for their own popup lActionID becomes the group's choice. Other
// popups leave everything as it is.
void ConfigureCommandBarsVisualStyles(std::int32_t lPopupID, std::int32_t& lActionID, const forms::Font& MBFont,
                                      const std::string& sSource);
void ConfigureDockingPaneVisualStyles(std::int32_t lPopupID, std::int32_t& lActionID, const forms::Font& MBFont);
// One grid: tooltip style, style file, column style, colours (the theme's
// with style 4, the defaults otherwise) and the captions' case, by
// glColumnTheme.
void ConfigureReportVisualStyles(codejock::ReportControl& xReport, std::int32_t xColumnTheme);

// Builds the Office font gOfficeFont on the first call of a connection: the
// Windows user-interface font for theme code 0, "Segoe UI" 8 points for
// every other code; later calls leave it as it is. hWndExplorer only goes
// into the error record.
void UpdateOfficeFont(platform::HWND hWndExplorer);

// --- Style files and looks (mThemesStyles.cpp) -----------------------------------
// The full path of a style file in the themes folder, or the empty text
// for none (the library's built-in look).
std::string SuiteControlsOffice2007Images(std::int32_t lScrollBarTheme);
std::string CommandBarsOffice2007Images(std::int32_t lCommandBarTheme);
// Switches on the grid's three themed paint colours first.
std::string ReportControlOffice2007Images(codejock::ReportControl& xReport, std::int32_t lColumnTheme);
std::string CalendarOffice2007Images();
// The grid colours of the report library's colour scheme (red + 256 green
// + 65536 blue); -1 where the grid's default colour is meant.
std::int32_t ThemesSelectedRowBackColor();
std::int32_t ThemesHighlightBackColor();
std::int32_t ThemesHighlightForeColor();
// Every column caption in upper case for 1193, or for 1148 on Outlook 2013
// (version 15); in proper case otherwise.
void UpdateColumnCaptions(codejock::ReportControl& xReport, std::int32_t lColumnTheme);
// The scroll bar's look for the choice (and for the Office 2013 look its
// width, 250 twips).
void ConfigureScrollBarVisualStyles(codejock::ScrollBar& xScrollBar, std::int32_t lScrollBarTheme);

// The theme manager's Office font (gOfficeFont): empty until built.
std::shared_ptr<StdFont>& OfficeFont();
// Releases the Office font (at shutdown).
void ReleaseOfficeFont();

}  // namespace qy::mThemes
