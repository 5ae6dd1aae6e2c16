#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "platform/Machine.h"
#include "platform/SystemClock.h"

namespace qy::platform {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days from 1970-01-01 to y-m-d (any month number; it carries into the year).
constexpr std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y += FloorDiv(m - 1, 12);
  m = m - 1 - 12 * FloorDiv(m - 1, 12) + 1;
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;                                   // [0, 399]
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

constexpr std::int64_t kSerialEpoch = DaysFromCivil(1899, 12, 30);

}  // namespace

std::int64_t ToSerialMs(const SystemTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day) - kSerialEpoch;
  return days * kMsPerDay + ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 +
         t.milliseconds;
}

SystemTime FromSerialMs(std::int64_t serialMs) {
  const std::int64_t days = FloorDiv(serialMs, kMsPerDay);
  std::int64_t ms = serialMs - days * kMsPerDay;
  SystemTime t;
  CivilFromDays(days + kSerialEpoch, t.year, t.month, t.day);
  t.hour = static_cast<int>(ms / 3'600'000);
  ms %= 3'600'000;
  t.minute = static_cast<int>(ms / 60'000);
  ms %= 60'000;
  t.second = static_cast<int>(ms / 1000);
  t.milliseconds = static_cast<int>(ms % 1000);
  return t;
}

// --- VirtualClock -----------------------------------------------------------

VirtualClock::VirtualClock(SystemTime start) : serialMs_(static_cast<double>(ToSerialMs(start))) {}

SystemTime VirtualClock::LocalTime() {
  return FromSerialMs(std::llround(serialMs_));
}

std::int64_t VirtualClock::LocalMsOfDay() {
  const std::int64_t serialMs = std::llround(serialMs_);
  return serialMs - FloorDiv(serialMs, kMsPerDay) * kMsPerDay;
}

std::uint64_t VirtualClock::TickCount() {
  return ticks_;
}

void VirtualClock::Sleep(std::uint32_t ms) {
  Advance(ms);
}

void VirtualClock::Set(SystemTime now) {
  serialMs_ = static_cast<double>(ToSerialMs(now));
}

void VirtualClock::Advance(std::uint64_t ms) {
  serialMs_ += static_cast<double>(ms);
  ticks_ += ms;
}

// --- SystemClock ------------------------------------------------------------

SystemTime SystemClock::LocalTime() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(sinceEpoch, 1000));
  std::tm local{};
  localtime_r(&seconds, &local);
  SystemTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.milliseconds = static_cast<int>(sinceEpoch - FloorDiv(sinceEpoch, 1000) * 1000);
  return t;
}

std::uint64_t SystemClock::TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SystemClock::Sleep(std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qy::platform
