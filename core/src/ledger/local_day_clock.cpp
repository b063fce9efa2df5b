/*
 * Tells the calendar day at the time given by a replaceable source. A clock made by in_zone uses
 * that zone, while one without a zone asks the system for local time.
 */
#include "zuno/core/ledger/local_day_clock.hpp"

#include <date/tz.h>
#include <time.h>

#include <stdexcept>

namespace zuno::core::ledger {

LocalDayClock::LocalDayClock(Now now) : now_(std::move(now)) {}

// An unknown zone name makes locate_zone throw; the message is handed back as the error instead.
std::expected<LocalDayClock, std::string> LocalDayClock::in_zone(Now now, std::string_view zone) {
    try {
        return LocalDayClock(std::move(now), date::locate_zone(zone));
    } catch (const std::runtime_error& unknown) {
        return std::unexpected(std::string(unknown.what()));
    }
}

std::chrono::year_month_day LocalDayClock::today() const {
    using namespace std::chrono;
    const auto at = now_();
    if (zone_ != nullptr) {
        const auto local = date::make_zoned(zone_, at).get_local_time();
        // The date library has calendar types of its own, so the day is carried over field by
        // field.
        const date::year_month_day day{date::floor<date::days>(local)};
        return year_month_day{year{int(day.year())}, month{unsigned(day.month())},
                              std::chrono::day{unsigned(day.day())}};
    }
    const time_t seconds = system_clock::to_time_t(at);
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return year_month_day{floor<days>(at)};  // no local time for it: the UTC day
    // tm counts years from 1900 and months from 0, so 124, 2 and 7 mean 2024-03-07.
    return year_month_day{year{local.tm_year + 1900}, month{unsigned(local.tm_mon + 1)},
                          std::chrono::day{unsigned(local.tm_mday)}};
}

}  // namespace zuno::core::ledger
