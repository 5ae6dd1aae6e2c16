// mClipboard: the row operations of the Menu Builder's three grids (the
// tree, the Editor pane and the Clipboard pane): the Clipboard grid's set-up,
// the focus of the grid glHasFocus names, copy, cut and paste of rows, new
// Clipboard rows and the deletions.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/codejock/ReportControl.h"

namespace qy::mClipboard {

// The selected rows of a grid from the top row down, whatever order they
// were selected in: the row operations take them so, and an entry selected
// together with one of its ancestors is therefore met after the ancestor.
std::vector<codejock::ReportRowPtr> SelectedRowsInRowOrder(const codejock::ReportControl& xReport);

// Sets the cells lFirstColumn and, unless lSecondColumn is -1, lSecondColumn
// to the empty text in every record of xRecords and, at any depth, in all
// their child records.
void CleanItems(codejock::ReportRecords& xRecords, std::int32_t lFirstColumn, std::int32_t lSecondColumn);

// Builds the Clipboard grid: its nine columns, the saved layout "Clipboard"
// of section "Menu Builder", the switches, the choice list of Type.
void InitializeClipboard();
// Re-shows the grid glHasFocus names (0 tree, 1 Editor, 2 Clipboard) and
// gives it the keyboard focus; failing steps are skipped.
void FocusActiveReport();

// Copies the selected entries of the focused grid (the tree or the Editor)
// into the Clipboard, replacing what it held; bIncludeChildren: with their
// descendants.
void CopyToClipboard(bool bIncludeChildren);
void CopyChildrenToClipboard(const codejock::ReportRecord& Record, codejock::ReportRecord& ClipboardRecord);
// Pastes every top-level Clipboard record at every selected entry of the
// focused grid: bInsert True before the entry, False as its last children.
void PasteFromClipboard(bool bInsert);
void PasteRows(const codejock::ReportRecord& ClipboardRecord, const codejock::ReportRecordPtr& xRecord,
               const codejock::ReportRowPtr& xRow, std::int32_t& lEditorInsertRowCount, bool bInsert);
void PastChildrenFromClipboard(const codejock::ReportRecord& ClipboardRecord, codejock::ReportRecord& InsertRecord);

// A new Clipboard row of lMenuType after the focused row / as the focused
// row's first child; its Caption is opened for editing.
void InsertNewClipboardRecord(std::int32_t lMenuType);
void AddNewClipboardChild(std::int32_t lMenuType);
// Deletes the selected rows of any grid of record rows (with their
// children); False when nothing was selected.
bool DeleteReportSelection(codejock::ReportControl& xReport);
// Deletes the selected entries of the tree or the Editor (glHasFocus 0 or
// 1) from the tree; the root stays.
void DeleteSelection();

}  // namespace qy::mClipboard
