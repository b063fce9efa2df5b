/*
 * Turns a chosen background file into a JPEG within fixed limits, or rejects it with one error
 * code. The file is read under a cap, decoded under limits, shrunk if too large and encoded again,
 * so the result is never the file's own bytes. The public function runs all of this inside a guard
 * that turns a decoder panic into an ordinary rejection.
 */
#include "zuno/core/covers/background_image.hpp"

#include <algorithm>

#include "covers/fit_size.hpp"
#include "covers/picture_guard.hpp"
#include "lib/swscale/resample.hpp"
#include "zuno/core/covers/decode_image.hpp"
#include "zuno/core/covers/encode_cover_jpeg.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::covers {
namespace {

// The cause is optional because the size check on the finished JPEG has no underlying error to
// attach.
domain::AppError rejected(std::string message,
                          std::shared_ptr<const domain::ErrorCause> cause = nullptr) {
    domain::AppError error("BACKGROUND_IMAGE_REJECTED", domain::Severity::Warning,
                           std::move(message));
    if (!cause)
        return error;
    return domain::attach_error_source(std::move(error), std::move(cause));
}

// Must be called through the guard in check_background_image, which is what handles a panic during
// this work.
std::expected<std::string, domain::AppError> check_unguarded(const std::filesystem::path& path) {
    auto bytes = fs::read_file_capped(path, kMaxBackgroundFileBytes);
    if (!bytes) {
        return std::unexpected(
            rejected("The selected background could not be read within the size limit",
                     std::make_shared<const domain::ErrorCause>(bytes.error().display())));
    }
    auto picture = decode_image_limited(*bytes, BACKGROUND_IMAGE_LIMITS);
    if (!picture) {
        return std::unexpected(
            rejected("The selected background is not a safe image", picture.error().as_cause()));
    }
    // Testing the longer side means a smaller picture is never enlarged and skips resampling
    // altogether.
    if (std::max(picture->width, picture->height) > kMaxBackgroundSide) {
        const auto size = fit_into_square(picture->width, picture->height, kMaxBackgroundSide);
        auto fitted = lib::swscale::resample(*picture, size.width, size.height,
                                             lib::swscale::Filter::Lanczos3);
        if (!fitted) {
            return std::unexpected(
                rejected("The selected background could not be re-encoded",
                         std::make_shared<const domain::ErrorCause>(std::move(fitted.error()))));
        }
        picture = std::move(*fitted);
    }
    auto encoded = encode_cover_jpeg(*picture);
    if (!encoded) {
        return std::unexpected(
            rejected("The selected background could not be re-encoded", encoded.error().source()));
    }
    // A separate limit from the one on the input file: a small, well-compressed file can still
    // grow when encoded again.
    if (encoded->size() > kMaxBackgroundJpegBytes)
        return std::unexpected(rejected("The re-encoded background is over the size limit"));
    return std::move(*encoded);
}

}  // namespace

std::expected<std::string, domain::AppError> check_background_image(
    const std::filesystem::path& path) {
    auto checked = guard_picture_work([&] { return check_unguarded(path); });
    // The outer result tells whether the work panicked. A normal rejection sits in the inner
    // result and is passed on unchanged at the end, without this log entry.
    if (!checked) {
        domain::log::warn("zuno_lib::covers", "A background picture panicked the image decoder",
                          {{"panic", "panicked: " + checked.error()}});
        return std::unexpected(
            rejected("The selected background is not a safe image",
                     std::make_shared<const domain::ErrorCause>("panicked: " + checked.error())));
    }
    return std::move(*checked);
}

}  // namespace zuno::core::covers
