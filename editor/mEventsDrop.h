// mEvents, drag and drop of menu records: the Menu Builder's tree (Tag
// "Report") and its Clipboard pane (Tag "Clipboard") share this code from
// their drag events. A drag marks the dragged records "SourceRecord" in
// their Selected cells; the drop builds new records ("DropRecord") against
// the target ("TargetRecord"), placed by the modifier keys held at that
// moment (Ctrl copies, Shift copies without children, Alt inserts as the
// target's first child) and the drop position, takes the dragged records
// out of their grid for a plain move and refreshes both grids and the
// Menu Builder's window. The dragged records and the source grid's Tag stay
// from a drag start to the end of its drop.
#pragma once
#include <string>
#include <vector>

#include "platform/codejock/ReportControl.h"

namespace qy::mEvents {

// A drag starts in xReport with the records the grid reports, in that
// order. Errors pass to the caller.
void BeginDropEvent(codejock::ReportControl& xReport, const std::vector<codejock::ReportRecordPtr>& Records);
// The drop into xTargetReport: xTargetRecord the record under the drop
// point (none: below the last row or an empty grid), bAbove whether the
// point lies above it; both change during the drop. A drop onto a dragged
// record, above the tree's root, or below a dragged last row without Ctrl
// or Shift is ignored; a drop above a row whose row above is dragged ends
// with ERR_CANCEL. Errors pass to the caller; nothing is rolled back.
void DropRecordsEvent(codejock::ReportControl& xTargetReport, codejock::ReportRecordPtr& xTargetRecord, bool& bAbove);
// Copies DragRecord's children, at any depth, as the last children of
// xInsertRecord; bRemoveRecord becomes false when the copied sub-tree holds
// the drop's target.
void CopyDragChildren(const codejock::ReportRecordPtr& DragRecord, const codejock::ReportRecordPtr& xInsertRecord,
                      bool& bRemoveRecord);
// Forgets the dragged records (the Menu Builder window unloads).
void ResetDropRecords();
// The dragged records (empty between drags) and the Tag of the grid the
// last drag started in.
const std::vector<codejock::ReportRecordPtr>& DragRecords();
const std::string& DropSourceReportTag();

// The drag events of a Menu Builder grid (sName: the grid's name in the
// records, "frmReport.Report"): the drag start passes the dragged records
// on, the drop empties the grid's own collection of dropped copies and
// places the records itself; each handler records its failures and ends
// them centrally.
void WireMenuGridDrop(codejock::ReportControl& xReport, const std::string& sName);

}  // namespace qy::mEvents
