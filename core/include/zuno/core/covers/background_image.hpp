#pragma once
// The check of a picture the user chose as the interface's background: read under 30 MiB,
// decoded under the background limits, fitted into 3,840 × 3,840 and written anew as a JPEG of
// at most 16 MiB, so only pixels ever reach the backgrounds folder. Blocking.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::covers {

inline constexpr std::uint64_t kMaxBackgroundFileBytes = 31'457'280;
inline constexpr std::uint32_t kMaxBackgroundSide = 3'840;
inline constexpr std::uint64_t kMaxBackgroundJpegBytes = 16'777'216;

// The JPEG bytes, or BACKGROUND_IMAGE_REJECTED (warning) with the refusing step's message.
std::expected<std::string, domain::AppError> check_background_image(
    const std::filesystem::path& path);

}  // namespace zuno::core::covers
