#pragma once
// Virtual paths: one track of a divided audio file is stored as the file's path, U+001F and
// "cue=<number>". Such a path never names a real file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::domain::cue {

inline constexpr char kCueSeparator = '\x1F';

std::string virtual_path(std::string_view file_path, std::uint8_t number);

struct CueTrackPath {
    std::string file;                    // the audio file, or the whole text
    std::optional<std::uint8_t> number;  // absent for an ordinary file

    bool operator==(const CueTrackPath&) const = default;
};

// The inverse of virtual_path; any other text names an ordinary file.
CueTrackPath split_cue_track_path(std::string_view path);

// split_cue_track_path(path).file as a view into `path`, for callers that only read it.
std::string_view cue_track_file(std::string_view path) noexcept;

// False when the path holds U+001F, which would make it look like a CUE track.
bool is_cue_safe_path(std::string_view path) noexcept;

}  // namespace zuno::domain::cue
