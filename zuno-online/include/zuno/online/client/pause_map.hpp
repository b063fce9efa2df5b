#pragma once
// A map from service name to the monotonic instant until which the service fails fast, behind
// its own short lock: held for one map operation, never across a wait.
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "zuno/online/monotonic_clock.hpp"

namespace zuno::online {

class PauseMap {
  public:
    using TimePoint = MonotonicClock::TimePoint;

    // Sets the service's instant, replacing any earlier one.
    void set(std::string_view service, TimePoint until);
    void erase(std::string_view service);
    // True when the map holds an instant for the service strictly later than `now`.
    bool holds_later(std::string_view service, TimePoint now) const;
    // True when any service's instant is strictly later than `now`.
    bool any_later(TimePoint now) const;

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, TimePoint> until_;
};

// True when `map` pauses `service` now.
bool is_service_paused(const PauseMap& map, std::string_view service, const MonotonicClock& clock);

}  // namespace zuno::online
