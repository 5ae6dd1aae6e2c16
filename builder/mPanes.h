// The small steps the Menu Builder's Editor and Clipboard panes share with
// the window around them, and the parts of their grids' handlers that the
// two panes share with each other.
#pragma once
#include <cstdint>
#include <functional>
#include <source_location>
#include <string_view>
#include <utility>

#include "platform/codejock/ReportControl.h"
#include "platform/forms/Form.h"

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
// Puts Ctrl+C, Ctrl+X and Ctrl+V back when it goes: the handlers of an
// edit's end hold one, so that the keys come back however they end
// (committed, refused, cancelled, or failed on the way).
class EditKeysBack {
public:
  EditKeysBack() = default;
  EditKeysBack(const EditKeysBack&) = delete;
  EditKeysBack& operator=(const EditKeysBack&) = delete;
  ~EditKeysBack();
};
// Shows or hides a command of the window's bars (through its action).
void ShowCommand(std::int32_t lId, bool bVisible);
// Opens a context menu of the window's bars: the popup its menu bar holds
// under the id (CBar.ShowContextPopup). Failures are passed on.
void ShowPopup(std::int32_t lId);
// Hides and shows the grid again (a full repaint).
void Repaint(codejock::ReportControl& xReport);

}  // namespace qy::mPanes

namespace qy::mPanes {

// Opens the in-place edit of a cell from code as a granted edit request
// does: the cell's editor is set up (choice list, buttons), the edit keys
// are taken out of the window's bindings and the cell becomes the focused
// one (its row selected). A read-only cell only becomes the focused one.
// Nothing for a missing row or column or a group row.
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

// --- What the two panes' handlers share (mPanesHandlers.cpp) -------------------
// The Editor and the Clipboard pane handle the events of their grids alike.
// Each handler of a pane calls the shared part below with what is its own:
// the text its error record names (its procedure's signature) and the line
// of its handler (the default argument, taken where the pane calls), and for
// the steps that differ a function or a rule of the pane.

namespace qy::mPanes {

// The parts of a pane that the shared handlers work on.
struct Pane {
  codejock::ReportControl& grid;
  // The grid's separate vertical scroll bar.
  codejock::ScrollBar& scrollBar;
  // The timer of a deferred edit and the cell it opens (-1: none).
  forms::Timer& editTimer;
  std::int32_t& mlEditRow;
  std::int32_t& mlEditColumn;
};

// The pane's handlers (members of Form) of the events both grids raise.
template <class Form>
struct GridHandlers {
  void (Form::*RequestEdit)(const codejock::ReportRowPtr&, const codejock::ReportColumnPtr&,
                            const codejock::ReportRecordItemPtr&, bool&);
  void (Form::*ValueChanged)(const codejock::ReportRowPtr&, const codejock::ReportColumnPtr&,
                             const codejock::ReportRecordItemPtr&);
  void (Form::*EditCanceled)();
  void (Form::*InplaceButtonDown)(const codejock::ReportInplaceButton&);
  void (Form::*RowExpanded)(const codejock::ReportRowPtr&);
  void (Form::*ColumnOrderChanged)();
  void (Form::*PreviewKeyDown)(int&, int, bool&);
  void (Form::*MouseDown)(int, int, double, double);
  void (Form::*MouseUp)(int, int, double, double);
  void (Form::*RowRClick)(const codejock::ReportRowPtr&, const codejock::ReportRecordItemPtr&);
  void (Form::*EditTimer)();
};

// Connects the grid's events and the edit timer's tick to the handlers.
template <class Form>
void WireGrid(Form& form, const Pane& pane, const GridHandlers<Form>& on) {
  const auto to = [&form](auto handler) {
    return [&form, handler](auto&&... args) { (form.*handler)(std::forward<decltype(args)>(args)...); };
  };
  codejock::ReportControl& grid = pane.grid;
  grid.RequestEdit = to(on.RequestEdit);
  grid.ValueChanged = to(on.ValueChanged);
  grid.EditCanceled = [&form, handler = on.EditCanceled](const codejock::ReportRowPtr&,
                                                         const codejock::ReportColumnPtr&,
                                                         const codejock::ReportRecordItemPtr&) { (form.*handler)(); };
  grid.InplaceButtonDown = to(on.InplaceButtonDown);
  grid.RowExpanded = to(on.RowExpanded);
  grid.ColumnOrderChanged = to(on.ColumnOrderChanged);
  grid.PreviewKeyDown = to(on.PreviewKeyDown);
  grid.MouseDown = to(on.MouseDown);
  grid.MouseUp = to(on.MouseUp);
  grid.RowRClick = to(on.RowRClick);
  pane.editTimer.TimerEvent = to(on.EditTimer);
}

// Form_Resize: the scroll bar at the right edge (hidden from Outlook 2013
// on), the grid (and the mask that stands in for it while the tree is
// sorted) in the rest, the grid repainted unless it is hidden behind its
// mask, the scroll bar brought in line. Every step is tried; a failing one
// is skipped.
void Resize(const forms::Form& form, const Pane& pane, codejock::ReportControl* mask);
// Form_Unload: the edit timer off and the grid's layout saved.
void Unload(std::string_view signature, const Pane& pane, std::source_location where = std::source_location::current());
// EditTimer_Timer: opens the deferred edit of the noted cell (ending an open
// one first) and forgets the cell.
void EditTimerTick(std::string_view signature, const Pane& pane,
                   std::source_location where = std::source_location::current());
// The grid takes the focus (glHasFocus := lHasFocus): when it has it
// already, the active grid is focused again; otherwise an open Field
// Chooser is moved to the grid first (followFocus), redrawLosing redraws
// the grid that loses it, and the grid is repainted and focused.
void TakeFocus(codejock::ReportControl& grid, std::int32_t lHasFocus, const std::function<void()>& followFocus,
               const std::function<void()>& redrawLosing);

// _RequestEdit: refused while a deferred edit waits; otherwise the cell's
// editor is set up and the edit keys are taken out of the window's bindings.
void RequestEdit(std::string_view signature, const Pane& pane, const codejock::ReportRowPtr& Row,
                 const codejock::ReportColumnPtr& Column, const codejock::ReportRecordItemPtr& Item, bool& Cancel,
                 std::source_location where = std::source_location::current());
// _EditCanceled: the edit keys back.
void EditCanceled(std::string_view signature, std::source_location where = std::source_location::current());
// The part of _ValueChanged both panes take: the row's Menu Item follows
// its caption, new criteria of a list entry join its constraints, and a
// Type change may empty the criteria after a warning (answered: whether they
// were emptied).
bool CommitCell(codejock::ReportRecord& record, std::int32_t lColumn);
// _InplaceButtonDown: the expand button of a cell runs its dialog;
// afterDialog (the pane's) shows the result of the row's record; then the
// cell's edit opens again a moment later unless it was a custom filter's
// criteria.
void InplaceButtonDown(std::string_view signature, const Pane& pane, const codejock::ReportInplaceButton& Button,
                       const std::function<void(const codejock::ReportRecordPtr& record)>& afterDialog,
                       std::source_location where = std::source_location::current());

// What the key handler knows of the grid when the pane's own keys (Delete,
// Tab, Up, Down) are handled.
struct KeyPress {
  int& KeyCode;
  int Shift;
  codejock::ReportControl& grid;
  codejock::ReportRowPtr focused;
  // The focused row's position, the column position the cursor stands in
  // (the first edit column when the focused one is hidden or Level), and
  // the first edit column.
  std::int32_t lRow;
  std::int32_t lColumn;
  std::int32_t lFirstVisibleColumn;
  bool bCellEditable;
  bool bEditing;

  // The column at a position (nullptr outside the columns).
  codejock::ReportColumnPtr Column(std::int32_t lPosition) const;
  // Ends an open edit, keeping its text.
  void EndEdit() const;
  // Focuses the row at a position and selects it alone.
  void FocusAt(std::int32_t lRowAt) const;
  // Opens the edit of the cell at the row and column positions.
  void OpenAt(std::int32_t lRowAt, std::int32_t lPosition) const;
};
// The rules of a pane's key handler.
struct KeyRules {
  // A grid without records leaves every key to the grid.
  bool bEmptyGridKeepsKeys = false;
};
// _PreviewKeyDown: Shift and Ctrl alone and a grid without a focused row
// leave the key to the grid; Delete, Tab, Up and Down go to the pane's
// keys; any other key typed into the criteria of a list entry (types below
// 4) is refused when it is ";".
void PreviewKeyDown(std::string_view signature, codejock::ReportControl& grid, int& KeyCode, int Shift, bool& Cancel,
                    const KeyRules& rules, const std::function<void(KeyPress&)>& paneKeys,
                    std::source_location where = std::source_location::current());

// _MouseDown: the pane takes the focus.
void MouseDown(std::string_view signature, int Button, int Shift, double x, double y,
               const std::function<void()>& takeFocus, std::source_location where = std::source_location::current());
// _MouseUp: a click on a header goes to headerClick (the pane's) with the
// column under it (none: nothing); a left click on the Type cell of a
// category entry opens the colour picker (Outlook 2007 and later) owned by
// colorPickerOwner (nullptr: nothing).
void MouseUp(std::string_view signature, codejock::ReportControl& grid, int Button, int Shift, double x, double y,
             forms::Form* colorPickerOwner,
             const std::function<void(const codejock::ReportColumnPtr& column, int Button)>& headerClick,
             std::source_location where = std::source_location::current());

}  // namespace qy::mPanes
