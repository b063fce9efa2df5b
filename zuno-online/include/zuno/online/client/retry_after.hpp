#pragma once
#include <optional>
#include <string_view>

#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

// The wait a 429 or 503 asks for, from its first Retry-After value; nothing when the header is
// absent (the client then backs off). A value holding a byte outside 0x20-0x7E other than tab
// is 300 s. Otherwise, trimmed of spaces and tabs, 1 to 9 ASCII digits are that many seconds;
// anything else (blank, ten digits, a sign, a decimal point, an HTTP date) is 300 s.
std::optional<Duration> retry_after_wait(std::optional<std::string_view> value);

}  // namespace zuno::online
