// The field helpers of the ledger documents.
#include <fmt/format.h>

#include <chrono>

#include "zuno/core/ledger/ledger_document.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::ledger {

namespace {

// Spreadsheet programs may take a cell that begins with one of these characters as a formula.
bool starts_like_formula(char c) {
    return c == '+' || c == '-' || c == '=' || c == '@' || c == '\t' || c == '\r';
}

// Besides control characters this covers the Unicode line and paragraph separators and the
// bidirectional controls, which can change the order in which a line is shown.
bool breaks_one_line(char32_t c) {
    return domain::text::is_control(c) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The width of 5 counts the minus sign, so -5 becomes -0005. Years above 9999 get a plus sign, as
// in +10000.
std::string year_text(int year) {
    if (year < 0)
        return fmt::format("{:05}", year);
    if (year > 9999)
        return fmt::format("+{}", year);
    return fmt::format("{:04}", year);
}

}  // namespace

// The apostrophe is added before the quoting, so it ends up inside the quotes: =A1,"x" becomes
// "'=A1,""x""". Text without a comma, quote or line break is not quoted.
std::string csv_field(std::string_view text) {
    if (text.empty())
        return {};
    std::string field;
    if (starts_like_formula(text.front()))
        field += '\'';
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Trimming comes last so that breaks at the ends, already turned into spaces, disappear too:
// "a\nb\n" becomes "a b".
std::string one_line_text(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto step = domain::text::read_code_point(text, pos);
        // Malformed bytes are copied unchanged; only a well-formed code point can be replaced.
        if (step.well_formed && breaks_one_line(step.code_point))
            line += ' ';
        else
            line += text.substr(pos, step.length);
        pos += step.length;
    }
    return std::string(domain::text::trim_white_space(line));
}

// For -1 ms the division gives 0 and the negative remainder takes off 1, so the result is
// 1969-12-31T23:59:59Z.
std::string format_ledger_timestamp(std::int64_t unix_ms) {
    using namespace std::chrono;
    const sys_seconds first{sys_days{year::min() / January / 1}};
    const sys_seconds last{sys_days{year::max() / December / 31} + days{1} - seconds{1}};
    // Seconds rounded toward earlier times; the division cannot overflow, unlike milliseconds
    // turned into a time point.
    const std::int64_t whole = unix_ms / 1000 - (unix_ms % 1000 < 0 ? 1 : 0);
    // Times outside the years chrono can represent give an empty text.
    if (whole < first.time_since_epoch().count() || whole > last.time_since_epoch().count())
        return {};
    const sys_seconds at{seconds{whole}};
    // floor picks the earlier day for times before 1970, which keeps the time of day from being
    // negative.
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return fmt::format("{}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year_text(int(date.year())),
                       unsigned(date.month()), unsigned(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

}  // namespace zuno::core::ledger
