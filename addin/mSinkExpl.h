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

#include "addin/explorer/mSinkExplQueries.h"
#include "core/MainWindows.h"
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
// They need nothing above core and build a library of their own below every
// window (addin/explorer/mSinkExplQueries.h); the active or only main window is
// core's (core/MainWindows.h), which its message window needs.
using mainwin::EnsureExplorer;
using mainwin::ExplFolderElementPath;
using mainwin::ExplFolderName;
using mainwin::ExplFolderPath;
using mainwin::ExplItemType;
using mainwin::ExplViewName;
using mainwin::ExplViewType;
using mainwin::ExplViewXML;
using mainwin::FolderElementVariables;
using mainwin::GetCurrentSearchString;
using mainwin::GetExplorerHandle;
using mainwin::GetExplorerHandleFromComboBar;
using mainwin::ValidateExplorerSelection;

// --- Notifications to all main windows -------------------------------------------
void UpdateCEThemes(const std::string& sSource);
void RefreshColorIcons(const std::string& sSource, bool bReloadMenuBuilder, bool bRedrawExplorers, bool bReloadMenus,
                       bool bReloadCategoryEditors, bool& bIconChanges);
void RefreshNoteIcons();
void ResetCEDisableCatActions();
void ReloadCEMasterCategories();
void ReloadCEConstraints();

}  // namespace qy::mSinkExpl
