// mComboDoc: the menu document (goGlobalDoc) and the combo-bar document
// (ComboBar.xml) with the toolbar combo boxes and recent lists built from
// them.
//
// The menu document's own operations (its cache, upgrade and the saved
// combo boxes kept in step with it) are declared in menus/MenuDoc.h. Here:
// loading the menu document, loading and setting up the combo-bar document
// in goComboDoc, finding the element of a main window's scope in it, the
// recent categorizations, combo sets and searches it keeps, and the recent
// popups of the main windows' and item windows' toolbars built from them.
#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mComboDoc {

// Loads the menus file gsMenusFileName into goGlobalDoc unless it is loaded
// (through the load-error window while it cannot be read), renumbers it,
// and refreshes what depends on it: the Category Editors' value lists, the
// saved combo boxes of the file, the entry counts of the command-bar menus
// (Outlook 2003 and 2007) and the ribbon's root menus (2007 and later). Any
// other failure gets ERR_MENU_LOAD, is recorded and handled, and the load is
// tried again with bLoadError True (the window shows what went wrong); a
// cancel, or any failure while gbDisconnect is set, is recorded and passed
// on. A load that fails leaves goGlobalDoc empty.
void LoadGlobalDoc(bool bLoadError, bool bBackupFile);

// --- The combo-bar document (ComboBar.xml) ---------------------------------------
// The document lives in goComboDoc from the first use until shutdown; only
// the shutdown and the support mail write it back. Its root "ComboBars"
// (Version "5.0") holds the sections "Categorizations", "Tags", "Filters",
// "Searches" and "SearchStrings", each once and each with one "Recent"
// list (oldest entry first).

// Loads gsCombosFileName into goComboDoc unless it is loaded. A file of
// another version is deleted with its backup copy and a new document is
// used; saved folders that no longer open in the Outlook session are
// dropped; the five sections are set up. A failure is recorded and passed
// on; goComboDoc keeps what was loaded and is not loaded again.
void LoadComboDoc();
// Leaves exactly one root child sElementType (the last of several) with
// exactly one "Recent" child (the last of several); creates what is missing.
void SetupComboDoc(const std::string& sElementType);
// The element that holds the state of the main window's current scope in a
// section, by the setting ComboBoxSaveOption (0 the section, 1 its
// "ItemType", 2 that item type's "View", 3 its "Folder"); a null node when the
// scope cannot be told or its element is missing and bCreate is False.
// sComboType names the section; when empty it is set from ComboType (0
// "Tags", 1 "Filters", 2 "Searches"). Repeated "View" or "Folder" elements
// of one key are reduced to the last, even without bCreate.
pugi::xml_node GetComboBoxSaveElement(const outlook::ExplorerPtr& olExplorer, std::int32_t ComboType,
                                      std::string& sComboType, bool bCreate);

// Rebuilds the recent popups of the combo sets named by sComboSource
// ("Tags", "Filters", "Searches") on every main window's toolbar.
void UpdateRecentMenus(const std::string& sComboSource);
// Refills the "Recent Categorizations" popup of a main window's toolbar
// (PopupType 1) or of the item context menu (32) from the global list and,
// on Outlook 2003 and 2007 with a scoped ComboBoxSaveOption, its scope
// popup from the list of olExplorer's scope. Failures are passed on.
void UpdateRecentExplCatMenu(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                             std::int32_t PopupType);
// Rebuilds the recent-categorization popup of an item window's toolbar
// (bWordMail: the Word e-mail editor's toolbar).
void UpdateRecentInspCatMenu(const office::CommandBarPtr& olComboBar, bool bWordMail);
// Adds the categorization ("Categorization" with ID and Categories) to the
// global recent list and, with a main window and a scoped ComboBoxSaveOption,
// to the list of its scope: an entry with the same ID moves to the end, and
// beyond 60 entries the oldest goes. An empty string is not stored. Never
// fails towards its caller: a failure is logged as ERR_SAVE_ONLY.
void SaveRecentCategorization(const std::string& sCategories, const outlook::ExplorerPtr& olExplorer,
                              const std::string& sSource);
// Rebuilds the recent-categorization popup of every main window's toolbar.
void UpdateAllRecentCatMenus();
// The categories of the recent categorization a recent-menu control stands
// for: a tag beginning "Recent." reads the global list (with a main window,
// lIndex is lowered by one first: the popup's first control is the scope
// popup), any other the list of olExplorer's scope; lIndex 1 is the newest.
// The entry becomes the newest again. No such entry: ERR_CANCEL "The
// oRecentElement is Nothing". Failures are passed on.
std::string GetRecentCategories(const std::string& sTag, std::int32_t& lIndex, const outlook::ExplorerPtr& olExplorer);
// Appends the boxes of a recent combo set (the global list of section
// sComboSource for a tag beginning "Recent.", lIndex lowered by one; the
// scope's list otherwise) to the current set of olExplorer's scope in that
// section, creating the scope and its set when missing. No such set adds
// nothing. Failures are passed on.
void ReMapComboDoc(const outlook::ExplorerPtr& olExplorer, const std::string& sTag, std::int32_t& lIndex,
                   const std::string& sComboSource);

// Makes the search text the newest entry of the recent searches
// (SearchStrings/Recent): an entry of the same text is removed first, the
// oldest go while 60 or more remain; the ribbon's recent-search controls are
// refreshed. An empty text is ignored. Never fails towards its caller: a
// failure is logged (sSource names the caller in the record only).
void SaveRecentSearch(const std::string& sSearchString, const std::string& sSource);
// The text of the lIndex-th newest recent search (1 the newest); the entry
// becomes the newest again. sSearchString only names the clicked entry in an
// error record. No such entry: ERR_CANCEL "The oRecentElement is Nothing".
// Failures are passed on.
std::string GetRecentSearchString(const std::string& sSearchString, std::int32_t lIndex);

}  // namespace qy::mComboDoc
