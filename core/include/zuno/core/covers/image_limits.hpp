#pragma once
// The fixed bounds under which pictures from outside are decoded.
#include <cstdint>

namespace zuno::core::covers {

struct ImageLimits {
    std::uint64_t max_bytes = 0;  // the largest accepted input
    std::uint64_t max_alloc = 0;  // the most memory the decoded picture may take
    std::uint32_t max_side = 0;   // the largest accepted width and height
};

// Covers and their thumbnails: 20 MiB in, 96 MiB decoded, 4,096 pixels a side.
inline constexpr ImageLimits COVER_IMAGE_LIMITS{20'971'520, 100'663'296, 4'096};
// Custom backgrounds: 30 MiB in, 256 MiB decoded, 8,192 pixels a side.
inline constexpr ImageLimits BACKGROUND_IMAGE_LIMITS{31'457'280, 268'435'456, 8'192};

}  // namespace zuno::core::covers
