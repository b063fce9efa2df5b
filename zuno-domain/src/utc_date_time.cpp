/*
 * Converts between Unix time, calendar dates and RFC 3339 text without the system's time
 * functions. An instant is held as whole seconds plus nanoseconds that count forward from them,
 * also before 1970. Every factory ends in from_unix, which limits the years to 0000 through 9999;
 * the formatter relies on that for its four-digit year. The last part describes the type for the
 * wire as a DateTime over Utc, written as text.
 */
#include "zuno/domain/utc_date_time.hpp"

#include <array>
#include <cstring>

namespace zuno::domain {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero; the shift by 399 makes it round down, so yoe stays within 0
    // to 399 for negative years too.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr Civil civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that 365 divides evenly. On an era's last day, 146096, this is
    // 145999 / 365 = 399; without the final correction it would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), m, d};
}

constexpr std::int64_t kMinSeconds = days_from_civil(0, 1, 1) * kSecondsPerDay;
constexpr std::int64_t kMaxSeconds = days_from_civil(10000, 1, 1) * kSecondsPerDay - 1;

constexpr bool is_leap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; parse_rfc3339 tests the month first and
// relies on || stopping there.
constexpr unsigned days_in_month(std::int64_t y, unsigned m) {
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` ASCII digits at `pos`.
std::optional<unsigned> digits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

// Writes `value` as exactly `count` decimal digits ending just before `end`.
void put_digits(char* end, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

std::optional<UtcDateTime> UtcDateTime::from_unix(std::int64_t seconds, std::uint32_t nanos) {
    if (seconds < kMinSeconds || seconds > kMaxSeconds || nanos > 999'999'999) {
        return std::nullopt;
    }
    return UtcDateTime(seconds, nanos);
}

std::optional<UtcDateTime> UtcDateTime::from_unix_ms(std::int64_t ms) {
    std::int64_t seconds = ms / 1000;
    std::int64_t rest = ms % 1000;
    // The remainder takes the sign of ms, but nanos cannot be negative. For -1 ms, 0 s and -1
    // become -1 s and 999 ms.
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    return from_unix(seconds, static_cast<std::uint32_t>(rest) * 1'000'000U);
}

std::int64_t UtcDateTime::unix_ms() const {
    // Drops anything below a millisecond, which rounds toward the earlier instant.
    return seconds_ * 1000 + static_cast<std::int64_t>(nanos_ / 1'000'000U);
}

void UtcDateTime::append_rfc3339(std::string& out) const {
    std::int64_t days = seconds_ / kSecondsPerDay;
    std::int64_t in_day = seconds_ % kSecondsPerDay;
    // Same borrowing for days: -1 s becomes day -1 and second 86399, that is 1969-12-31T23:59:59.
    if (in_day < 0) {
        in_day += kSecondsPerDay;
        days -= 1;
    }
    const Civil date = civil_from_days(days);
    const auto seconds = static_cast<std::uint32_t>(in_day);
    // Digits placed by hand: this runs for every dated record of a large answer. The year is
    // within 0000 to 9999 (from_unix refuses the others), so four digits hold it.
    std::array<char, 31> text{};
    // The pattern supplies the separators, and put_digits fills each group backwards from its end.
    // With nine fraction digits and the Z the text takes 30 of the 31 bytes.
    std::memcpy(text.data(), "0000-00-00T00:00:00", 19);
    put_digits(text.data() + 4, static_cast<std::uint32_t>(date.year), 4);
    put_digits(text.data() + 7, date.month, 2);
    put_digits(text.data() + 10, date.day, 2);
    put_digits(text.data() + 13, seconds / 3600, 2);
    put_digits(text.data() + 16, seconds / 60 % 60, 2);
    put_digits(text.data() + 19, seconds % 60, 2);
    std::size_t length = 19;
    const auto fraction = [&](std::uint32_t value, int count) {
        text[length] = '.';
        length += 1 + static_cast<std::size_t>(count);
        put_digits(text.data() + length, value, count);
    };
    // Uses the shortest of 0, 3, 6 or 9 digits that loses nothing: 120,000,000 ns gives .120, and
    // 1,500 ns needs all nine, .000001500.
    if (nanos_ == 0) {
    } else if (nanos_ % 1'000'000 == 0) {
        fraction(nanos_ / 1'000'000, 3);
    } else if (nanos_ % 1'000 == 0) {
        fraction(nanos_ / 1'000, 6);
    } else {
        fraction(nanos_, 9);
    }
    text[length++] = 'Z';
    out.append(text.data(), length);
}

std::string UtcDateTime::to_rfc3339() const {
    std::string out;
    append_rfc3339(out);
    return out;
}

std::optional<UtcDateTime> UtcDateTime::parse_rfc3339(std::string_view text) {
    auto year = digits(text, 0, 4);
    auto month = digits(text, 5, 2);
    auto day = digits(text, 8, 2);
    auto hour = digits(text, 11, 2);
    auto minute = digits(text, 14, 2);
    auto second = digits(text, 17, 2);
    // The separators are read only after all digit groups succeeded; the seconds group proves that
    // 19 characters are there.
    if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' ||
        text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    std::uint32_t nanos = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // A tenth digit is refused, not rounded.
            if (count == 9) {
                return std::nullopt;
            }
            nanos = nanos * 10 + static_cast<std::uint32_t>(text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count == 0) {
            return std::nullopt;
        }
        // Scales to nanoseconds: ".5" reads as 5 and is multiplied by ten eight times, giving
        // 500,000,000.
        for (; count < 9; ++count) {
            nanos *= 10;
        }
    }
    std::int64_t offset_seconds = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos] == '-';
        auto off_hour = digits(text, pos + 1, 2);
        auto off_minute = digits(text, pos + 4, 2);
        if (!off_hour || !off_minute || text[pos + 3] != ':' || *off_hour > 23 ||
            *off_minute > 59) {
            return std::nullopt;
        }
        offset_seconds = (*off_hour * 3600 + *off_minute * 60) * (negative ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    const std::int64_t local = days_from_civil(*year, *month, *day) * kSecondsPerDay +
                               *hour * 3600 + *minute * 60 + *second;
    // The range is checked after the offset is applied, so 0000-01-01T00:00:00+01:00 is refused:
    // it falls an hour before the first allowed instant.
    return from_unix(local - offset_seconds, nanos);
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

TypeSpec utc_date_time_type_spec(TypeRegistry& r) {
    static constexpr std::string_view kUtc = "builtin::Utc";
    static constexpr std::string_view kDateTime = "builtin::DateTime";
    // The definition is filled in only if reserve returns true; the reference at the end is
    // returned either way.
    if (r.reserve(std::string(kUtc))) {
        NamedTypeSpec utc;
        utc.name = "Utc";
        utc.module_path = "builtin";
        utc.definition = TypeSpec::nothing();
        r.set(std::string(kUtc), std::move(utc));
    }
    if (r.reserve(std::string(kDateTime))) {
        NamedTypeSpec date_time;
        date_time.name = "DateTime";
        date_time.module_path = "builtin";
        date_time.generics = {"Tz"};
        date_time.definition = TypeSpec::of_primitive(Primitive::Text);
        r.set(std::string(kDateTime), std::move(date_time));
    }
    return TypeSpec::reference(std::string(kDateTime),
                               {{"Tz", TypeSpec::reference(std::string(kUtc))}});
}

}  // namespace zuno::domain::wire
