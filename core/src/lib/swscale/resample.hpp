#pragma once
// Resampling 8-bit RGB with libswscale. Each channel is scaled as its own grey plane, so no
// colour-space conversion touches the values.
#include <cstdint>
#include <expected>
#include <string>

#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::lib::swscale {

enum class Filter : std::uint8_t {
    Lanczos3,  // SWS_LANCZOS with a support of 3
    Area,      // SWS_AREA: each target pixel averages the source area it covers
};

// `picture` at `width` × `height`; the same size gives a copy.
std::expected<image::RgbImage, std::string> resample(const image::RgbImage& picture,
                                                     std::uint32_t width, std::uint32_t height,
                                                     Filter filter);

}  // namespace zuno::core::lib::swscale
