#pragma once
// Decoding a JPEG held in memory with libjpeg-turbo under a pixel budget: the header's size is
// checked before decompression starts, and libjpeg's `max_memory_to_use` is the budget's
// allocation cap. The EXIF orientation is not applied.
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "lib/image/pixel_budget.hpp"
#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::lib::jpeg {

// The picture as 8-bit RGB, or libjpeg's error text.
std::expected<image::RgbImage, std::string> decode_jpeg(std::span<const std::uint8_t> bytes,
                                                        const image::PixelBudget& budget);

}  // namespace zuno::core::lib::jpeg
