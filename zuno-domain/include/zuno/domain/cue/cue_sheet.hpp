#pragma once
// A CUE sheet read from its bytes: the audio files it names, each file's tracks with number,
// start and texts, and the album-level texts. Pure: no file access, no logging, no errors.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::domain::cue {

inline constexpr std::size_t kMaxSheetLines = 20'000;
inline constexpr std::size_t kMaxLineChars = 4'096;
inline constexpr std::size_t kMaxValueChars = 300;
inline constexpr std::size_t kMaxFiles = 99;
inline constexpr std::size_t kMaxTracksPerFile = 99;

struct CueTrack {
    std::uint8_t number = 0;                // as written after TRACK, 0 to 255
    std::optional<std::uint64_t> start_ms;  // its INDEX 01 time
    std::optional<std::string> title;
    std::optional<std::string> performer;
    std::optional<std::string> songwriter;
    std::optional<std::string> isrc;  // kept as written

    bool operator==(const CueTrack&) const = default;
};

struct CueFile {
    std::string name;  // a bare file name, never a path
    std::vector<CueTrack> tracks;

    bool operator==(const CueFile&) const = default;
};

struct CueSheet {
    std::vector<CueFile> files;
    std::optional<std::string> title;      // album title
    std::optional<std::string> performer;  // album artist
    std::optional<std::string> date;
    std::optional<std::string> genre;

    bool operator==(const CueSheet&) const = default;
};

// Reads one sheet; never fails. Lines that break a rule change nothing.
CueSheet parse_cue_sheet(std::string_view bytes);

// One value from a command's argument: a double-quoted text or the first word, with control
// characters removed, cut at 300 characters and trimmed; nothing when that leaves it empty.
std::optional<std::string> read_cue_value(std::string_view argument);

}  // namespace zuno::domain::cue
