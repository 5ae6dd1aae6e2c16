#include "platform/codejock/DatePicker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>

#include "platform/Ansi.h"
#include "platform/ComError.h"
#include "platform/Machine.h"
#include "platform/forms/Form.h"

namespace qy::codejock {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr sys_days kOleEpoch = sys_days{std::chrono::year{1899} / 12 / 30};

double ToOle(const year_month_day& ymd) {
  return static_cast<double>((sys_days{ymd} - kOleEpoch).count());
}

year_month_day FromOle(double date) {
  return year_month_day{kOleEpoch + days{static_cast<std::int64_t>(std::floor(date))}};
}

// 0 Sunday ... 6 Saturday.
std::int32_t WeekdayOf(double date) {
  return static_cast<std::int32_t>(
      std::chrono::weekday{kOleEpoch + days{static_cast<std::int64_t>(date)}}.c_encoding());
}

// The text as the control keeps it: through the system's ANSI code page.
std::string Ansi(const std::string& text) {
  return platform::ansi::ToUtf8(platform::ansi::FromUtf8(text));
}

// yyyy-mm-dd, as scripts write days.
std::string IsoDay(double date) {
  const year_month_day ymd = FromOle(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

std::string Quote(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

CalendarGlobalSettings& CalendarGlobals() {
  static CalendarGlobalSettings settings;
  return settings;
}

DatePicker::DatePicker(forms::Form& form, std::string name, forms::Control* container)
    : forms::Control(form, std::move(name), container) {}

void DatePicker::ResetProperties() {
  // A new load starts on the current month with nothing selected.
  p_.year = p_.month = 0;
  p_.selection.clear();
}

double DatePicker::Today() const {
  const platform::SystemTime now = Parent().machine().clock().LocalTime();
  return ToOle(year_month_day{std::chrono::year{now.year}, std::chrono::month{static_cast<unsigned>(now.month)},
                              std::chrono::day{static_cast<unsigned>(now.day)}});
}

double DatePicker::MonthStart() const {
  if (p_.year == 0) {
    const year_month_day today = FromOle(Today());
    p_.year = static_cast<int>(today.year());
    p_.month = static_cast<std::int32_t>(static_cast<unsigned>(today.month()));
  }
  return ToOle(std::chrono::year{p_.year} / std::chrono::month{static_cast<unsigned>(p_.month)} / 1);
}

double DatePicker::FirstVisibleDay() const {
  faults.MaybeFail("FirstVisibleDay");
  Touch();
  const double first = MonthStart();
  const std::int32_t back = (WeekdayOf(first) - (p_.firstDayOfWeek - 1) + 7) % 7;
  return first - back;
}

double DatePicker::LastVisibleDay() const {
  Touch();
  // Six weeks per month row, the months of a row side by side.
  const double first = MonthStart();
  const year_month_day ymd = FromOle(first);
  const year_month_day last{(ymd.year() / ymd.month() / 1) + std::chrono::months{p_.rows * p_.columns - 1}};
  const double lastStart = ToOle(year_month_day{last.year() / last.month() / 1});
  const std::int32_t back = (WeekdayOf(lastStart) - (p_.firstDayOfWeek - 1) + 7) % 7;
  return lastStart - back + 41;
}

void DatePicker::ShowMonth(std::int32_t year, std::int32_t month) {
  MonthStart();
  if (year == p_.year && month == p_.month) return;
  p_.year = year;
  p_.month = month;
  if (MonthChanged) Raise(MonthChanged);
}

void DatePicker::EnsureVisible(double date) {
  faults.MaybeFail("EnsureVisible");
  Touch();
  const year_month_day ymd = FromOle(date);
  ShowMonth(static_cast<int>(ymd.year()), static_cast<std::int32_t>(static_cast<unsigned>(ymd.month())));
}

std::int32_t DatePicker::MonthCount() const {
  Touch();
  return p_.rows * p_.columns;
}

void DatePicker::MonthCount(std::int32_t rows, std::int32_t columns) {
  Touch();
  p_.rows = std::max(1, rows);
  p_.columns = std::max(1, columns);
}

std::int32_t DatePicker::FirstDayOfWeek() const {
  Touch();
  return p_.firstDayOfWeek;
}

void DatePicker::FirstDayOfWeek(std::int32_t value) {
  Touch();
  if (value < 1 || value > 7) throw platform::ComError(5, "Invalid procedure call or argument");
  p_.firstDayOfWeek = value;
}

void DatePicker::GetMinReqRect(std::int32_t& width, std::int32_t& height, std::int32_t rows,
                               std::int32_t columns) const {
  faults.MaybeFail("GetMinReqRect");
  Touch();
  width = kMonthWidth * std::max(1, columns);
  height = kMonthHeight * std::max(1, rows);
  if (p_.showTodayButton || p_.showNoneButton) height += kButtonRowHeight;
}

std::int32_t DatePicker::SelectionCount() const {
  faults.MaybeFail("Selection");
  Touch();
  return static_cast<std::int32_t>(p_.selection.size());
}

DatePickerSelectionBlock DatePicker::SelectionBlock(std::int32_t index) const {
  faults.MaybeFail("Selection");
  Touch();
  if (index < 0 || index >= static_cast<std::int32_t>(p_.selection.size()))
    throw platform::ComError(9, "Subscript out of range");
  return p_.selection[static_cast<std::size_t>(index)];
}

void DatePicker::ClearSelection() {
  Touch();
  if (p_.selection.empty()) return;
  p_.selection.clear();
  RaiseSelectionChanged();
}

void DatePicker::Select(double date) {
  Touch();
  const double day = std::floor(date);
  p_.selection.assign(1, {day, day});
  RaiseSelectionChanged();
}

std::int32_t DatePicker::MaxSelectionCount() const {
  Touch();
  return p_.maxSelectionCount;
}

void DatePicker::MaxSelectionCount(std::int32_t value) {
  Touch();
  p_.maxSelectionCount = value;
}

bool DatePicker::ShowTodayButton() const {
  Touch();
  return p_.showTodayButton;
}

void DatePicker::ShowTodayButton(bool value) {
  Touch();
  p_.showTodayButton = value;
}

bool DatePicker::ShowNoneButton() const {
  Touch();
  return p_.showNoneButton;
}

void DatePicker::ShowNoneButton(bool value) {
  Touch();
  p_.showNoneButton = value;
}

std::string DatePicker::TodayButtonCaption() const {
  Touch();
  return p_.todayCaption;
}

void DatePicker::TodayButtonCaption(const std::string& text) {
  Touch();
  p_.todayCaption = Ansi(text);
}

std::string DatePicker::NoneButtonCaption() const {
  faults.MaybeFail("NoneButtonCaption");
  Touch();
  return p_.noneCaption;
}

void DatePicker::NoneButtonCaption(const std::string& text) {
  faults.MaybeFail("NoneButtonCaption=");
  Touch();
  p_.noneCaption = Ansi(text);
}

bool DatePicker::HighlightToday() const {
  Touch();
  return p_.highlightToday;
}

void DatePicker::HighlightToday(bool value) {
  Touch();
  p_.highlightToday = value;
}

bool DatePicker::Office2007Theme() const {
  Touch();
  return p_.office2007Theme;
}

void DatePicker::SetOffice2007Theme() {
  Touch();
  p_.office2007Theme = true;
}

std::int32_t DatePicker::VisualTheme() const {
  Touch();
  return p_.visualTheme;
}

void DatePicker::VisualTheme(std::int32_t value) {
  Touch();
  p_.visualTheme = value;
}

void DatePicker::RaiseSelectionChanged() {
  if (SelectionChanged) Raise(SelectionChanged);
}

bool DatePicker::UserPickDay(double date) {
  Touch();
  CheckUserCanReach();
  const double day = std::floor(date);
  if (day < FirstVisibleDay() || day > LastVisibleDay()) return false;
  UserScope user(*this);
  Select(day);
  return true;
}

bool DatePicker::UserPressNone() {
  Touch();
  CheckUserCanReach();
  if (!p_.showNoneButton) return false;
  UserScope user(*this);
  p_.selection.clear();
  RaiseSelectionChanged();
  return true;
}

bool DatePicker::UserPressToday() {
  Touch();
  CheckUserCanReach();
  if (!p_.showTodayButton) return false;
  UserScope user(*this);
  EnsureVisible(Today());
  Select(Today());
  return true;
}

bool DatePicker::UserScroll(std::int32_t months) {
  Touch();
  CheckUserCanReach();
  const year_month_day first = FromOle(MonthStart());
  const year_month_day to{(first.year() / first.month() / 1) + std::chrono::months{months}};
  UserScope user(*this);
  ShowMonth(static_cast<int>(to.year()), static_cast<std::int32_t>(static_cast<unsigned>(to.month())));
  return true;
}

bool DatePicker::UserChooseText(const std::string& text) {
  const auto cannot = [&](const std::string& why) {
    throw forms::UserActionError("The calendar " + FullName() + " " + why);
  };
  if (text == "none") {
    if (!UserPressNone()) cannot("shows no None button");
    return true;
  }
  if (text == "today") {
    if (!UserPressToday()) cannot("shows no Today button");
    return true;
  }
  static const std::regex kDay(R"(^(\d{4})-(\d{2})(?:-(\d{2}))?$)");
  std::smatch m;
  if (!std::regex_match(text, m, kDay))
    cannot("takes a day yyyy-mm-dd, a month yyyy-mm, none or today, not " + Quote(text));
  const std::chrono::year year{std::stoi(m[1].str())};
  const std::chrono::month month{static_cast<unsigned>(std::stoi(m[2].str()))};
  const std::chrono::day day{m[3].matched ? static_cast<unsigned>(std::stoi(m[3].str())) : 1u};
  const year_month_day wanted{year, month, day};
  if (!wanted.ok()) cannot("has no day " + Quote(text));
  // The scroll buttons first, a month a click, to the month of the day.
  const year_month_day shown = FromOle(MonthStart());
  const std::int32_t months = (static_cast<int>(year) - static_cast<int>(shown.year())) * 12 +
                              static_cast<std::int32_t>(static_cast<unsigned>(month)) -
                              static_cast<std::int32_t>(static_cast<unsigned>(shown.month()));
  if (months != 0) UserScroll(months);
  if (!m[3].matched) return true;
  if (!UserPickDay(ToOle(wanted))) cannot("does not show the day " + Quote(text));
  return true;
}

forms::ControlInfo DatePicker::Describe() const {
  forms::ControlInfo info = forms::Control::Describe();
  // Read past the fault points: looking at the control is no call of the code.
  const double start = MonthStart();
  const year_month_day first = FromOle(start);
  const double firstVisible = start - (WeekdayOf(start) - (p_.firstDayOfWeek - 1) + 7) % 7;
  char month[16];
  std::snprintf(month, sizeof month, "%04d-%02u", static_cast<int>(first.year()), static_cast<unsigned>(first.month()));
  std::string text = std::string("shows ") + month + (p_.rows * p_.columns > 1 ? " and on" : "") + " (" +
                     IsoDay(firstVisible) + " to " + IsoDay(LastVisibleDay()) + "), selected ";
  if (p_.selection.empty()) text += "none";
  for (std::size_t i = 0; i < p_.selection.size(); ++i) {
    const DatePickerSelectionBlock& b = p_.selection[i];
    text += (i ? ", " : "") + IsoDay(b.DateBegin) +
            (std::floor(b.DateEnd) != std::floor(b.DateBegin) ? " to " + IsoDay(b.DateEnd) : std::string());
  }
  if (p_.highlightToday) text += ", today " + IsoDay(Today()) + " marked";
  if (p_.showTodayButton) text += ", button " + Quote(p_.todayCaption);
  if (p_.showNoneButton) text += ", button " + Quote(p_.noneCaption);
  info.caption = text;
  return info;
}

}  // namespace qy::codejock
