// What the Menu Builder asks of the parts of the add-in above it: the theme
// manager's looks for its window and grids, the about box, and the
// item-window registry's Word toolbars when the menus are rebuilt. builder never includes those
// folders: each registers its answers when the add-in connects
// (InstallFrom... below, called by addin/CoreHooks.cpp), and each call below
// says what it does while nothing is registered (a process without the
// connected add-in, such as the folder's own tests).
//
// The answers live in the process state, so a fresh process starts without
// them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::codejock {
class ReportControl;
}

namespace qy::hooks::builder {

struct Hooks {
  // mThemes.UpdateMBThemes (the theme manager)
  std::function<void(const std::string& sSource, std::int32_t lPopupID)> updateMBThemes;
  // mThemes.UpdateColumnCaptions (the theme manager)
  std::function<void(codejock::ReportControl& xReport, std::int32_t lColumnTheme)> updateColumnCaptions;
  // mSinkInsp.GetWordComboBar (the item-window registry)
  std::function<office::CommandBarPtr(const outlook::InspectorPtr& olInspector)> getWordComboBar;
  // mSinkInsp.ReloadInspectors (the item-window registry)
  std::function<void()> reloadInspectors;
  // frmAbout shown modal (the about box)
  std::function<void()> showAbout;
  // mThemes.GetMBThemeSettings (the theme manager)
  std::function<void()> getMBThemeSettings;
};

// The answers of the running process.
Hooks& Registered();

// Filled by the folder that answers them (settings_ui/HooksForBuilder.cpp,
// addin/HooksForBuilder.cpp).
void InstallFromSettingsUi();
void InstallFromAddIn();

// Re-applies the theme and font choices of the theme popup lPopupID (-1:
// all of them) to the Menu Builder and its panes. Not registered: there is
// no theme manager, the window keeps the look it was made with, and nothing
// happens.
void UpdateMBThemes(const std::string& sSource, std::int32_t lPopupID);
// Reads the six stored theme and font choices into the Menu Builder's
// globals. Not registered: the choices keep what they hold (the "Current
// Office" entries until something reads them).
void GetMBThemeSettings();
// Puts a grid's column captions into the case of the column theme. Not
// registered: the captions stay as they are.
void UpdateColumnCaptions(codejock::ReportControl& xReport, std::int32_t lColumnTheme);
// The add-in's toolbar among the command bars of the Word document that an
// item window edits (Outlook 2003), or nothing. Not registered: nothing, as
// no item window carries the add-in's Word toolbar without the item-window
// part that puts it there.
office::CommandBarPtr GetWordComboBar(const outlook::InspectorPtr& olInspector);
// Outlook 2003, after the menus were reloaded: every Word e-mail window gets
// a new wrapper. Not registered: there are no wrappers to renew, and nothing
// happens.
void ReloadInspectors();
// Shows the about box modally over the Menu Builder. Not registered: there
// is no about box (a process without the settings windows), and nothing
// opens.
void ShowAbout();

}  // namespace qy::hooks::builder
