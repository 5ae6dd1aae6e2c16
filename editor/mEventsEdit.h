// mEvents, the grids' shared in-place editing: every report grid of the
// add-in (the Menu Builder's tree, its Editor and Clipboard panes, the
// Category Editor, the Category Actions window) calls these from its own
// edit events. A grid is told apart by its Tag: "CategoryEditor" the
// Category Editor, "Clipboard" the Clipboard pane, any other a Menu Builder
// grid. Rows are MenuRecords (mReport::MenuColumn); row numbers are
// positions among the shown rows, column numbers item indexes.
//
// The process-wide flags of this code live in the globals: gbInPlaceButton
// (an expand button's action runs), glOldMenuTypeIndex (a Type cell's value
// before the user's change), gbUpdatingScrollbar (UpdateScrollbar moves the
// focus to measure). Whether the Menu Builder sorts its tree and whether its
// document has changes are its own; this code reads and marks them through
// the view of the Menu Builder (core/CallsUp.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"
#include "platform/win/Types.h"

namespace qy::mEvents {

// The start of a cell's edit sets up the column's in-place editor: a
// Criteria cell gets its buttons and choice list by the row's type (e-mail
// address: the shared address list under the row's caption; filter: the
// filters applied now, with the expand button before Outlook 2010; search:
// the searches applied now; Lookeen and Taglocity: "Erase the Search
// String"; a category and any other type: the expand button and a copy of
// oCategoryConstraints, for a category row under "Outlook Category..." and
// the row's caption) and takes typed text; a Type cell gets the drop-down
// (with the expand button for a category row with criteria from Outlook
// 2007 on) and takes only its choices. Other columns are left alone.
// Cancel is passed through unchanged.
void RequestEditEvent(const codejock::ReportRowPtr& xRow, const codejock::ReportColumnPtr& xColumn,
                      const codejock::ReportRecordItemPtr& xItem, bool& Cancel,
                      const codejock::ReportConstraintsPtr& oCategoryConstraints);
// The expand button of the cell (lRow, lColumn): the colour picker for a
// Type cell (Outlook 2007 and later), Outlook's custom filter dialog for a
// filter row's criteria, else Outlook's categories dialog; the answer goes
// into the cell when it differs. With the colour picker open (Outlook 2007
// and later) it ends with ERR_CANCEL and does nothing.
void InPlaceButtonEvent(codejock::ReportControl& xReport, std::int32_t lRow, std::int32_t lColumn,
                        const std::shared_ptr<forms::Form>& frmOwner, platform::HWND hWndExplorer);
// The row and column of a pressed button: its own, else the grid's focused
// ones, else those under the mouse pointer.
void GetButtonRC(const codejock::ReportInplaceButton& Button, codejock::ReportControl& xReport, std::int32_t& lRow,
                 std::int32_t& lColumn);
// The row and column under the mouse pointer; ERR_SAVE_ONLY when it is not
// over the rows area.
void GetCursorRC(codejock::ReportControl& xReport, std::int32_t& lRow, std::int32_t& lColumn);
// A button release at (x, y) on the colour icon at the left edge of xItem's
// cell opens the colour picker over that cell (a Menu Builder row needs its
// criteria first); anywhere else, or with the picker open, nothing happens.
void ColorPickerEvent(std::int32_t x, std::int32_t y, const std::shared_ptr<forms::Form>& frmOwner,
                      codejock::ReportControl& xReport, const codejock::ReportRowPtr& xRow,
                      const codejock::ReportRecordItemPtr& xItem, platform::HWND hWndExplorer);
// Checks and converts the new value of a Menu Builder cell before the grid
// stores it (NewValue may be replaced, Cancel set).
void ValueChanging(codejock::ReportControl& xReport, const codejock::ReportRecordItemPtr& xItem,
                   std::int32_t lColumnIndex, codejock::ReportValue& NewValue, bool& Cancel);
// The Type column's drop-down and its choices (the types, data = the type).
void AddReportConstraints(codejock::ReportColumns& xColumns);
// Outlook 2013 and later: shows the grid's separate scroll bar exactly when
// the grid's rows do not all fit its view; the focused row stays.
void UpdateScrollbar(codejock::ReportControl& xReport, forms::Control& xScrollBar);

// The shared steps of a Menu Builder grid's own edit events (sName: the
// grid's name in the records, "frmReport.Report"): an edit request sets up
// the cell's editor with the shared category list, the expand button (id
// 100) runs its dialog for the button's cell, and a new value is checked;
// each handler records its failures and ends them centrally.
void WireMenuGrid(codejock::ReportControl& xReport, const std::string& sName);

}  // namespace qy::mEvents
