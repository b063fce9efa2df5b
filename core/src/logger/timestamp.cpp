/*
 * Formats time points as UTC text and finds day boundaries by flooring to whole days, with no time
 * zone lookup because system_clock counts Unix time.
 */
#include "logger/timestamp.hpp"

#include <fmt/format.h>

namespace zuno::core::logger {

using namespace std::chrono;

std::string format_log_timestamp(system_clock::time_point when) {
    // Floor rounds towards the past, so times before 1970 work too: one microsecond before the
    // epoch becomes 1969-12-31T23:59:59.999999Z.
    auto micros = floor<microseconds>(when);
    auto day = floor<days>(micros);
    year_month_day date{day};
    hh_mm_ss<microseconds> time{micros - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count(),
                       time.subseconds().count());
}

std::string format_utc_date(system_clock::time_point when) {
    year_month_day date{floor<days>(when)};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

system_clock::time_point next_utc_midnight(system_clock::time_point when) {
    // Exactly at midnight this gives the next midnight, not `when` itself.
    return floor<days>(when) + days{1};
}

}  // namespace zuno::core::logger
