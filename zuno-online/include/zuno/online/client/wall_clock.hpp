#pragma once
// The wall clock the client and the response cache read. Tests put a fixed clock in its place.
#include <cstdint>

namespace zuno::online {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual std::int64_t now_ms() const = 0;
};

// clock_gettime(CLOCK_REALTIME); a time before 1970 reads as 0.
class SystemClock final : public Clock {
  public:
    std::int64_t now_ms() const override;
};

// The rule of SystemClock on a reading (seconds and nanoseconds since the epoch).
std::int64_t wall_clock_ms(std::int64_t seconds, std::int64_t nanoseconds) noexcept;

}  // namespace zuno::online
