#pragma once
// Decoding a PNG held in memory with libpng, under a pixel budget: the header's size is checked
// before rows are read, libpng's own user limits refuse oversized headers, and its chunk
// allocation cap keeps a compressed text chunk from growing past that cap (such a picture is
// refused).
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "lib/image/pixel_budget.hpp"
#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::lib::png {

// The most bytes one ancillary chunk may hold, compressed or after decompression.
inline constexpr std::uint32_t kChunkAllocationCap = 8 * 1024 * 1024;

// The picture as 8-bit RGB, or libpng's error text.
std::expected<image::RgbImage, std::string> decode_png(std::span<const std::uint8_t> bytes,
                                                       const image::PixelBudget& budget);

}  // namespace zuno::core::lib::png
