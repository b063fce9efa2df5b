/*
 * Keeps, for each service name, the time until which it is paused, behind a mutex so that several
 * threads can share the map. Entries are not removed when they expire; the readers compare them
 * with now instead.
 */
#include "zuno/online/client/pause_map.hpp"

#include <algorithm>

namespace zuno::online {

void PauseMap::set(std::string_view service, TimePoint until) {
    std::lock_guard lock(mutex_);
    // Replaces the old time, even with an earlier one.
    until_.insert_or_assign(std::string(service), until);
}

void PauseMap::erase(std::string_view service) {
    std::lock_guard lock(mutex_);
    if (!until_.empty()) {
        until_.erase(std::string(service));
    }
}

bool PauseMap::holds_later(std::string_view service, TimePoint now) const {
    std::lock_guard lock(mutex_);
    if (until_.empty()) {
        return false;
    }
    const auto found = until_.find(std::string(service));
    // A pause ends exactly at its time: until equal to now is no longer paused.
    return found != until_.end() && found->second > now;
}

bool PauseMap::any_later(TimePoint now) const {
    std::lock_guard lock(mutex_);
    return std::any_of(until_.begin(), until_.end(),
                       [&](const auto& entry) { return entry.second > now; });
}

bool is_service_paused(const PauseMap& map, std::string_view service, const MonotonicClock& clock) {
    return map.holds_later(service, clock.now());
}

}  // namespace zuno::online
