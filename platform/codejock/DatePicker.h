// The Codejock calendar's DatePicker as the add-in's forms use it, without a
// screen: a month calendar that shows one or more months, the user's
// selection of days in blocks, the Today button and the None button (which
// empties the selection), the theme, and the events the control raises.
//
// Dates are OLE dates (days since 12/30/1899, the time as the fraction). A
// month is shown in whole weeks: its first row begins on the week's first day
// (FirstDayOfWeek, 1 Sunday ... 7 Saturday) on or before the month's first
// day, so the first visible day may belong to the month before. The control
// opens on the month of the machine's local date.
//
// The control's texts travel as ANSI strings (the ActiveX build of the
// library): a caption is kept as the system's ANSI code page carries it, a
// character that the code page lacks reading back as "?".
//
// Events, as the control raises them: SelectionChanged after the user
// selected a day or pressed None (and after code changed the selection);
// MonthChanged after the months on display changed (the user's scroll
// buttons, or code bringing a date into view).
//
// Geometry, in pixels: a month needs kMonthWidth by kMonthHeight plus the
// button row (kButtonRowHeight) when a button is shown; GetMinReqRect answers
// that for rows x columns of months.
//
// While its form is loaded the control is a child window of class
// "XTPDatePicker"; a new load starts on the current month with nothing
// selected.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Faults.h"
#include "platform/forms/Controls.h"

namespace qy::codejock {

// Visual themes of the calendar (XTPCalendarTheme).
inline constexpr std::int32_t xtpCalendarThemeOffice2000 = 0;
inline constexpr std::int32_t xtpCalendarThemeOffice2003 = 1;
inline constexpr std::int32_t xtpCalendarThemeOfficeXP = 2;
inline constexpr std::int32_t xtpCalendarThemeOffice2007 = 3;

// The calendar library's process-wide settings: the style file its Office
// 2007 look takes its images from ("" for the built-in look).
struct CalendarGlobalSettings {
  std::string ResourceImagesFile;
};
CalendarGlobalSettings& CalendarGlobals();

// One block of selected days, first and last day included.
struct DatePickerSelectionBlock {
  double DateBegin = 0;
  double DateEnd = 0;
};

class DatePicker : public forms::Control {
public:
  static constexpr std::int32_t kMonthWidth = 164;
  static constexpr std::int32_t kMonthHeight = 132;
  static constexpr std::int32_t kButtonRowHeight = 26;

  DatePicker(forms::Form& form, std::string name, forms::Control* container = nullptr);
  std::string TypeName() const override { return "DatePicker"; }

  // --- Months on display ------------------------------------------------------
  double FirstVisibleDay() const;
  double LastVisibleDay() const;
  // Shows the month of the date first (MonthChanged when that changes).
  void EnsureVisible(double date);
  std::int32_t MonthCount() const;
  void MonthCount(std::int32_t rows, std::int32_t columns);
  std::int32_t FirstDayOfWeek() const;
  void FirstDayOfWeek(std::int32_t value);
  // The size that shows rows x columns months with the buttons set now.
  void GetMinReqRect(std::int32_t& width, std::int32_t& height, std::int32_t rows, std::int32_t columns) const;

  // --- Selection ----------------------------------------------------------------
  std::int32_t SelectionCount() const;
  DatePickerSelectionBlock SelectionBlock(std::int32_t index) const;
  void ClearSelection();
  void Select(double date);
  // The most days the user may select (0: no limit).
  std::int32_t MaxSelectionCount() const;
  void MaxSelectionCount(std::int32_t value);

  // --- Buttons, look ----------------------------------------------------------------
  bool ShowTodayButton() const;
  void ShowTodayButton(bool value);
  bool ShowNoneButton() const;
  void ShowNoneButton(bool value);
  std::string TodayButtonCaption() const;
  void TodayButtonCaption(const std::string& text);
  std::string NoneButtonCaption() const;
  void NoneButtonCaption(const std::string& text);
  bool HighlightToday() const;
  void HighlightToday(bool value);
  // The Office 2007 theme object (SetTheme) and the visual theme value.
  bool Office2007Theme() const;
  void SetOffice2007Theme();
  std::int32_t VisualTheme() const;
  void VisualTheme(std::int32_t value);

  std::function<void()> SelectionChanged;
  std::function<void()> MonthChanged;

  // --- The user ----------------------------------------------------------------------
  // Clicks a day on display (as a single selection); false when the day is
  // not on display or the control cannot be reached.
  bool UserPickDay(double date);
  // Presses the None button / the Today button; false when not shown.
  bool UserPressNone();
  bool UserPressToday();
  // Scrolls by months (negative: back).
  bool UserScroll(std::int32_t months);
  // A script's choice by text: "yyyy-mm-dd" scrolls to the day's month and
  // clicks the day, "yyyy-mm" scrolls to the month, "none" and "today" press
  // the buttons; UserActionError when the user cannot do it.
  bool UserChooseText(const std::string& text) override;

  // The months on display, the selection and the buttons shown, dates as
  // yyyy-mm-dd.
  forms::ControlInfo Describe() const override;

  mutable platform::Faults faults;

protected:
  std::string ClassName() const override { return "XTPDatePicker"; }
  void ResetProperties() override;

private:
  // The first day of the month shown first.
  double MonthStart() const;
  void ShowMonth(std::int32_t year, std::int32_t month);
  double Today() const;
  void RaiseSelectionChanged();

  struct Props {
    std::int32_t year = 0;  // 0: the current month, taken at first use
    std::int32_t month = 0;
    std::int32_t rows = 1, columns = 1;
    std::int32_t firstDayOfWeek = 1;
    std::vector<DatePickerSelectionBlock> selection;
    std::int32_t maxSelectionCount = 0;
    bool showTodayButton = true;
    bool showNoneButton = true;
    std::string todayCaption = "Today";
    std::string noneCaption = "None";
    bool highlightToday = false;
    bool office2007Theme = false;
    std::int32_t visualTheme = xtpCalendarThemeOffice2000;
  };
  mutable Props p_;
};

}  // namespace qy::codejock
