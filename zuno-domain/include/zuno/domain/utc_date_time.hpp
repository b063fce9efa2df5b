#pragma once
// A date and time in UTC with nanosecond precision, for the years 0000 to 9999 (the range of
// the four-digit RFC 3339 text it travels as).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/wire/codec.hpp"

namespace zuno::domain {

class UtcDateTime {
  public:
    // 1970-01-01T00:00:00Z.
    UtcDateTime() = default;

    // The instant `ms` milliseconds after 1970-01-01T00:00:00Z (whole seconds rounded down, so
    // the sub-second part is never negative); absent outside the representable years.
    static std::optional<UtcDateTime> from_unix_ms(std::int64_t ms);
    // `nanos` from 0 to 999,999,999; absent when out of range.
    static std::optional<UtcDateTime> from_unix(std::int64_t seconds, std::uint32_t nanos);
    // "YYYY-MM-DDTHH:MM:SS", an optional fraction of 1 to 9 digits, then "Z" or an offset
    // "+HH:MM" / "-HH:MM" (the value is kept in UTC).
    static std::optional<UtcDateTime> parse_rfc3339(std::string_view text);

    // RFC 3339 in UTC: no fraction when the sub-second part is zero, else three digits for whole
    // milliseconds, six for whole microseconds, nine otherwise; then "Z".
    std::string to_rfc3339() const;
    // The same text appended to `out`.
    void append_rfc3339(std::string& out) const;

    std::int64_t unix_seconds() const { return seconds_; }
    std::uint32_t subsec_nanos() const { return nanos_; }
    // Milliseconds since the epoch, rounded down.
    std::int64_t unix_ms() const;

    bool operator==(const UtcDateTime&) const = default;
    auto operator<=>(const UtcDateTime&) const = default;

  private:
    UtcDateTime(std::int64_t seconds, std::uint32_t nanos) : seconds_(seconds), nanos_(nanos) {}

    std::int64_t seconds_ = 0;
    std::uint32_t nanos_ = 0;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

// The date-and-time type of the registry with the UTC zone as its argument.
TypeSpec utc_date_time_type_spec(TypeRegistry& r);

template <>
struct Codec<UtcDateTime> {
    static Json write(const UtcDateTime& v) { return v.to_rfc3339(); }
    static void write_text(const UtcDateTime& v, std::string& out) {
        // The text is plain ASCII with nothing to escape.
        out += '"';
        v.append_rfc3339(out);
        out += '"';
    }
    static ReadStatus read(const Value& in, UtcDateTime& out) {
        if (in.kind() != Value::Kind::String) {
            return std::unexpected(invalid_type(in, "an RFC 3339 date and time"));
        }
        auto parsed = UtcDateTime::parse_rfc3339(in.as_string());
        if (!parsed) {
            return std::unexpected(invalid_value(in, "an RFC 3339 date and time"));
        }
        out = *parsed;
        return {};
    }
    static TypeSpec spec(TypeRegistry& r) { return utc_date_time_type_spec(r); }
};

}  // namespace zuno::domain::wire
