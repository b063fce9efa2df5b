#pragma once
// Encoding 8-bit RGB as a baseline JPEG with libjpeg-turbo, into memory, with the library's
// default chroma subsampling.
#include <expected>
#include <string>

#include "zuno/core/lib/image/rgb_image.hpp"

namespace zuno::core::lib::jpeg {

// The JPEG bytes, or libjpeg's error text.
std::expected<std::string, std::string> encode_jpeg(const image::RgbImage& picture, int quality);

}  // namespace zuno::core::lib::jpeg
