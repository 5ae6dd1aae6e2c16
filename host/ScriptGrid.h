// What the host's scripts share when they work a report grid as the user
// does: where a cell is to be clicked, and the keys held with the mouse.
#pragma once
#include <string>
#include <vector>

#include "host/ScriptSupport.h"
#include "platform/codejock/ReportControl.h"
#include "platform/win/Windows.h"

namespace qy::host {

// The middle of a cell in the grid's client pixels; the row is scrolled into
// view first, as the user scrolls to it.
inline platform::POINT CellPoint(codejock::ReportControl& grid, const codejock::ReportRowPtr& row,
                                 const codejock::ReportColumnPtr& column) {
  if (row->Index() < grid.TopRowIndex() || row->Index() >= grid.TopRowIndex() + grid.RowsPerPage())
    grid.TopRowIndex(row->Index());
  const platform::RECT r = row->ItemRect(row->Record()->Item(column->ItemIndex()));
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Shift flags of the grids' and bars' events: 1 Shift, 2 Ctrl, 4 Alt.
struct Modifiers {
  bool shift = false, ctrl = false, alt = false, right = false;
  int Flags() const { return (shift ? 1 : 0) | (ctrl ? 2 : 0) | (alt ? 4 : 0); }
  std::string Described() const {
    std::vector<std::string> held;
    if (ctrl) held.emplace_back("Ctrl");
    if (alt) held.emplace_back("Alt");
    if (shift) held.emplace_back("Shift");
    return held.empty() ? std::string() : " with " + Join(held, 0, "+") + " held";
  }
};

}  // namespace qy::host
