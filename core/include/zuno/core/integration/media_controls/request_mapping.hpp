#pragma once
// What the controls' events become as requests, for the events whose values come from outside
// the program: any client of the session may send them, so each value is checked here before a
// request is queued.
#include <cstdint>
#include <optional>

#include "zuno/core/integration/media_controls/media_request.hpp"

namespace zuno::core::integration::media_controls {

// A volume held to 0..1; nothing for a value that is not a finite number.
std::optional<MediaRequest> volume_request(double volume);
// A seek by `offset_us` microseconds, in whole milliseconds truncated towards 0.
MediaRequest seek_by_request_us(std::int64_t offset_us);
// A position in microseconds from the start, in whole milliseconds; nothing for a negative one.
std::optional<MediaRequest> position_request_us(std::int64_t position_us);

}  // namespace zuno::core::integration::media_controls
