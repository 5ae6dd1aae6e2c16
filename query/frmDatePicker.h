// frmDatePicker: the small borderless calendar that completes a date
// criterion ("Received.On", "Sent.On or After", ...) with a picked day
// ("03/07/2012") or a whole month ("Mar/2012", the calendar's None button).
//
// Outlook 2003 and 2007: the criterion belongs to the toolbar's combo box
// whose tag the opener leaves in gsActionNode; the picker opens under the box
// (above it when there is no room below), writes the date into the box's
// caption, list and wrapper, and when it closes the toolbar's boxes of the
// box's type are applied again. Closed without a pick, the new box is hidden
// (with the type's remove button when no box of the type is left).
// Outlook 2010 and later: the ribbon's opener sets Explorer, Criteria,
// ComboType, ShiftKey and RibbonItemDropDownIndex before it shows the
// picker; a pick builds the term and applies it at once, as the view's filter
// or as a search of the engine in use. The picker opens under the engine's
// search box; a hidden Instant Search box ends a search's picker with an
// information box, while a filter's picker opens centred instead.
//
// The picker is shown modeless and closes itself (its timer looks every
// 100 ms) after a pick or as soon as another window comes to the foreground.
// One instance at a time: the next opening starts with fresh members.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/codejock/DatePicker.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class frmDatePicker : public forms::Form {
public:
  // The shared instance, made on first use (not loaded).
  static std::shared_ptr<frmDatePicker> Instance();
  static bool Exists();

  explicit frmDatePicker(platform::Machine& machine);

  // --- Properties the ribbon's opener sets (setting them loads nothing) -------
  void Criteria(const std::string& sCriteria) { msCriteria = sCriteria; }
  void ComboType(std::int32_t lComboType) { mlComboType = lComboType; }
  void ShiftKey(bool bShiftKey) { mbShiftKey = bShiftKey; }
  void RibbonItemDropDownIndex(std::int32_t lIndex) { mlRibbonItemDropDownIndex = lIndex; }
  void Explorer(const outlook::ExplorerPtr& olExplorer) { molExplorer = olExplorer; }

  // What the picker holds (for looking at).
  const std::string& CurrentCriteria() const { return msCriteria; }
  bool Unloading() const { return mbUnload; }

  // --- Controls -------------------------------------------------------------------
  forms::Timer DatePickTimer{*this, "DatePickTimer"};
  codejock::DatePicker DatePicker{*this, "DatePicker"};

  // --- Events -----------------------------------------------------------------------
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Terminate() override;
  void DatePicker_SelectionChanged();
  void DatePicker_MonthChanged();
  void DatePickTimer_Timer();

protected:
  void Design() override;

private:
  void LoadToolbarCombo();
  void PositionDatePickerToSearchTextBox(double lWidth, double lHeight);
  // The month on display (first visible day + 7) as the None button's
  // caption; a caption the calendar cannot show ("?") hides the button.
  void SetMonthCaption();
  std::string PickedDate();

  std::string msCriteria;
  std::int32_t mlComboType = 0;
  bool mbShiftKey = false;
  std::int32_t mlRibbonItemDropDownIndex = 0;
  outlook::ExplorerPtr molExplorer;
  office::CommandBarPtr molComboBar;
  office::CommandBarComboBoxPtr molComboBox;
  bool mbUnload = false;
  bool mbErrorDisplayTaglocityFolder = false;
};

}  // namespace qy
