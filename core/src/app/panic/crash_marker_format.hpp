#pragma once
// The crash marker document: one JSON object of six string members ordered by name, with no
// whitespace and no final line break. Built without allocation (signal handlers use it too).
#include <ctime>
#include <string_view>

#include "app/panic/fixed_text.hpp"

namespace zuno::core::app::panic {

struct CrashDetails {
    std::string_view backtrace;
    std::string_view location;
    std::string_view message;
    std::string_view thread;
    std::string_view timestamp;
    std::string_view version;
};

// A JSON string with the short escapes, \u00xx (lower-case) for other control characters, and
// U+FFFD for bytes that are not UTF-8.
void append_marker_string(FixedText& out, std::string_view text) noexcept;

void build_crash_marker(FixedText& out, const CrashDetails& details) noexcept;

// RFC 3339 in UTC with "+00:00" and the fewest of 0, 3, 6 or 9 fractional digits that give the
// time exactly: "2026-03-01T10:00:00.5+00:00" is written "2026-03-01T10:00:00.500+00:00".
void append_marker_timestamp(FixedText& out, const struct timespec& when) noexcept;

}  // namespace zuno::core::app::panic
