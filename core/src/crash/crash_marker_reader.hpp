#pragma once
// The strict reader of a crash marker: one JSON object whose six known members are optional
// strings (other members are skipped), no member name twice, nothing but whitespace after it;
// or an array of up to six strings in field order.
#include <expected>
#include <string>
#include <string_view>

#include "zuno/core/crash/crash_marker_check.hpp"

namespace zuno::core::crash {

// The error is the reader's text for the log.
std::expected<CrashReport, std::string> read_crash_marker(std::string_view bytes);

}  // namespace zuno::core::crash
