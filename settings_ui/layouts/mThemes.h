// mThemes: the Office theme code in force, the theme manager's Office font,
// and what the themed windows are given for a theme choice: the style files
// of the control libraries, the grid colours, the column captions and the
// looks of the scroll bars. What puts the choices on whole windows is in
// settings_ui/mThemesApply.h.
//
// A theme choice is the command id of an entry of the Menu Builder's theme
// menus; "Current Office Theme" (1148 columns, 1149 command bars, 1150
// docking panes, 1151 scroll bars and suite controls) follows glOfficeTheme.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/CallsUp.h"

namespace qy::codejock {
class ReportControl;
class ScrollBar;
}  // namespace qy::codejock

namespace qy::mThemes {

// The "Current Office Theme" choices.
inline constexpr std::int32_t ID_COLUMN_CURRENT_OUTLOOK = 1148;
inline constexpr std::int32_t ID_COMMANDBAR_CURRENT_OUTLOOK = 1149;
inline constexpr std::int32_t ID_DOCKINGPANE_CURRENT_OUTLOOK = 1150;
inline constexpr std::int32_t ID_SCROLLBAR_CURRENT_OUTLOOK = 1151;

// The docking panes' style file of an Office theme code (the file in the
// themes folder), or none for the control's own look.
const char* OfficeDockFile(std::int32_t lOfficeTheme);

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
