#pragma once
// Times as log lines write them: RFC 3339 in UTC with six fractional digits and "Z".
#include <chrono>
#include <functional>
#include <string>

namespace zuno::core::logger {

using Clock = std::function<std::chrono::system_clock::time_point()>;

// "2026-03-01T10:00:00.123456Z"
std::string format_log_timestamp(std::chrono::system_clock::time_point when);

// "2026-03-01": the UTC date that names a day's log file.
std::string format_utc_date(std::chrono::system_clock::time_point when);

// The start of the UTC day after the one `when` falls in.
std::chrono::system_clock::time_point next_utc_midnight(std::chrono::system_clock::time_point when);

}  // namespace zuno::core::logger
