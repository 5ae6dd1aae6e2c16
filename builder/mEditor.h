// mEditor: the Menu Builder's Editor pane logic. The Editor (frmEditor)
// shows the tree's focused entry (row 1, group "Selected Item") and its
// direct children (rows 3 on, group "Child Item(s)"). Editor record 0 is
// the entry, record k (k >= 1) stands for the tree child at position k - 1;
// each child and its Editor record carry the same link number 1 to n as
// record Tag (and the Editor record as its Address item), by which the
// write-back matches them.
#pragma once
#include <cstdint>

#include "platform/codejock/ReportControl.h"

namespace qy::mEditor {

// The group captions of the Editor's two groups.
inline constexpr const char* kSelectedItemGroup = "Selected Item";
inline constexpr const char* kChildItemsGroup = "Child Item(s)";

// The tree record the Editor shows (gEditorRecord; nullptr before the first
// load that found a focused tree row).
codejock::ReportRecordPtr EditorRecord();

// Builds the Editor grid and its mask (columns, saved layout "Editor" of
// section "Menu Builder", choice lists) and loads it.
void InitializeEditor();
// Refills the Editor from the tree's focused row; with no focused row the
// Editor is emptied and nothing else happens.
void LoadEditor();
// Writes the Editor's child rows, their values and their displayed order
// back into the tree's focused entry: each child is re-created as the last
// child with its whole subtree, in the Editor's order. The caller flags the
// change (gbChanges).
void SyncReportOrder();
// A copy of Record with its subtree in Record's parent, at iIndex (-1: at
// the end); nothing when no tree row shows Record.
void CopyRecord(const codejock::ReportRecordPtr& Record, std::int32_t iIndex);
// Copies all descendants of Record below InsertRecord, at any depth.
void CopyChildRecords(const codejock::ReportRecord& Record, codejock::ReportRecord& InsertRecord);
// A new row of lMenuType in the Editor and its tree record: bAddChild
// True: as first child of the focused child row's entry (a focused child
// row first becomes the selected entry), else after the focused row; in
// place editing starts on it.
void AddNewEditorRecord(std::int32_t lMenuType, bool& bAddChild);
// Numbers the Sort of the Editor's children 1, 2, 3 ... in the order shown
// (bClear: sets them all to 1) and writes them back.
void SortIndex(bool bClear);

// Orders the Editor by its Sort index first and by column glSortColumn
// second (Caption counts as Item), both in the direction given, and writes
// the new order of the children back into the tree.
void SortEditor(bool bSortAscending);

// The position in xColumns of the first visible column that shows neither
// Item nor Level; the last column when none does (-1: no columns).
std::int32_t FirstEditColumn(const codejock::ReportColumns& xColumns);
// The Caption with every "&" removed (the Menu Item text of a row).
std::string MenuItemText(const std::string& sCaption);

}  // namespace qy::mEditor
