#pragma once
// Instants (Unix milliseconds) as local calendar days, weekdays and hours in a time zone that
// follows its daylight-saving rules. The zone is the system's in the program and any IANA zone in
// tests. An instant outside the supported calendar (the years -32767 to 32767) is read as
// 1970-01-01T00:00:00Z.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace zuno::core::time_machine {

struct LocalDayParts {
    std::int64_t day = 0;  // days since 1970-01-01, negative before it
    int weekday = 0;       // 0 Monday … 6 Sunday
    int hour = 0;          // 0 … 23
    bool operator==(const LocalDayParts&) const = default;
};

class LocalZone {
  public:
    // The zone named by TZ when it names one, else the system's configured zone, else UTC.
    static LocalZone system();
    // The IANA zone `name` ("Europe/Berlin"); the error names an unknown zone.
    static std::expected<LocalZone, std::string> named(std::string_view name);
    static LocalZone utc() { return LocalZone(nullptr); }

    // The zone's own data (nullptr: UTC).
    const date::time_zone* zone() const { return zone_; }

  private:
    explicit LocalZone(const date::time_zone* zone) : zone_(zone) {}
    const date::time_zone* zone_ = nullptr;
};

// One instant, asking the zone for its offset at that instant.
LocalDayParts local_day_parts(const LocalZone& zone, std::int64_t unix_ms);

// Many instants: the zone is asked once per offset period (the span in which its UTC offset
// stays the same) and the offset reused while the instants stay inside it, so instants in start
// order cost one zone query per daylight-saving change.
class LocalDayConverter {
  public:
    explicit LocalDayConverter(LocalZone zone) : zone_(zone) {}
    LocalDayParts operator()(std::int64_t unix_ms);

  private:
    LocalZone zone_;
    std::int64_t begin_s_ = 0;  // the cached offset period [begin_s_, end_s_), empty at first
    std::int64_t end_s_ = 0;
    std::int64_t offset_s_ = 0;
};

}  // namespace zuno::core::time_machine
