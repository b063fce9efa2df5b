#pragma once
// The time source of code whose timing tests must control (quiet windows, rate limits).
#include <chrono>

namespace zuno::core::runtime {

class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SteadyClock final : public Clock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace zuno::core::runtime
