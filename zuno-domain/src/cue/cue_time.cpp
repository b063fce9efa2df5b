/*
 * Converts a minutes:seconds:frames position, with 75 frames to the second, into whole
 * milliseconds, or gives nothing when a part is missing, malformed or out of range.
 */
#include "zuno/domain/cue/cue_time.hpp"

#include <array>

namespace zuno::domain::cue {
namespace {

// 1 to 6 ASCII digits as a number.
std::optional<std::uint64_t> read_time_part(std::string_view part) {
    // Six digits at most keep the sum far from overflow, while padded values such as "000059"
    // still pass.
    if (part.empty() || part.size() > 6) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::uint64_t> cue_index_timestamp(std::string_view text) {
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        if (count == parts.size()) {
            return std::nullopt;  // more than three parts
        }
        // Without another colon the count is npos, which takes the rest of the text.
        parts[count++] =
            text.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos) {
            break;
        }
        start = colon + 1;
    }
    if (count != parts.size()) {
        return std::nullopt;
    }
    const auto minutes = read_time_part(parts[0]);
    const auto seconds = read_time_part(parts[1]);
    const auto frames = read_time_part(parts[2]);
    if (!minutes || !seconds || !frames || *minutes > 1'439 || *seconds > 59 || *frames > 74) {
        return std::nullopt;
    }
    // Adding 37 before dividing by 75 rounds to the nearest millisecond: "00:01:74" gives 1000 +
    // 74037 / 75 = 1987, where plain division would give 1986.
    return (*minutes * 60 + *seconds) * 1'000 + (*frames * 1'000 + 37) / 75;
}

}  // namespace zuno::domain::cue
