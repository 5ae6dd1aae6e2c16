// The small steps the Menu Builder's Editor and Clipboard panes share with
// the window around them.
#pragma once
#include <cstdint>

#include "platform/codejock/ReportControl.h"

namespace qy {
class frmReport;
}

namespace qy::mPanes {

// The Menu Builder's commands the panes use.
inline constexpr std::int32_t ID_EDIT_COPY = 57634;
inline constexpr std::int32_t ID_EDIT_CUT = 57635;
inline constexpr std::int32_t ID_EDIT_PASTE_INSERT = 1071;
inline constexpr std::int32_t ID_EDIT_POPUP = 1032;
inline constexpr std::int32_t ID_CLIPBOARD_POPUP = 1081;
inline constexpr std::int32_t ID_FIELDS_POPUP = 1130;
inline constexpr std::int32_t ID_FIELDS_SORT_ASCENDING = 1140;
inline constexpr std::int32_t ID_FIELDS_SORT_DESCENDING = 1141;
inline constexpr std::int32_t ID_SORT_INDEX = 1073;
inline constexpr std::int32_t ID_CLEAR_SORT_INDEX = 1074;
inline constexpr std::int32_t ID_FIELDS_REMOVE_COLUMN = 1144;
// The modifier mask of Ctrl in a key binding, and the keys C, X and V.
inline constexpr std::int32_t kBindCtrl = 8;

// The Menu Builder window when it is loaded (nullptr: not loaded; nothing
// is made or loaded).
frmReport* MenuBuilder();
// gbChanges := True and the Save command enabled.
void FlagChanges();
// The status bar's idle text := mReport.GetIdleText.
void ShowIdleText();
// Takes Ctrl+C, Ctrl+X and Ctrl+V out of the window's key bindings while a
// cell is being edited, and puts them back afterwards.
void RemoveEditKeys();
void RestoreEditKeys();
// Shows or hides a command of the window's bars (through its action).
void ShowCommand(std::int32_t lId, bool bVisible);
// Opens a context menu of the window's bars.
void ShowPopup(std::int32_t lId);
// Hides and shows the grid again (a full repaint).
void Repaint(codejock::ReportControl& xReport);

}  // namespace qy::mPanes

namespace qy::mPanes {

// Opens the in-place edit of a cell from code as a granted edit request
// does: the cell's editor is set up (choice list, buttons), the edit keys
// are taken out of the window's bindings and the cell becomes the focused
// one (its row selected). Nothing for a missing row or
// column, a group row or a cell that is not editable.
void OpenCellEdit(codejock::ReportControl& xReport, const codejock::ReportRowPtr& xRow,
                  const codejock::ReportColumnPtr& xColumn);
// The row at a position (nullptr outside the rows).
codejock::ReportRowPtr RowAt(codejock::ReportControl& xReport, std::int32_t lIndex);

}  // namespace qy::mPanes

namespace qy::mPanes {

// The visible column whose header lies under x (nullptr: none).
codejock::ReportColumnPtr HeaderColumnAt(codejock::ReportControl& xReport, std::int32_t x);

}  // namespace qy::mPanes

namespace qy::mPanes {

// The number an item holds: its whole-number value, else the number its
// text begins with.
std::int32_t NumberOf(const codejock::ReportRecordItem& item);
// Whether an item holds the working mark (the whole number value).
bool HasMark(const codejock::ReportRecordItem& item, std::int32_t value);
// Focuses a row and selects it alone, as a click does (nothing for none).
void FocusRow(codejock::ReportControl& xReport, const codejock::ReportRowPtr& xRow);

}  // namespace qy::mPanes
