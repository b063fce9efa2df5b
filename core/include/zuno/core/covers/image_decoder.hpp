#pragma once
// The decoder the cover operations call: `decode_image_limited` in the program, a stand-in in
// tests that count decodes or make one throw.
#include <expected>
#include <functional>
#include <string_view>

#include "zuno/core/covers/image_check_error.hpp"
#include "zuno/core/covers/image_limits.hpp"
#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::covers {

using ImageDecoder = std::function<std::expected<lib::image::RgbImage, ImageCheckError>(
    std::string_view bytes, const ImageLimits& limits)>;

// Calls decode_image_limited.
ImageDecoder limited_image_decoder();

}  // namespace zuno::core::covers
