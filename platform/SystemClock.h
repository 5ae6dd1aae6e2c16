// The clock of a real run: local time of the host, a monotonic tick count,
// and sleeps that take real time.
#pragma once
#include "platform/Clock.h"

namespace qy::platform {

class SystemClock final : public Clock {
public:
  SystemTime LocalTime() override;
  std::uint64_t TickCount() override;
  void Sleep(std::uint32_t ms) override;
};

// Calendar arithmetic shared by the clocks: a date and time as milliseconds
// since 12/30/1899 midnight (negative before it), proleptic Gregorian.
std::int64_t ToSerialMs(const SystemTime& time);
SystemTime FromSerialMs(std::int64_t serialMs);

}  // namespace qy::platform
