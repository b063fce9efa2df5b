#pragma once
// Why a picture from outside was not decoded.
#include <cstdint>
#include <memory>
#include <string>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::covers {

enum class ImageCheckErrorKind : std::uint8_t { UnsupportedFormat, TooLarge, Decode };

class ImageCheckError {
  public:
    static ImageCheckError unsupported_format() {
        return ImageCheckError(ImageCheckErrorKind::UnsupportedFormat);
    }
    static ImageCheckError too_large(std::uint64_t size, std::uint64_t limit);
    static ImageCheckError decode(std::string decoder_error);

    ImageCheckErrorKind kind() const { return kind_; }
    std::uint64_t size() const { return size_; }
    std::uint64_t limit() const { return limit_; }
    // The decoder's own error text (Decode only).
    const std::string& decoder_error() const { return decoder_error_; }

    // "the data is not a PNG, JPEG or WebP image", "the image is N bytes, over the L byte
    // limit", "the image could not be decoded".
    std::string display() const;
    // The variant's name with its fields.
    std::string debug() const;
    // The error as a cause in an AppError's chain, the decoder's error below it.
    std::shared_ptr<const domain::ErrorCause> as_cause() const;

  private:
    explicit ImageCheckError(ImageCheckErrorKind kind) : kind_(kind) {}

    ImageCheckErrorKind kind_;
    std::uint64_t size_ = 0;
    std::uint64_t limit_ = 0;
    std::string decoder_error_;
};

}  // namespace zuno::core::covers
