#pragma once
// Reading untrusted picture bytes under explicit limits. The format comes from the content's
// first bytes alone; only PNG, JPEG and WebP are decoded.
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "zuno/core/covers/image_check_error.hpp"
#include "zuno/core/covers/image_limits.hpp"
#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::covers {

enum class ImageFormat : std::uint8_t { Png, Jpeg, Webp };

// The format named by the first (at most 16) bytes, or nothing for every other content.
std::optional<ImageFormat> sniff_image_format(std::string_view bytes);

// "png", "jpg" or "webp".
std::string_view image_format_extension(ImageFormat format);

// The byte count is tested first, then the format, then the header's width and height against
// `max_side` and its pixel memory against `max_alloc`, all before any pixel is decoded.
std::expected<lib::image::RgbImage, ImageCheckError> decode_image_limited(
    std::string_view bytes, const ImageLimits& limits);

}  // namespace zuno::core::covers
