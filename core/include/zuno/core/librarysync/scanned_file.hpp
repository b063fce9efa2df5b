#pragma once
// The entry a listing of a library root makes for each audio file, and for each track of an
// audio file that a CUE sheet divides; and the sheet files the listing sets aside.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zuno::core::librarysync {

// The album texts of one sheet, shared by every track entry of one divided audio file and
// never changed after it is made.
struct CueAlbumInfo {
    std::optional<std::string> title;
    std::optional<std::string> performer;
    std::optional<std::string> date;
    std::optional<std::string> genre;

    bool operator==(const CueAlbumInfo&) const = default;
};

// The slice and texts of one CUE track entry.
struct CueTrackInfo {
    std::optional<std::uint64_t> end_ms;  // absent for the last slice of the file
    std::optional<std::string> title;
    std::optional<std::string> performer;
    std::optional<std::string> songwriter;
    std::optional<std::string> isrc;
    std::shared_ptr<const CueAlbumInfo> album;
    std::uint64_t start_ms = 0;
    std::size_t track_total = 0;  // slices the audio file was divided into
    std::uint8_t number = 0;      // the track number written in the sheet
};

struct ScannedFile {
    std::optional<CueTrackInfo> cue;  // absent on every entry the listing makes
    std::filesystem::path path;       // the file to open: for a track entry, the audio file
    std::string path_text;            // the stored path: for a track entry, the virtual path
    std::int64_t size_bytes = 0;
    std::int64_t mtime_ms = 0;  // milliseconds since the Unix epoch, 0 before 1970
};

// A sheet file met by the listing.
struct CueSheetRef {
    std::filesystem::path path;
    std::int64_t mtime_ms = 0;
};

// An entry as the listing makes it: no CUE part, the path text, the clamped size and the time.
ScannedFile scanned_file_for(std::filesystem::path path, std::uintmax_t size,
                             std::filesystem::file_time_type last_write);

}  // namespace zuno::core::librarysync
