/*
 * Writes the crash marker's JSON and its timestamp piece by piece into a FixedText supplied by the
 * caller. build_crash_marker passes every name and value through append_marker_string, so all
 * quoting and escaping happens there. The timestamp is formatted separately, beforehand, and goes
 * in as one of the values. Text beyond the buffer's capacity is dropped, closing characters
 * included, so the buffer needs room for the escaped form.
 */
#include "app/panic/crash_marker_format.hpp"

#include <chrono>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::app::panic {

void append_marker_string(FixedText& out, std::string_view text) noexcept {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        // char may be signed; the cast makes the range tests below and the nibble shifts work on 0
        // to 255.
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const auto step = domain::text::read_code_point(text, i);
            if (step.well_formed) {
                out.append(text.substr(i, step.length));
            } else {
                out.append("\xEF\xBF\xBD");
            }
            // Advances over malformed input too, so the loop ends only if each step reports at
            // least one byte.
            i += step.length;
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
}

void build_crash_marker(FixedText& out, const CrashDetails& d) noexcept {
    // The array order is the output order; a new member must go in at its alphabetical place.
    const std::pair<std::string_view, std::string_view> members[] = {
        {"backtrace", d.backtrace}, {"location", d.location},   {"message", d.message},
        {"thread", d.thread},       {"timestamp", d.timestamp}, {"version", d.version}};
    out.push_back('{');
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        append_marker_string(out, name);
        out.push_back(':');
        append_marker_string(out, value);
    }
    out.push_back('}');
}

void append_marker_timestamp(FixedText& out, const struct timespec& when) noexcept {
    using namespace std::chrono;
    // Rounds down for times before 1970, where plain division would round towards zero. For -1
    // second, (-1 - 86399) / 86400 is -1, the day 1969-12-31, and the seconds of the day come out
    // as 86399, or 23:59:59.
    sys_days day{days{when.tv_sec >= 0 ? when.tv_sec / 86400 : (when.tv_sec - 86399) / 86400}};
    auto secs_of_day = when.tv_sec - day.time_since_epoch().count() * 86400LL;
    year_month_day date{day};
    out.append_number(static_cast<std::uint64_t>(static_cast<int>(date.year())), 4);
    out.push_back('-');
    out.append_number(static_cast<unsigned>(date.month()), 2);
    out.push_back('-');
    out.append_number(static_cast<unsigned>(date.day()), 2);
    out.push_back('T');
    out.append_number(static_cast<std::uint64_t>(secs_of_day / 3600), 2);
    out.push_back(':');
    out.append_number(static_cast<std::uint64_t>(secs_of_day / 60 % 60), 2);
    out.push_back(':');
    out.append_number(static_cast<std::uint64_t>(secs_of_day % 60), 2);
    auto nanos = static_cast<std::uint64_t>(when.tv_nsec);
    if (nanos != 0) {
        out.push_back('.');
        // Tries the shortest exact form first, padded with leading zeros: 500000000 gives .500,
        // 250000 gives .000250 and 1500 gives .000001500.
        if (nanos % 1'000'000 == 0) {
            out.append_number(nanos / 1'000'000, 3);
        } else if (nanos % 1'000 == 0) {
            out.append_number(nanos / 1'000, 6);
        } else {
            out.append_number(nanos, 9);
        }
    }
    out.append("+00:00");
}

}  // namespace zuno::core::app::panic
