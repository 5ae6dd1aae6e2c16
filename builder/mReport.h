// mReport: the Menu Builder's tree and the menus file it is saved to.
//
// Built so far: the save of a new menus file (gbNewMenusFile, as the
// menus-file load-error window's "Create New File" asks for it). The tree
// itself, its load and the save of its entries are not built yet.
#pragma once

namespace qy::mReport {

// Saves the Menu Builder's tree as the menu document gsMenusFileName. With
// gbNewMenusFile the document holds no entries of the tree: it is the
// initial menu document the add-in carries (the resource "MENUS.XML").
// gbNewMenusFile, gbLoadError and gbBackupFile are cleared; a file of that
// name is first copied to its backup (every ".xml" of the name replaced by
// ".bak.xml"); the document is saved indented, and when the file cannot be
// written, under a new free name in the menus folder, which becomes
// gsMenusFileName. bUpdateOldDoc lets the renumbering record the new entry
// names for the saved combo boxes (a new file has no entries to rename).
// Without gbNewMenusFile it fails: the tree is not built yet. Failures are
// recorded and passed on.
void SaveReport(bool bUpdateOldDoc);

}  // namespace qy::mReport
