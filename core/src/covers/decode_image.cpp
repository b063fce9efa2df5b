/*
 * Recognises a picture by its first bytes and decodes it to RGB within given limits. The byte
 * count is checked first, then the format, and only then does a decoder run, with a pixel budget
 * built from the same limits. File names play no part in the choice.
 */
#include "zuno/core/covers/decode_image.hpp"

#include <cstring>
#include <span>

#include "lib/jpeg/jpeg_decoder.hpp"
#include "lib/png/png_decoder.hpp"
#include "lib/webp/webp_decoder.hpp"

namespace zuno::core::covers {

std::optional<ImageFormat> sniff_image_format(std::string_view bytes) {
    // Signatures sit at the start, so a short prefix is enough; substr from 0 also accepts empty
    // input.
    bytes = bytes.substr(0, 16);
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (bytes.starts_with("\xff\xd8\xff"))
        return ImageFormat::Jpeg;
    // A RIFF file holds a four byte length at bytes 4 to 7 and its type at 8 to 11. The size test
    // comes first because substr throws when its start lies past the end.
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP")
        return ImageFormat::Webp;
    return std::nullopt;
}

std::string_view image_format_extension(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png:
            return "png";
        case ImageFormat::Jpeg:
            return "jpg";
        case ImageFormat::Webp:
            return "webp";
    }
    return "jpg";
}

std::expected<lib::image::RgbImage, ImageCheckError> decode_image_limited(
    std::string_view bytes, const ImageLimits& limits) {
    // A picture of exactly max_bytes still passes.
    if (bytes.size() > limits.max_bytes)
        return std::unexpected(ImageCheckError::too_large(bytes.size(), limits.max_bytes));
    const auto format = sniff_image_format(bytes);
    if (!format)
        return std::unexpected(ImageCheckError::unsupported_format());

    // A view of the caller's bytes, not a copy, so they must stay alive until the decoder returns.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    const lib::image::PixelBudget budget{limits.max_side, limits.max_alloc};
    std::expected<lib::image::RgbImage, std::string> decoded;
    switch (*format) {
        case ImageFormat::Png:
            decoded = lib::png::decode_png(data, budget);
            break;
        case ImageFormat::Jpeg:
            decoded = lib::jpeg::decode_jpeg(data, budget);
            break;
        case ImageFormat::Webp:
            decoded = lib::webp::decode_webp(data, budget);
            break;
    }
    if (!decoded)
        return std::unexpected(ImageCheckError::decode(std::move(decoded.error())));
    return std::move(*decoded);
}

}  // namespace zuno::core::covers
