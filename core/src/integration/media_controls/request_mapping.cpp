/*
 * Maps raw bus values to media requests: microseconds become milliseconds by integer division, and
 * values that cannot be used give no request.
 */
#include "zuno/core/integration/media_controls/request_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace zuno::core::integration::media_controls {

std::optional<MediaRequest> volume_request(double volume) {
    // NaN would pass through the clamp, and infinities are dropped too; 1.4 becomes 1.0.
    if (!std::isfinite(volume)) {
        return std::nullopt;
    }
    return MediaRequest::set_volume(std::clamp(volume, 0.0, 1.0));
}

MediaRequest seek_by_request_us(std::int64_t offset_us) {
    // Division cuts toward zero: -1500 gives -1.
    return MediaRequest::seek_by(offset_us / 1000);
}

std::optional<MediaRequest> position_request_us(std::int64_t position_us) {
    if (position_us < 0) {
        return std::nullopt;
    }
    return MediaRequest::set_position(static_cast<std::uint64_t>(position_us) / 1000);
}

}  // namespace zuno::core::integration::media_controls
