// mReport: the Menu Builder's tree and the menus file it is saved to.
//
// Built so far: the save of a new menus file (gbNewMenusFile, as the
// menus-file load-error window's "Create New File" asks for it), the columns
// of the Menu Builder's grids with the shared choice lists, the rows' colour
// icons, the root of the tree and the entry and level counts of the idle
// text. Loading the tree from the menu document and saving its
// entries are not built yet.
#pragma once
#include <cstdint>
#include <string>

#include "platform/codejock/ReportControl.h"

namespace qy::mReport {

// The items of a row of the Menu Builder's grids (and the Category Editor's).
enum MenuColumn : std::int32_t {
  kColItem = 0,
  kColCaption = 1,
  kColCriteria = 2,
  kColType = 3,
  kColLevel = 4,
  kColSort = 5,
  kColAddress = 6,
  kColSelected = 7,
  kColExpanded = 8,
};
inline constexpr std::int32_t kMenuColumnCount = 9;
// The Type of a category entry (MenuTypeIndex "Category").
inline constexpr std::int32_t kMenuTypeCategory = 1;

// The row's type: the number its Type cell holds or its text begins with
// (0 for none).
std::int32_t RowType(const codejock::ReportRecord& record);
// Gives a Menu Builder grid its nine columns. For the tree (bTree) the
// choice lists of the columns Selected and Expanded become the shared
// category and address lists (mConstraints), emptied.
void InitializeReport(codejock::ReportControl& xReport, bool bTree);
// A new record of nine empty items appended to xRecords (or inserted at
// lIndex when it is 0 or more).
codejock::ReportRecordPtr NewMenuRecord(codejock::ReportRecords& xRecords, std::int32_t lIndex = -1);
// Gives the Type cell of every Category row of the grid (children too) the
// icon id 100 + the colour of its criteria from the master category cache
// (Outlook 2007 and later) and redraws the grid.
void AssignColorIcons(codejock::ReportControl& xReport);

// The record is the root of the menu: the one record whose Caption cell is
// not editable.
bool IsRootRecord(const codejock::ReportRecord& record);
// Sets the icons of the record's cells and of its sub-tree from their Type
// values: a category row shows its category's colour (Outlook 2007 and
// later); nothing for the root. lChildCount: the record's child count as
// the caller knows it (0: count them).
void AssignIcons(const codejock::ReportRecordPtr& xRecord, std::int32_t lChildCount);
// Adds the number of records below xRecord, at any depth, to lRowCount and
// raises lLevelCount to the deepest level that holds one, the children of
// a record at depth 0 being level 1.
void CountRecords(const codejock::ReportRecord& xRecord, std::int32_t& lRowCount, std::int32_t& lLevelCount,
                  std::int32_t lDepth);
// The idle text of the Menu Builder's status bar with the tree's entry and
// level counts.
std::string GetIdleText();

// Saves the Menu Builder's tree as the menu document gsMenusFileName. With
// gbNewMenusFile the document holds no entries of the tree: it is the
// initial menu document the add-in carries (the resource "MENUS.XML").
// gbNewMenusFile, gbLoadError and gbBackupFile are cleared; a file of that
// name is first copied to its backup (mFiles::MenuBackupName: "Menus.bak.xml" for
// "Menus.xml"); the document is saved indented, and when the file cannot be
// written, under a new free name in the menus folder, which becomes
// gsMenusFileName. bUpdateOldDoc lets the renumbering record the new entry
// names for the saved combo boxes (a new file has no entries to rename).
// Without gbNewMenusFile it fails: the tree is not built yet. Failures are
// recorded and passed on.
void SaveReport(bool bUpdateOldDoc);

}  // namespace qy::mReport
