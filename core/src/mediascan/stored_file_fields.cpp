/*
 * Brings file sizes, times and paths into the forms that records hold, clamping numbers at the
 * limits.
 */
#include "zuno/core/mediascan/stored_file_fields.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::mediascan {

std::int64_t clamp_size_bytes(std::uintmax_t size) noexcept {
    constexpr auto kMax = static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(size > kMax ? kMax : size);
}

std::int64_t mtime_ms_from(std::filesystem::file_time_type time) noexcept {
    // file_clock may count from another epoch, so the time is moved to the system clock before its
    // sign can mean "before 1970".
    const auto since_epoch = std::chrono::file_clock::to_sys(time).time_since_epoch();
    if (since_epoch.count() < 0) {
        return 0;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
}

std::int64_t mtime_ms_from(const struct timespec& time) noexcept {
    if (time.tv_sec < 0) {
        return 0;
    }
    // The spare second leaves room for the milliseconds added below, so the sum cannot overflow.
    // For example, 12 s and 345,678,901 ns give 12,345.
    constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
    const std::int64_t seconds = std::min<std::int64_t>(time.tv_sec, kMaxSeconds);
    return seconds * 1000 + time.tv_nsec / 1'000'000;
}

std::string path_text_of(const std::filesystem::path& path) {
    return domain::text::utf8_lossy(path.native());
}

}  // namespace zuno::core::mediascan
