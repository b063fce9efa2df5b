#pragma once
// The local calendar day that names a ledger snapshot: a wall clock read in a time zone, both
// replaceable so that tests can stand at any instant in any zone.
#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace zuno::core::ledger {

class LocalDayClock {
  public:
    using Now = std::function<std::chrono::system_clock::time_point()>;

    // `now` (the system clock by default) in the system's own time zone.
    explicit LocalDayClock(Now now = [] { return std::chrono::system_clock::now(); });

    // `now` in the IANA time zone `zone` ("Europe/Lisbon"); the error names an unknown zone.
    static std::expected<LocalDayClock, std::string> in_zone(Now now, std::string_view zone);

    std::chrono::year_month_day today() const;

  private:
    LocalDayClock(Now now, const date::time_zone* zone) : now_(std::move(now)), zone_(zone) {}

    Now now_;
    const date::time_zone* zone_ = nullptr;  // nullptr: the system's zone
};

}  // namespace zuno::core::ledger
