#pragma once
// The JPEG form of every picture the program writes: baseline, quality 85.
#include <expected>
#include <string>

#include "zuno/core/lib/image/rgb_image.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::covers {

inline constexpr int kCoverJpegQuality = 85;

// ERROR_SAVE_COVER_IMAGE "Could not encode the cover image" (warning), the encoder's error as
// its cause.
std::expected<std::string, domain::AppError> encode_cover_jpeg(const lib::image::RgbImage& picture);

}  // namespace zuno::core::covers
