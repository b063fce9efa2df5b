#pragma once
// CUE times: minutes, seconds and frames (75 a second) separated by colons.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuno::domain::cue {

// The time in milliseconds, frames rounded to the nearest millisecond; nothing when the text
// is not three parts of 1 to 6 ASCII digits with minutes <= 1439, seconds <= 59, frames <= 74.
std::optional<std::uint64_t> cue_index_timestamp(std::string_view text);

}  // namespace zuno::domain::cue
