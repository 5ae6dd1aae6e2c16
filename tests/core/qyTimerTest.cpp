/*
 * Checks qyTimer on the test machine's own clock: Windows::Advance moves the time forward and
 * delivers the ticks that fall due, so nothing really waits and times can be compared exactly. A
 * test connects a handler to the Timer event, sets Interval and Enabled, and then advances.
 * TimerCount and IsWindow show whether the system timer and the hidden window behind an object are
 * still there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/qyTimer.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class qyTimerTest : public CoreTest {
protected:
  platform::Windows& Win() { return machine->windows(); }
  std::uint64_t Now() { return clock->TickCount(); }
};

TEST_F(qyTimerTest, TicksEveryIntervalWhileEnabled) {
  auto timer = qyTimer::Create();
  std::vector<std::uint64_t> ticks;
  auto c = timer->Timer.Connect([&] { ticks.push_back(Now()); });
  const std::uint64_t start = Now();
  timer->Interval(300);
  timer->Enabled(true);
  Win().Advance(1000);
  // Ticks fall at 300, 600 and 900; the next would be due at 1200, after the 1000 that pass.
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{start + 300, start + 600, start + 900}));
  EXPECT_EQ(Win().GetClassName(timer->Window()), "qyTimerWindow");
  EXPECT_EQ(Win().GetWindowText(timer->Window()), "qyTimer");
  EXPECT_FALSE(Win().IsWindowVisible(timer->Window()));
}

TEST_F(qyTimerTest, IntervalZeroRunsNothingUntilAnIntervalIsSet) {
  auto timer = qyTimer::Create();
  int ticks = 0;
  auto c = timer->Timer.Connect([&] { ++ticks; });
  timer->Enabled(true);
  Win().Advance(2000);
  EXPECT_EQ(ticks, 0);
  // Enabled reads true although no interval is set, so setting one later is enough to start the
  // ticks.
  EXPECT_TRUE(timer->Enabled());
  timer->Interval(500);
  Win().Advance(500);
  EXPECT_EQ(ticks, 1);
  timer->Interval(-5);  // ignored
  EXPECT_EQ(timer->Interval(), 500);
  Win().Advance(500);
  EXPECT_EQ(ticks, 2);
}

TEST_F(qyTimerTest, EveryAssignmentRestartsTheCountdown) {
  auto timer = qyTimer::Create();
  std::vector<std::uint64_t> ticks;
  auto c = timer->Timer.Connect([&] { ticks.push_back(Now()); });
  const std::uint64_t start = Now();
  timer->Interval(500);
  timer->Enabled(true);
  Win().Advance(400);
  timer->Enabled(true);  // the next tick comes a full interval later
  Win().Advance(400);
  timer->Interval(500);  // the same value restarts it too
  Win().Advance(600);
  // The first countdown is restarted at 400 and would then end at 900. The second restart at 800
  // moves it to 1300, the only tick within the 1400 that pass.
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{start + 1300}));
}

TEST_F(qyTimerTest, OneShotHandlersGetOneEventPerArming) {
  auto timer = qyTimer::Create();
  int ticks = 0;
  auto c = timer->Timer.Connect([&] {
    // Switching off inside the handler must hold at once, as an interval of 1 would otherwise give
    // many more ticks in this time.
    timer->Enabled(false);
    ++ticks;
  });
  timer->Interval(1);
  timer->Enabled(true);
  Win().Advance(1000);
  EXPECT_EQ(ticks, 1);
}

TEST_F(qyTimerTest, SwitchingOffOrSettingTheIntervalWhileOffStartsNothing) {
  auto timer = qyTimer::Create();
  std::vector<std::uint64_t> ticks;
  auto c = timer->Timer.Connect([&] {
    timer->Enabled(false);
    ticks.push_back(Now());
  });
  timer->Interval(100);
  timer->Enabled(true);
  Win().Advance(150);
  ASSERT_EQ(ticks.size(), 1u);
  // Switching off removes the system timer; it is not left running with its ticks ignored.
  EXPECT_EQ(Win().TimerCount(), 0u);
  // Off: another switching off and a new interval leave it off, with no
  // system timer, until it is armed again with the new interval.
  timer->Enabled(false);
  timer->Interval(400);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(Win().TimerCount(), 0u);
  Win().Advance(1000);
  EXPECT_EQ(ticks.size(), 1u);
  const std::uint64_t armed = Now();
  timer->Enabled(true);
  EXPECT_EQ(Win().TimerCount(), 1u);
  Win().Advance(1000);
  // The second tick uses the interval set while the timer was off. The handler switches off again,
  // so none follows at 800.
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{ticks.front(), armed + 400}));
}

TEST_F(qyTimerTest, ReleasedInsideItsOwnHandler) {
  auto timer = qyTimer::Create();
  // Taken now because the timer can no longer be asked for its window once it is released.
  const platform::HWND window = timer->Window();
  int ticks = 0;
  bool handlerEnded = false;
  platform::Connection c = timer->Timer.Connect([&] {
    ++ticks;
    // The object has to outlast the event it is raising. The handler's own captures must stay
    // usable too, since it sets handlerEnded after the release.
    timer.reset();  // the last reference goes while the event runs
    handlerEnded = true;
  });
  timer->Interval(100);
  timer->Enabled(true);
  Win().Advance(1000);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(handlerEnded);
  EXPECT_FALSE(Win().IsWindow(window));
  EXPECT_EQ(Win().TimerCount(), 0u);
}

TEST_F(qyTimerTest, ReleasingOneTimerLeavesTheOthersWorking) {
  auto first = qyTimer::Create();
  auto second = qyTimer::Create();
  int ticks = 0;
  auto c = second->Timer.Connect([&] { ++ticks; });
  first->Interval(100);
  first->Enabled(true);
  second->Interval(100);
  second->Enabled(true);
  first.reset();
  Win().Advance(300);
  // Ticks at 100, 200 and 300: one due exactly at the end of the advance is still delivered.
  EXPECT_EQ(ticks, 3);
}

TEST_F(qyTimerTest, ATimerThatCannotStartReadsAsNotEnabledAndIsRecorded) {
  // The fixture here does not fix the language facts in its set-up, so a test that compares log
  // text does it itself.
  FixLanguageFacts();
  auto timer = qyTimer::Create();
  Win().DestroyWindow(timer->Window());  // the system will refuse the timer
  timer->Interval(100);
  timer->Enabled(true);
  // The refusal does not reach the caller as an exception. Reading Enabled back is how the code
  // using the timer can notice it.
  EXPECT_FALSE(timer->Enabled());
  EXPECT_THAT(ReadAnsi(AppFolder() / "Error.log"), HasSubstr("Error: The system timer could not be started. \r\n"));
}

}  // namespace
}  // namespace qy::test
