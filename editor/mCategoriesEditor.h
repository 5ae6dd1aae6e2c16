// The entry that opens or refreshes a main window's Category Editor
// (mCategories.LoadCategoryEditor): it binds the window's editor to its
// wrapper, loads it (ordinary or forced) and has it read the selection's
// categories.
#pragma once
#include "platform/outlook/OutlookTypes.h"

namespace qy::codejock {
class DockingPane;
}

namespace qy::mCategories {

// bForceLoad opens the pane even when the user had closed it (the toolbar's
// "EditCategories"); an ordinary load (after a custom search changed the
// folder) only refreshes an editor whose pane is open. Failures pass to the
// caller; a selection that cannot be read is no failure: nothing is read.
void LoadCategoryEditor(const outlook::ExplorerPtr& olExplorer, bool bForceLoad);

// Dresses one docking host of the editor for the Office theme: its visual
// theme, its tabs, the Office font and its captions, then lays it out again.
void SetDockTheme(codejock::DockingPane& xDock);

}  // namespace qy::mCategories
