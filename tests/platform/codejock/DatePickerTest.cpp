// The calendar's month view: whole weeks from the week's first day, the
// None and Today buttons, the selection and the events the user's actions
// raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codejock/DatePicker.h"
#include "platform/forms/Form.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using CodejockDatePickerTest = FormsTest;

// 03/01/2012 (a Thursday) and its neighbours as OLE dates.
constexpr double kMarch1 = 40969;

class frmCalendar : public Form {
public:
  explicit frmCalendar(platform::Machine& m) : Form(m, "frmCalendar") {
    Calendar.SelectionChanged = [this] { log.push_back(Calendar.ByUser() ? "selection user" : "selection code"); };
    Calendar.MonthChanged = [this] { log.push_back("month"); };
  }
  codejock::DatePicker Calendar{*this, "Calendar"};
  std::vector<std::string> log;
};

TEST_F(CodejockDatePickerTest, TheMonthOfTodayShowsInWholeWeeksFromTheWeeksFirstDay) {
  auto frm = New<frmCalendar>(machine());
  frm->Show();
  // The clock stands in March 2012: the first row begins on Sunday, February 26.
  EXPECT_EQ(frm->Calendar.FirstVisibleDay(), kMarch1 - 4);
  EXPECT_EQ(frm->Calendar.LastVisibleDay(), kMarch1 - 4 + 41);
  frm->Calendar.FirstDayOfWeek(2);  // Monday
  EXPECT_EQ(frm->Calendar.FirstVisibleDay(), kMarch1 - 3);
  std::int32_t width = 0, height = 0;
  frm->Calendar.GetMinReqRect(width, height, 1, 1);
  EXPECT_EQ(width, codejock::DatePicker::kMonthWidth);
  EXPECT_EQ(height, codejock::DatePicker::kMonthHeight + codejock::DatePicker::kButtonRowHeight);
  frm->Calendar.ShowTodayButton(false);
  frm->Calendar.ShowNoneButton(false);
  frm->Calendar.GetMinReqRect(width, height, 2, 3);
  EXPECT_EQ(width, 3 * codejock::DatePicker::kMonthWidth);
  EXPECT_EQ(height, 2 * codejock::DatePicker::kMonthHeight);
}

TEST_F(CodejockDatePickerTest, TheUsersPicksAndScrollsRaiseTheEventsAndNoneEmptiesTheSelection) {
  auto frm = New<frmCalendar>(machine());
  frm->Show();
  EXPECT_FALSE(frm->Calendar.UserPickDay(kMarch1 + 60));  // not on display
  ASSERT_TRUE(frm->Calendar.UserPickDay(kMarch1 + 6));
  ASSERT_EQ(frm->Calendar.SelectionCount(), 1);
  EXPECT_EQ(frm->Calendar.SelectionBlock(0).DateBegin, kMarch1 + 6);
  ASSERT_TRUE(frm->Calendar.UserScroll(1));
  EXPECT_EQ(frm->Calendar.FirstVisibleDay(), kMarch1 + 31);  // Sunday, April 1
  ASSERT_TRUE(frm->Calendar.UserPressNone());
  EXPECT_EQ(frm->Calendar.SelectionCount(), 0);
  EXPECT_EQ(frm->log, (std::vector<std::string>{"selection user", "month", "selection user"}));
  frm->Calendar.ShowNoneButton(false);
  EXPECT_FALSE(frm->Calendar.UserPressNone());
  EXPECT_THROW(frm->Calendar.SelectionBlock(0), platform::ComError);
  // Captions travel as ANSI text.
  frm->Calendar.NoneButtonCaption("Μάρτιος");
  EXPECT_EQ(frm->Calendar.NoneButtonCaption(), "???????");
}

TEST_F(CodejockDatePickerTest, ANewLoadStartsOnTheCurrentMonthWithNothingSelected) {
  auto frm = New<frmCalendar>(machine());
  frm->Show();
  frm->Calendar.EnsureVisible(kMarch1 + 100);
  frm->Calendar.Select(kMarch1 + 100);
  frm->Unload();
  frm->Show();
  EXPECT_EQ(frm->Calendar.FirstVisibleDay(), kMarch1 - 4);
  EXPECT_EQ(frm->Calendar.SelectionCount(), 0);
  EXPECT_NE(frm->Calendar.hWnd(), 0u);
}

}  // namespace
}  // namespace qy::forms::testing
