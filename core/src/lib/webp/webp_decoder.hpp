#pragma once
// Decoding a still WebP held in memory with libwebp, under a pixel budget checked from the
// bitstream's features before any pixel is decoded.
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "lib/image/pixel_budget.hpp"
#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::lib::webp {

// The picture as 8-bit RGB (alpha dropped), or the reason it could not be decoded.
std::expected<image::RgbImage, std::string> decode_webp(std::span<const std::uint8_t> bytes,
                                                        const image::PixelBudget& budget);

}  // namespace zuno::core::lib::webp
