/*
 * Names one track inside an audio file by adding a separator and "cue=" with the track's number to
 * the file's path, and takes such names apart again. Both ways of splitting go through one strict
 * suffix check, and a path that fails it counts as an ordinary file.
 */
#include "zuno/domain/cue/cue_path.hpp"

namespace zuno::domain::cue {
namespace {

constexpr std::string_view kNumberTag = "cue=";

// Where the number tag of a virtual path starts, and its number; none for an ordinary file.
struct CueSuffix {
    std::size_t separator;
    std::uint8_t number;
};

std::optional<CueSuffix> cue_suffix(std::string_view path) noexcept {
    // Most paths hold no separator: the forward search is the fast one to rule it out.
    if (path.find(kCueSeparator) == std::string_view::npos) {
        return std::nullopt;
    }
    // The last separator counts, so an earlier one stays part of the file's path.
    const std::size_t separator = path.rfind(kCueSeparator);
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view suffix = path.substr(separator + 1);
    // The tag alone is not enough; at least one digit must follow.
    if (!suffix.starts_with(kNumberTag) || suffix.size() <= kNumberTag.size()) {
        return std::nullopt;
    }
    suffix.remove_prefix(kNumberTag.size());
    unsigned value = 0;
    for (const char c : suffix) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        // "cue=255" passes and "cue=256" makes the whole path ordinary. Leading zeros pass too, so
        // "cue=007" gives 7 but virtual_path writes it back as "cue=7".
        if (value > 255) {
            return std::nullopt;
        }
    }
    return CueSuffix{separator, static_cast<std::uint8_t>(value)};
}

}  // namespace

std::string virtual_path(std::string_view file_path, std::uint8_t number) {
    std::string path(file_path);
    path.push_back(kCueSeparator);
    path.append(kNumberTag);
    path.append(std::to_string(number));
    return path;
}

CueTrackPath split_cue_track_path(std::string_view path) {
    if (const auto suffix = cue_suffix(path)) {
        return {std::string(path.substr(0, suffix->separator)), suffix->number};
    }
    return {std::string(path), std::nullopt};
}

// Returns a view into the caller's path, without a copy, so that text must outlive the result.
std::string_view cue_track_file(std::string_view path) noexcept {
    const auto suffix = cue_suffix(path);
    return suffix ? path.substr(0, suffix->separator) : path;
}

// Stricter than the suffix check: a separator anywhere fails, even with no number after it.
bool is_cue_safe_path(std::string_view path) noexcept {
    return path.find(kCueSeparator) == std::string_view::npos;
}

}  // namespace zuno::domain::cue
