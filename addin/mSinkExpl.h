// mSinkExpl: the registry of the main-window wrappers (ExplWrap), the
// queries about one main window (view, folder, selection, window handle,
// search text) and the notifications that reach every main window.
//
// Arguments passed by non-const reference may be written back: an empty
// Explorer or toolbar can come back filled in, a key can come back holding
// the key read from the toolbar's "Key" button.
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {
class ExplWrap;
}

namespace qy::mSinkExpl {

using ExplWrapPtr = std::shared_ptr<ExplWrap>;

// --- The wrapper registry ---------------------------------------------------
// Makes, keys ("1", "2", ...) and registers the wrapper of an Explorer.
void AddExpl(const outlook::ExplorerPtr& olExplorer);
// Every wrapper builds its user interface (Outlook's start-up is complete).
void LoadExplorers();
// The wrapper of a window, toolbar or key; never empty: raises
// "Explorer Wrap was not found." (ERR_SAVE_ONLY) instead.
ExplWrapPtr GetExplWrap(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar, std::string& sExplWrapKey,
                        bool bFirstWrap);
// The wrapper under the key, or empty.
ExplWrapPtr GetExplWrapByKey(const std::string& sKey);
// Finds the wrapper of an Explorer by marking window captions.
void GetExplWrapFromCaption(outlook::ExplorerPtr& olExplorer, ExplWrapPtr& oExplWrap);
// A wrapper whose Explorer closes removes itself.
void KillExpl(const std::string& sExplWrapKey, const ExplWrapPtr& objExplWrap);
// Empties the registry; the next wrapper is "1" again.
void ResetExplWraps();
// Unloads every loaded Category Editor.
void UnloadCategoryEditors();
// The registered wrappers in list order (a copy).
std::vector<ExplWrapPtr> ExplWraps();

// --- Queries about one main window ---------------------------------------------
// Fills an empty Explorer with the active one, else the only open one.
void EnsureExplorer(outlook::ExplorerPtr& olExplorer);
std::string ExplViewXML(const outlook::ExplorerPtr& olExplorer);
std::int32_t ExplViewType(outlook::ExplorerPtr& olExplorer);
std::string ExplViewName(const outlook::ExplorerPtr& olExplorer);
std::string ExplItemType(const outlook::ExplorerPtr& olExplorer);
// The location path of the current folder's element Folder in a scoped
// document, "" when the folder cannot be read. The folder's identifiers are
// not part of the path text: it names them as the XPath variables
// $EntryID and $StoreID, which the caller binds from sEntryID and sStoreID
// (FolderElementVariables) when it runs the query.
std::string ExplFolderElementPath(const outlook::ExplorerPtr& olExplorer, std::string& sEntryID, std::string& sStoreID);
// The variables of a folder element path: EntryID and StoreID.
pugi::xpath_variable_set FolderElementVariables(const std::string& sEntryID, const std::string& sStoreID);
std::string ExplFolderName(const outlook::ExplorerPtr& olExplorer);
std::string ExplFolderPath(const outlook::ExplorerPtr& olExplorer);
// Raises ERR_CANCEL (empty message) or ERR_APP_MESSAGE (the message) when the
// Explorer's selection cannot be read.
void ValidateExplorerSelection(const outlook::ExplorerPtr& olExplorer, const std::string& sMessage);
// The main window's handle; 0 (after a logged record) on failure.
platform::HWND GetExplorerHandle(const std::string& sSource, outlook::ExplorerPtr& olExplorer,
                                 office::CommandBarPtr& olComboBar);
// Outlook 2003 and 2007: the handle from the toolbar's "Key" button.
platform::HWND GetExplorerHandleFromComboBar(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar);
std::string GetCurrentSearchString(outlook::ExplorerPtr& olExplorer);
// Writes the text into the window's Instant Search box: true when written;
// a failure is logged (ERR_SAVE_ONLY) and gives false.
bool SetCurrentSearchString(outlook::ExplorerPtr& olExplorer, const std::string& sSearchString);

// --- Notifications to all main windows -------------------------------------------
void UpdateCEThemes(const std::string& sSource);
void RefreshColorIcons(const std::string& sSource, bool bReloadMenuBuilder, bool bRedrawExplorers, bool bReloadMenus,
                       bool bReloadCategoryEditors, bool& bIconChanges);
void RefreshNoteIcons();
void ResetCEDisableCatActions();
void ReloadCEMasterCategories();
void ReloadCEConstraints();

}  // namespace qy::mSinkExpl
