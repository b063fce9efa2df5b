/*
 * Describes why picture bytes were refused, as a kind plus the data that belongs to it: the two
 * sizes for TooLarge, the decoder's message for Decode. It can be turned into a sentence, a debug
 * form or a cause chain for an AppError.
 */
#include "zuno/core/covers/image_check_error.hpp"

#include <fmt/format.h>

namespace zuno::core::covers {

ImageCheckError ImageCheckError::too_large(std::uint64_t size, std::uint64_t limit) {
    ImageCheckError error(ImageCheckErrorKind::TooLarge);
    error.size_ = size;
    error.limit_ = limit;
    return error;
}

ImageCheckError ImageCheckError::decode(std::string decoder_error) {
    ImageCheckError error(ImageCheckErrorKind::Decode);
    error.decoder_error_ = std::move(decoder_error);
    return error;
}

std::string ImageCheckError::display() const {
    switch (kind_) {
        case ImageCheckErrorKind::UnsupportedFormat:
            return "the data is not a PNG, JPEG or WebP image";
        case ImageCheckErrorKind::TooLarge:
            return fmt::format("the image is {} bytes, over the {} byte limit", size_, limit_);
        case ImageCheckErrorKind::Decode:
            // The decoder's message is left out of this sentence; as_cause and debug carry it.
            return "the image could not be decoded";
    }
    return "the image could not be decoded";
}

std::string ImageCheckError::debug() const {
    switch (kind_) {
        case ImageCheckErrorKind::UnsupportedFormat:
            return "UnsupportedFormat";
        case ImageCheckErrorKind::TooLarge:
            // Doubled braces print as single ones, giving "TooLarge { size: 12, limit: 10 }".
            return fmt::format("TooLarge {{ size: {}, limit: {} }}", size_, limit_);
        case ImageCheckErrorKind::Decode:
            return fmt::format("Decode({:?})", decoder_error_);
    }
    return "Decode";
}

// The display sentence is the upper cause. For Decode the decoder's message hangs below it, so a
// chain reads from general to specific; the other kinds have nothing below.
std::shared_ptr<const domain::ErrorCause> ImageCheckError::as_cause() const {
    std::shared_ptr<const domain::ErrorCause> below;
    if (kind_ == ImageCheckErrorKind::Decode)
        below = std::make_shared<const domain::ErrorCause>(decoder_error_);
    return std::make_shared<const domain::ErrorCause>(display(), std::move(below));
}

}  // namespace zuno::core::covers
