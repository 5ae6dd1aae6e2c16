// CBar: the saved position, captions and button styles of the add-in's
// toolbars, kept in the settings sections "ComboBar Explorer" and "ComboBar
// Inspector" (the Word e-mail editor's toolbar shares the latter).
//
// sType is the toolbar's kind: "Explorer", "Inspector" or "Word". It names
// the section ("Word" counting as "Inspector") and the tags of the kind's
// Copy, Paste and Remove buttons ("ExplorerCopy", "WordPaste",
// "RemoveInspectorTags", ...).
#pragma once
#include <cstdint>
#include <string>

#include "platform/codejock/CommandBars.h"
#include "platform/codejock/ReportControl.h"
#include "platform/office/CommandBars.h"
#include "platform/win/Types.h"

namespace qy::CBar {

// Copies the bar's position (not for "Word") and the captions and styles of
// its fixed controls into the kind's section of the settings held in
// memory. Never fails its caller: a failing step ends the saving quietly.
void SaveComboBarSettings(const office::CommandBarPtr& olComboBar, const std::string& sType);
// Gives the bar's fixed controls their saved captions and styles; an empty
// or missing caption gives way to the control's default caption, a missing
// style is 1 (icon only). Failures are recorded and passed on.
void GetComboBarSettings(const office::CommandBarPtr& olComboBar, const std::string& sType);

// Brings a main window's toolbar into its group order: deletes the removed
// (hidden) combo boxes, moves the root popups (those whose menus are on),
// their Remove buttons and behind each its group's combo boxes to the end,
// and shows each Remove button exactly while its group holds a box. A null
// bar does nothing; failures are recorded and passed on.
void OrderComboBar(const office::CommandBarPtr& olComboBar);
// Sets the separators: ahead of Undo, Copy, the Category Editor button,
// Tools, each root popup and each Remove button, nowhere else. The bar is
// required; failures are recorded and passed on.
void SetBeginGroups(const office::CommandBarPtr& olComboBar);

// --- The Codejock command bars of the add-in's windows ----------------------
// Gives one square icon size (callers pass half the form icon size: 16, 20,
// 24 or 32) to the options' normal icons, then to each bar in order and each
// of its controls (the form below). Failures are passed on: the bars and
// controls done keep the new size.
void SetCommandBarsIconSize(codejock::CommandBars& xCommandBars, std::int32_t lIconSize);
// The same for the control xControl of the bar xParent and everything below
// it: the control's own size and, for a popup, a button popup or a split
// button popup, its sub-menu's size and each of that sub-menu's controls,
// at any depth. Failures are passed on.
void SetCommandBarsIconSize(codejock::CommandBars& xCommandBars, codejock::CommandBar& xParent, std::int32_t xControl,
                            std::int32_t lIconSize);
// Shows, as a context menu at the pointer, copies of the controls of the
// popup that the first bar (the menu bar) holds under the command id: a new
// popup bar "Popup" in half the form icon size, whose picks reach the
// window's Execute under the ids they were copied from. An id the menu bar
// does not hold: ERR_SAVE_ONLY "The context menu was not found", nothing
// shown; a command without a sub-menu fails when it is asked for (91).
// Failures are passed on.
void ShowContextPopup(codejock::CommandBars& oCommandBars, std::int32_t lActionID);
// Ticks the Menu Builder's column commands 1132 to 1136 (Caption, Criteria,
// Type, Level, Sort) on its bars xMenuBuilderBars by the visibility of the
// columns 1 to 5 of one of its grids. Failures are passed on.
void UpdateColumnsCheckedStatus(const codejock::ReportColumns& Columns, codejock::CommandBars& xMenuBuilderBars);

// The panes of the add-in's grid windows' status bars: the idle text, the
// caption of a running operation and the pane holding the window's progress
// bar.
constexpr std::int32_t kIdlePane = 0;
constexpr std::int32_t kCaptionPane = 301;
constexpr std::int32_t kProgressPane = 103;
constexpr std::int32_t kFileNamePane = 300;

// Rebuilds every pane of a window's status bar: the idle text and its
// stretching pane (0), the caption pane of a running operation (301) and the
// progress pane (103, 97 pixels) showing the window hWndProgress; with
// bMenuBuilder the two are shown while gbStatusProgressBar is set and the bar
// also gets the menus file's name (300) and the keyboard indicators (59137
// to 59139), those four in the theme flag glStatusPaneFlag, and the shown
// Menu Builder window is kept from painting meanwhile; otherwise the caption
// pane stretches, without the theme flag, and both are hidden.
void CreateStatusBar(codejock::StatusBar& xStatusBar, platform::HWND hWndProgress, const std::string& sIdleText,
                     bool bMenuBuilder);
// A long operation shows its progress: the first call of a run (the flag
// still false) sets bProgressShown and shows the progress pane (103); every
// call puts sCaption into the caption pane (301). Missing panes are passed
// over. Failures are passed on.
void SetStatusProgressBar(codejock::StatusBar& xStatusBar, bool& bProgressShown, const std::string& sCaption);
// The operation ended: clears bProgressShown, sets the idle text and hides
// the progress and caption panes. Never fails its caller: a failure (such as
// a bar without pane 103) is written to the error log only, the steps
// before it stay done.
void HideStatusProgressBar(codejock::StatusBar& xStatusBar, const std::string& sIdleText, bool& bProgressShown);
// The Menu Builder's file-name pane (300) shows the file name (the part after
// the last backslash) of gsMenusFileName. Without the Menu Builder's window
// or its pane 300 (its status bar never built): error 91, passed on.
void SetStatusFileNamePane();

}  // namespace qy::CBar
