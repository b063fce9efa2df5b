#pragma once
// Reading M3U/M3U8 playlist files: entries (a path or a URL with the data of the #EXTINF line
// before it and its line number), the #PLAYLIST name, and the two ways a file is refused.
// Pure: nothing is logged.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::domain::m3u {

inline constexpr std::size_t kMaxLineBytes = 4'096;
inline constexpr std::size_t kMaxEntries = 100'000;
inline constexpr std::size_t kMaxEntryTextChars = 300;
inline constexpr std::size_t kMaxNameChars = 100;

struct M3uTarget {
    enum class Kind {
        Path,  // a file-system path as written, or the local path a file: URL names
        Url,   // the whole line
    };
    Kind kind = Kind::Path;
    std::string text;

    bool operator==(const M3uTarget&) const = default;
};

struct M3uEntry {
    M3uTarget target;
    std::optional<std::string> artist;
    std::optional<std::string> title;
    std::optional<std::uint32_t> duration_secs;  // never 0
    std::size_t line = 0;                        // 1-based, blank and comment lines counted

    bool operator==(const M3uEntry&) const = default;
};

struct M3uPlaylist {
    std::vector<M3uEntry> entries;  // at most 100,000, in file order
    std::optional<std::string> name;
    std::size_t skipped_long_lines = 0;  // lines over 4,096 bytes
    std::size_t dropped_entries = 0;     // entry lines after the 100,000th
    bool legacy_encoding = false;        // not UTF-8: read as Windows-1252
};

enum class M3uError {
    NotText,
    Empty,
};

// "the file is not a text playlist" / "the playlist has no entries".
std::string_view m3u_error_text(M3uError error) noexcept;
// "NotText" / "Empty".
std::string_view m3u_error_name(M3uError error) noexcept;

std::expected<M3uPlaylist, M3uError> parse_m3u(std::string_view bytes);

// What one entry line names: a URL, a local path, or the path of a local file: URL.
M3uTarget classify_entry_line(std::string_view line);

}  // namespace zuno::domain::m3u
