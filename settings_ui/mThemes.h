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

namespace qy::mThemes {

// The "Current Office Theme" choices (ID_..._CURRENT_OUTLOOK) are in
// categories/mThemesChoices.h, included above.
// The columns' Office 2013 look:
inline constexpr std::int32_t ID_COLUMN_OFFICE_2013 = 1193;

// The Office theme code of the running Outlook, from Office's own registry
// value ("Theme" below Outlook 2013, "UI Theme" from 2013; 11 when missing),
// plus 4 on Outlook 2010 and 8 from Outlook 2013 on. Outlook 2003 answers 0
// and also sets glOfficeTheme to 0. The caller stores the result.
std::int32_t CurrentOfficeTheme();

// Re-applies the theme and font choices to the Menu Builder window and its
// Editor and Clipboard panes: the group of the theme popup lPopupID, or all
// of them with -1. Nothing while the Menu Builder is not loaded.
void UpdateMBThemes(const std::string& sSource, std::int32_t lPopupID);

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
