// Time of the emulated machine. A system clock for real runs; a virtual clock
// for tests, which moves only when told to or when something sleeps.
#pragma once
#include <cstdint>

namespace qy::platform {

struct SystemTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

class Clock {
public:
  virtual ~Clock() = default;
  virtual SystemTime LocalTime() = 0;  // as GetLocalTime
  // Milliseconds since the local midnight: the time of LocalTime() without
  // its date.
  virtual std::int64_t LocalMsOfDay() {
    const SystemTime t = LocalTime();
    return ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
  }
  virtual std::uint64_t TickCount() = 0;  // monotonic milliseconds
  virtual void Sleep(std::uint32_t ms) = 0;
  // Time moves only when told to or when something sleeps (a test's clock).
  virtual bool IsVirtual() const { return false; }
};

}  // namespace qy::platform
