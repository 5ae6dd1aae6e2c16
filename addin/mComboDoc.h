// mComboDoc: the menu document (goGlobalDoc) and the combo-bar document
// (ComboBar.xml) with the toolbar combo boxes and recent lists built from
// them.
//
// Built so far: loading the menu document into goGlobalDoc and the ribbon's
// invalidation after the load. The menu document's upgrade, the lists and
// combo states that depend on it, the combo-bar document and the recent
// popups are not built yet.
#pragma once
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mComboDoc {

// Loads the menus file gsMenusFileName into goGlobalDoc and has the
// ribbon's root menus built again. A failure gets ERR_MENU_LOAD, is recorded
// and handled, goGlobalDoc is emptied and the load is tried again with
// bLoadError True; a cancel, or any failure while gbDisconnect is set, is
// recorded and passed on.
void LoadGlobalDoc(bool bLoadError, bool bBackupFile);

// Rebuilds the recent popups of the combo sets named by sComboSource
// ("Tags", "Filters", "Searches") on every main window's toolbar.
void UpdateRecentMenus(const std::string& sComboSource);
// Rebuilds the recent-categorization popup of an item window's toolbar
// (bWordMail: the Word e-mail editor's toolbar).
void UpdateRecentInspCatMenu(const office::CommandBarPtr& olComboBar, bool bWordMail);
// Adds the categorization to the global recent list and, with a main
// window, to the list of its scope.
void SaveRecentCategorization(const std::string& sCategories, const outlook::ExplorerPtr& olExplorer,
                              const std::string& sSource);

}  // namespace qy::mComboDoc
