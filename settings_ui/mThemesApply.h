// The theme and font choices put on whole windows (mThemesApply.cpp): the
// Menu Builder with its Editor and Clipboard panes and the Category Actions
// window, and the looks of a choice that they share. The looks of single
// controls are in settings_ui/layouts/mThemes.h.
#pragma once
#include <cstdint>
#include <string>

#include "settings_ui/layouts/mThemes.h"

namespace qy::codejock {
class ReportControl;
}  // namespace qy::codejock
namespace qy::forms {
struct Font;
}

namespace qy::mThemes {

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

}  // namespace qy::mThemes
