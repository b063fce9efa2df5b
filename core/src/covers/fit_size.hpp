#pragma once
// Scaled picture sides: the side times the factor, rounded half away from zero, at least 1.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zuno::core::covers {

inline std::uint32_t scaled_side(std::uint32_t side, double factor) {
    const double scaled = std::round(side * factor);
    return scaled < 1 ? 1 : static_cast<std::uint32_t>(scaled);
}

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size of a `width` × `height` picture fitted into a `box` × `box` square, aspect kept.
inline PictureSize fit_into_square(std::uint32_t width, std::uint32_t height, std::uint32_t box) {
    const double factor =
        std::min(static_cast<double>(box) / width, static_cast<double>(box) / height);
    return PictureSize{scaled_side(width, factor), scaled_side(height, factor)};
}

}  // namespace zuno::core::covers
