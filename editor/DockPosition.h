// The two sets of dock positions the add-in works with. They are different
// numbers for different things and are kept apart as two types:
//
// - CEDockPosition: where the Category Editor's docking pane sits inside an
//   Outlook 2003 or 2007 main window (the form's Tag holds it as decimal
//   text; empty or non-numeric text means no position).
// - CTPDockPosition: where Office docks a custom task pane (Outlook 2010 and
//   later; Office's MsoCTPDockPosition numbers).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qy {

enum class CEDockPosition : std::int32_t {
  NavigationPane = 0,  // beside the navigation pane
  ItemList = 1,        // beside the item list
  ToDoBar = 2,         // beside the To-Do Bar
};

enum class CTPDockPosition : std::int32_t {
  Left = 0,
  Top = 1,
  Right = 2,
  Bottom = 3,
  Floating = 4,
};

// The Category Editor position a form's Tag names; nothing for an empty or
// non-numeric Tag or a number that is no position.
std::optional<CEDockPosition> CEDockPositionFromTag(const std::string& sTag);
// The Tag text of a position ("0", "1", "2").
std::string CEDockPositionTag(CEDockPosition position);

// The task-pane position of an Office dock number; nothing for a number that
// is no position.
std::optional<CTPDockPosition> CTPDockPositionFromNumber(std::int32_t lCTPDockPosition);

}  // namespace qy
