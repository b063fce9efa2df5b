/*
 * Turns WebP bytes into an RGB picture: the features are read first, the size they state is held
 * against the pixel budget, and only then does libwebp decode into a buffer allocated here. Every
 * failure comes back as readable text instead of a libwebp code.
 */
#include "lib/webp/webp_decoder.hpp"

#include <fmt/format.h>
#include <webp/decode.h>

namespace zuno::core::lib::webp {
namespace {

std::string status_text(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY:
            return "libwebp ran out of memory";
        case VP8_STATUS_INVALID_PARAM:
            return "libwebp was given an invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR:
            return "the WebP bitstream is invalid";
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return "the WebP picture uses an unsupported feature";
        case VP8_STATUS_SUSPENDED:
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return "the WebP data ends inside the picture";
        default:
            return fmt::format("libwebp failed with status {}", static_cast<int>(status));
    }
}

}  // namespace

std::expected<image::RgbImage, std::string> decode_webp(std::span<const std::uint8_t> bytes,
                                                        const image::PixelBudget& budget) {
    WebPBitstreamFeatures features{};
    if (auto status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
        status != VP8_STATUS_OK) {
        return std::unexpected(status_text(status));
    }
    // Refused here so that an animation gets a reason of its own; the decoding call further down
    // reports failure only as a null pointer.
    if (features.has_animation)
        return std::unexpected(std::string("animated WebP pictures are not decoded"));
    const auto width = static_cast<std::uint32_t>(features.width);
    const auto height = static_cast<std::uint32_t>(features.height);
    // A picture with alpha is charged four channels although the result keeps three. The check
    // must stay ahead of the resize, which allocates by dimensions that the input itself states.
    if (auto refused = image::exceeds_budget(budget, width, height, features.has_alpha ? 4 : 3))
        return std::unexpected(std::move(*refused));

    image::RgbImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(picture.stride() * height);
    // The buffer size and the stride let libwebp refuse a buffer too small for the picture instead
    // of writing past its end.
    if (!WebPDecodeRGBInto(bytes.data(), bytes.size(), picture.pixels.data(), picture.pixels.size(),
                           static_cast<int>(picture.stride()))) {
        return std::unexpected(std::string("the WebP picture could not be decoded"));
    }
    return picture;
}

}  // namespace zuno::core::lib::webp
