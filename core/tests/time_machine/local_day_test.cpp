// Local days, weekdays and hours of instants in a chosen zone: the cases that catch a wrong split
// (instants before 1970, a Sunday night, the hours around daylight-saving changes, the calendar's
// ends), and the cached-offset conversion against the per-instant one and against the C library's
// own local time on a random sample over fifty years.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "time_machine/time_machine_library.hpp"
#include "zuno/core/time_machine/local_day.hpp"

namespace zuno::core::time_machine {
namespace {

LocalZone berlin() {
    auto zone = LocalZone::named("Europe/Berlin");
    EXPECT_TRUE(zone.has_value());
    // A failed lookup is recorded above, and UTC lets the calling test go on instead of reading an
    // empty optional.
    return zone.value_or(LocalZone::utc());
}

TEST(LocalDay, InstantsSplitIntoBerlinDaysWeekdaysAndHours) {
    struct Case {
        const char* reason;
        std::int64_t unix_ms;
        // Written as day, weekday and hour: days count from 1 January 1970, and weekdays run from
        // Monday as 0 to Sunday as 6.
        LocalDayParts parts;
    };
    const std::int64_t sunday = civil_day(2024, 6, 9);
    const std::int64_t spring = civil_day(2024, 3, 31);
    const std::int64_t autumn = civil_day(2024, 10, 27);
    // The instant -3,600,001 is one millisecond before Berlin's midnight, so local time is -1 ms.
    // Rounding down gives day -1 and hour 23, where division towards zero would give day 0. In
    // spring the hour goes from 1 to 3 within a minute. In autumn two instants an hour apart share
    // the same parts. Instants outside the calendar give the epoch in the zone, hence hour 1 and
    // not 0.
    const Case cases[] = {
        {"the epoch is 01:00 on Thursday in Berlin", 0, {0, 3, 1}},
        {"one millisecond before it", -1, {0, 3, 0}},
        {"23:00 UTC before the epoch is already the epoch's day", -3'600'000, {0, 3, 0}},
        {"a millisecond earlier is the day before, a Wednesday", -3'600'001, {-1, 2, 23}},
        {"Sunday 23:30 in summer", berlin_ms(2024, 6, 9, 23, 30, 2), {sunday, 6, 23}},
        {"Monday 00:00 after it", berlin_ms(2024, 6, 10, 0, 0, 2), {sunday + 1, 0, 0}},
        {"the last winter minute before the spring change",
         berlin_ms(2024, 3, 31, 1, 59, 1),
         {spring, 6, 1}},
        {"the first summer minute after it", berlin_ms(2024, 3, 31, 3, 0, 2), {spring, 6, 3}},
        {"02:30 summer time before the autumn change",
         berlin_ms(2024, 10, 27, 2, 30, 2),
         {autumn, 6, 2}},
        {"02:30 winter time after it", berlin_ms(2024, 10, 27, 2, 30, 1), {autumn, 6, 2}},
        {"the end of the 25-hour day", berlin_ms(2024, 10, 27, 23, 59, 1), {autumn, 6, 23}},
        {"a date long before 1970",
         berlin_ms(1900, 1, 1, 12, 0, 1),
         {civil_day(1900, 1, 1), 0, 12}},
        {"the last instant of the largest i64 is outside the calendar: the epoch",
         std::numeric_limits<std::int64_t>::max(),
         {0, 3, 1}},
        {"the smallest i64 too", std::numeric_limits<std::int64_t>::min(), {0, 3, 1}},
        {"the farthest accepted bound too", 8'640'000'000'000'000, {0, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(local_day_parts(berlin(), c.unix_ms), c.parts);
        // A new converter for each row has no offset cached from the row before, so this checks
        // its first lookup.
        LocalDayConverter fresh(berlin());
        EXPECT_EQ(fresh(c.unix_ms), c.parts);
    }
    // The same instant belongs to day 0 in Berlin, which is an hour ahead, but to day -1 in UTC.
    EXPECT_EQ(local_day_parts(LocalZone::utc(), -1), (LocalDayParts{-1, 2, 23}));
    EXPECT_FALSE(LocalZone::named("Nowhere/Atlantis").has_value());
}

// The C library's local day of an instant under TZ, as an independent oracle.
struct CLibraryLocalTime {
    // TZ belongs to the whole process, so the object changes it for as long as it lives and the
    // destructor puts it back. The old value is copied into a string, because setenv may
    // invalidate the pointer that getenv returned.
    explicit CLibraryLocalTime(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            saved = old;
        }
        setenv("TZ", zone, 1);
        // localtime_r is not required to read TZ by itself, so the change has to be announced here
        // and again after restoring.
        tzset();
    }
    ~CLibraryLocalTime() {
        if (saved) {
            setenv("TZ", saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    LocalDayParts operator()(std::int64_t unix_ms) const {
        // Rounds down to whole seconds for negative instants too: -1 gives -(1000 / 1000) = -1,
        // where plain division would give 0.
        const time_t seconds =
            static_cast<time_t>(unix_ms >= 0 ? unix_ms / 1000 : -((-unix_ms + 999) / 1000));
        tm local{};
        localtime_r(&seconds, &local);
        // The C library counts years from 1900, months from 0 and weekdays from Sunday as 0.
        // Adding 6 modulo 7 moves Sunday to 6 and Monday to 0.
        return {civil_day(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                          static_cast<unsigned>(local.tm_mday)),
                (local.tm_wday + 6) % 7, local.tm_hour};
    }
    // Empty means TZ was not set at all, in which case the destructor removes it instead of
    // setting it to an empty string.
    std::optional<std::string> saved;
};

TEST(LocalDay, TheCachedOffsetAgreesWithEveryInstantAskedAlone) {
    // Lord Howe moves its clocks by only half an hour, and São Paulo used to change them at
    // midnight, so that a local day could begin at 01:00.
    for (const char* name : {"Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(name);
        auto zone = LocalZone::named(name);
        ASSERT_TRUE(zone.has_value());
        const CLibraryLocalTime c_library(name);
        // The fixed seed gives each zone the same instants on every run.
        std::mt19937_64 random(7);
        // Sorted instants from 1975 to 2025, denser around some hours, as plays come.
        const std::int64_t start = berlin_ms(1975, 1, 1, 0, 0, 1);
        // Fifty years of 365 days leave out 13 leap days, so the sample ends in December 2024. The
        // LL suffix keeps the product from overflowing int.
        const std::int64_t span = 50LL * 365 * 86'400'000;
        std::vector<std::int64_t> instants(200'000);
        for (auto& instant : instants) {
            instant =
                start + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(span));
        }
        std::sort(instants.begin(), instants.end());
        // One converter serves the whole sorted list, so its cached offset is carried across each
        // clock change. With 200,000 instants in fifty years the gap is a little over two hours on
        // average, which leaves few changes without a close neighbour.
        LocalDayConverter converter(*zone);
        int disagreements = 0;
        for (const auto instant : instants) {
            const auto cached = converter(instant);
            const auto alone = local_day_parts(*zone, instant);
            const auto oracle = c_library(instant);
            if (cached != alone || cached != oracle) {
                // Only the first five are printed, but all are counted for the check after the
                // loop.
                if (++disagreements <= 5) {
                    ADD_FAILURE() << instant << ": cached " << cached.day << "/" << cached.hour
                                  << ", alone " << alone.day << "/" << alone.hour << ", C library "
                                  << oracle.day << "/" << oracle.hour;
                }
            }
        }
        EXPECT_EQ(disagreements, 0);
    }
}

}  // namespace
}  // namespace zuno::core::time_machine
