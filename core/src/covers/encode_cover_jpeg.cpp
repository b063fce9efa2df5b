/*
 * Encodes a picture as JPEG at the one quality shared by stored covers and thumbnails; an encoder
 * failure becomes a warning-level AppError that carries the encoder's own error as its source.
 */
#include "zuno/core/covers/encode_cover_jpeg.hpp"

#include "lib/jpeg/jpeg_encoder.hpp"

namespace zuno::core::covers {

std::expected<std::string, domain::AppError> encode_cover_jpeg(
    const lib::image::RgbImage& picture) {
    auto encoded = lib::jpeg::encode_jpeg(picture, kCoverJpegQuality);
    if (!encoded) {
        return std::unexpected(domain::attach_error_source(
            domain::AppError("ERROR_SAVE_COVER_IMAGE", domain::Severity::Warning,
                             "Could not encode the cover image"),
            std::move(encoded.error())));
    }
    return std::move(*encoded);
}

}  // namespace zuno::core::covers
