#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "platform/Machine.h"
#include "platform/SystemClock.h"

namespace qy::platform {

bool operator==(const SystemTime& a, const SystemTime& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second, a.milliseconds) ==
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second, b.milliseconds);
}

void PrintTo(const SystemTime& t, std::ostream* os) {
  *os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':' << t.second << '.'
      << t.milliseconds;
}

namespace {

constexpr std::uint64_t kDay = 86'400'000;

struct Step {
  const char* name;
  SystemTime start;
  std::uint64_t advance;
  SystemTime expected;
};

void PrintTo(const Step& step, std::ostream* os) {
  *os << step.name;
}

class VirtualClockCalendarTest : public ::testing::TestWithParam<Step> {};

std::int64_t MsOfDay(const SystemTime& t) {
  return ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
}

TEST_P(VirtualClockCalendarTest, AdvancesAcrossTheCalendar) {
  VirtualClock clock(GetParam().start);
  EXPECT_EQ(clock.LocalTime(), GetParam().start);
  EXPECT_EQ(clock.LocalMsOfDay(), MsOfDay(GetParam().start));
  clock.Advance(GetParam().advance);
  EXPECT_EQ(clock.LocalTime(), GetParam().expected);
  EXPECT_EQ(clock.LocalMsOfDay(), MsOfDay(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualClockCalendarTest,
    ::testing::Values(Step{"EndOfMonth", {2023, 1, 31, 23, 59, 59, 999}, 1, {2023, 2, 1, 0, 0, 0, 0}},
                      Step{"EndOfYear", {2023, 12, 31, 23, 59, 59, 500}, 500, {2024, 1, 1, 0, 0, 0, 0}},
                      Step{"IntoLeapDay", {2024, 2, 28, 12, 0, 0, 0}, kDay, {2024, 2, 29, 12, 0, 0, 0}},
                      Step{"OutOfLeapDay", {2024, 2, 29, 8, 30, 0, 0}, kDay, {2024, 3, 1, 8, 30, 0, 0}},
                      Step{"NoLeapDay", {2023, 2, 28, 0, 0, 0, 0}, kDay, {2023, 3, 1, 0, 0, 0, 0}},
                      Step{"CenturyWithoutLeapDay", {1900, 2, 28, 0, 0, 0, 0}, kDay, {1900, 3, 1, 0, 0, 0, 0}},
                      Step{"FourHundredthYearLeaps", {2000, 2, 28, 0, 0, 0, 0}, kDay, {2000, 2, 29, 0, 0, 0, 0}},
                      Step{"WholeLeapYear", {2024, 1, 1, 0, 0, 0, 0}, 366 * kDay, {2025, 1, 1, 0, 0, 0, 0}},
                      Step{"BeforeTheEpoch", {1899, 12, 29, 23, 0, 0, 0}, 3'600'000, {1899, 12, 30, 0, 0, 0, 0}},
                      Step{"HoursAndMinutes", {2024, 6, 15, 9, 58, 30, 250}, 61'750, {2024, 6, 15, 9, 59, 32, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualClockTest, DatesCountDaysFromTheEndOf1899) {
  EXPECT_EQ(ToSerialMs({1899, 12, 30, 0, 0, 0, 0}), 0);
  EXPECT_EQ(ToSerialMs({1900, 1, 1, 0, 0, 0, 0}), 2 * static_cast<std::int64_t>(kDay));
  EXPECT_EQ(ToSerialMs({2024, 1, 1, 6, 0, 0, 0}), 45292 * static_cast<std::int64_t>(kDay) + 6 * 3'600'000);
  EXPECT_EQ(ToSerialMs({1899, 12, 29, 0, 0, 0, 0}), -static_cast<std::int64_t>(kDay));
}

TEST(VirtualClockTest, TicksMoveWithSleepAndAdvanceButNotWithSet) {
  VirtualClock clock({2024, 5, 1, 10, 0, 0, 0});
  EXPECT_EQ(clock.TickCount(), 0u);
  clock.Sleep(1500);
  clock.Advance(500);
  EXPECT_EQ(clock.TickCount(), 2000u);
  EXPECT_EQ(clock.LocalTime(), (SystemTime{2024, 5, 1, 10, 0, 2, 0}));

  clock.Set({2020, 1, 1, 0, 0, 0, 0});  // back in time: the ticks stay
  EXPECT_EQ(clock.TickCount(), 2000u);
  EXPECT_EQ(clock.LocalTime(), (SystemTime{2020, 1, 1, 0, 0, 0, 0}));
}

TEST(VirtualClockTest, MachineClockFollowsTheVirtualClock) {
  auto machine = Machine::InMemory();
  Clock& held = machine->clock();  // taken before the switch
  VirtualClock& clock = machine->UseVirtualClock({2024, 12, 31, 23, 59, 0, 0});
  EXPECT_EQ(held.LocalTime(), (SystemTime{2024, 12, 31, 23, 59, 0, 0}));
  EXPECT_EQ(held.LocalMsOfDay(), 86'340'000);
  held.Sleep(60'000);  // returns at once: virtual time
  EXPECT_EQ(clock.LocalTime(), (SystemTime{2025, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(held.LocalMsOfDay(), 0);
  clock.Set({2025, 1, 1, 23, 59, 59, 999});
  EXPECT_EQ(held.LocalMsOfDay(), 86'399'999);
  EXPECT_EQ(machine->clock().TickCount(), 60'000u);
}

}  // namespace
}  // namespace qy::platform
