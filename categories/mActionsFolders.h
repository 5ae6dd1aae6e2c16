// mActions, the folder runs of the categorize engine: every item of a
// picked folder (and, when the user wants, of its sub-folders) gets the
// categories replaced, added or removed, with the category actions of a menu
// pick.
#pragma once
#include <string>

#include "categories/ItemWrap.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mActions {

// Lets the user pick a folder (nothing happens when none is picked), asks
// "Include sub-folders?", and categorizes the folder's items under the
// progress window with the main window disabled meanwhile: (True, False)
// replaces the items' categories with sDerazozadeCategories, (False, False)
// adds them, (False, True) removes them, "" with (True, True) clears them.
// One undo step; the undo and redo controls refreshed; one summary of the
// items whose save failed, unless the user cancelled. Other failures are
// recorded and passed on.
void TagFolders(const outlook::ExplorerPtr& olExplorer, const std::string& sDerazozadeCategories, bool bReplace,
                bool bRemove);

// The walk of one folder, then (bSubFolders) of its sub-folders. The
// folder's items are taken by their ids before the first is changed, so
// that items the category actions move away neither hide others nor end
// the walk. Every valid item is written and saved. A Cancel pressed in the
// progress window asks the user; a Yes sets bExitSub, which ends every
// level. A failed save counts in the tally; other failures are recorded and
// passed on.
void TagFolder(const outlook::ExplorerPtr& olExplorer, const std::string& sDerazozadeCategories, bool bReplace,
               bool bRemove, const outlook::FolderPtr& olFolder, bool bSubFolders, bool& bExitSub, ErrorTally& tally);

}  // namespace qy::mActions
