/*
 * Maps a Unix time in milliseconds to a local day number, a weekday and an hour. The time is
 * floored to seconds, shifted by the zone's offset at that moment and split by floor division, so
 * times before 1970 work as well. The free function looks the offset up on every call, while the
 * converter keeps the last offset period and looks up again only outside it. A null zone pointer
 * means an offset of zero.
 */
#include "zuno/core/time_machine/local_day.hpp"

#include <date/tz.h>

#include <cstdlib>
#include <exception>
#include <limits>

namespace zuno::core::time_machine {
namespace {

constexpr std::int64_t kLocalSecondsPerDay = 86'400;

// C++ division truncates toward zero, which would put second -1 on day 0. A remainder with
// differing signs therefore takes one off: -1 / 86400 gives 0, then -1.
constexpr std::int64_t local_floor_div(std::int64_t value, std::int64_t by) {
    const std::int64_t quotient = value / by;
    return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

// For a positive divisor the result is never negative, which the weekday needs: day -4 gives -4 +
// 3 = -1, and -1 mod 7 is 6, a Sunday.
constexpr std::int64_t local_floor_mod(std::int64_t value, std::int64_t by) {
    return value - local_floor_div(value, by) * by;
}

// The supported calendar, in Unix seconds: the time library's years, one day inside each end so
// that adding a zone's offset stays inside too.
constexpr std::int64_t kFirstSecond =
    (date::sys_days{date::year::min() / date::January / 1}.time_since_epoch().count() + 1) *
    kLocalSecondsPerDay;
// This is the start of the last day, not its end, which leaves the rest of that day as room for a
// positive offset.
constexpr std::int64_t kLastSecond =
    date::sys_days{date::year::max() / date::December / 31}.time_since_epoch().count() *
    kLocalSecondsPerDay;

// Whole seconds toward minus infinity; outside the calendar, 1970-01-01T00:00:00Z.
std::int64_t supported_seconds(std::int64_t unix_ms) {
    const std::int64_t seconds = local_floor_div(unix_ms, 1000);
    return (seconds < kFirstSecond || seconds > kLastSecond) ? 0 : seconds;
}

// Half open: begin_s belongs to the period, end_s does not. The defaults cover every supported
// second with offset zero, so without a zone one period serves all times.
struct OffsetPeriod {
    std::int64_t begin_s = std::numeric_limits<std::int64_t>::min();
    std::int64_t end_s = std::numeric_limits<std::int64_t>::max();
    std::int64_t offset_s = 0;
};

OffsetPeriod offset_period(const date::time_zone* zone, std::int64_t seconds) {
    if (zone == nullptr) {
        return {};
    }
    try {
        const auto info = zone->get_info(date::sys_seconds{std::chrono::seconds{seconds}});
        return {info.begin.time_since_epoch().count(), info.end.time_since_epoch().count(),
                info.offset.count()};
    } catch (const std::exception&) {
        // The period is one second long so that a converter does not reuse the fallback for other
        // times.
        return {seconds, seconds + 1, 0};  // the zone cannot tell: UTC for this second
    }
}

LocalDayParts parts_of_local_seconds(std::int64_t local_seconds) {
    // Local second -1 gives day -1 and second of day 86399, so hour 23.
    const std::int64_t day = local_floor_div(local_seconds, kLocalSecondsPerDay);
    const std::int64_t second_of_day = local_seconds - day * kLocalSecondsPerDay;
    // 1970-01-01 was a Thursday, weekday 3 counted from Monday.
    return {day, static_cast<int>(local_floor_mod(day + 3, 7)),
            static_cast<int>(second_of_day / 3'600)};
}

// Turns the library's exception for an unknown name into null, so that system() can go on to its
// next choice.
const date::time_zone* located_zone(std::string_view name) {
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

LocalZone LocalZone::system() {
    // TZ takes precedence over the system's zone; an unset, empty or unknown value falls through
    // to it.
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        std::string_view name(tz);
        // POSIX lets the value start with a colon, which is not part of the zone's name.
        if (name.front() == ':') {
            name.remove_prefix(1);
        }
        if (const auto* zone = located_zone(name)) {
            return LocalZone(zone);
        }
    }
    try {
        return LocalZone(date::current_zone());
    } catch (const std::exception&) {
        return utc();
    }
}

std::expected<LocalZone, std::string> LocalZone::named(std::string_view name) {
    try {
        return LocalZone(date::locate_zone(name));
    } catch (const std::exception& unknown) {
        return std::unexpected(std::string(unknown.what()));
    }
}

LocalDayParts local_day_parts(const LocalZone& zone, std::int64_t unix_ms) {
    const std::int64_t seconds = supported_seconds(unix_ms);
    return parts_of_local_seconds(seconds + offset_period(zone.zone(), seconds).offset_s);
}

LocalDayParts LocalDayConverter::operator()(std::int64_t unix_ms) {
    const std::int64_t seconds = supported_seconds(unix_ms);
    // Times within one offset period share a single lookup. The end is exclusive, so the second at
    // which the offset changes already fetches the new period.
    if (seconds < begin_s_ || seconds >= end_s_) {
        const auto period = offset_period(zone_.zone(), seconds);
        begin_s_ = period.begin_s;
        end_s_ = period.end_s;
        offset_s_ = period.offset_s;
    }
    return parts_of_local_seconds(seconds + offset_s_);
}

}  // namespace zuno::core::time_machine
