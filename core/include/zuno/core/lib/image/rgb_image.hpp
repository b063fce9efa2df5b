#pragma once
// A decoded picture as the image decoders give it and the encoder and resampler take it: 8-bit
// RGB, three bytes per pixel, rows from top to bottom without padding. Grey pictures are
// expanded, 16-bit samples reduced and an alpha channel dropped with the colour values kept.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zuno::core::lib::image {

struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 3 bytes

    std::size_t stride() const { return std::size_t{width} * 3; }
};

}  // namespace zuno::core::lib::image
