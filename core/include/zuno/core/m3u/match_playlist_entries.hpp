#pragma once
// Tying the entries of a playlist file to library tracks. Each entry, in file order, is tried by
// four tests, the first that finds exactly one track deciding: its path as resolved against the
// playlist file's folder (byte for byte against the stored paths), the content key of the file
// it names (only for a file that lies, once every link is resolved, inside a library folder),
// the tail of its path (the last pieces, compared without regard to case or separator), and the
// title, artist and duration of its #EXTINF line. A test that finds several tracks gives
// nothing; no test picks one of several. URLs are never tried, network paths never opened, and
// nothing is written. Blocking: the key test reads files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/domain/m3u/unmatched_line.hpp"
#include "zuno/fs/file_safety_error.hpp"
#include "zuno/store/m3u.hpp"

namespace zuno::core::m3u {

// The most file keys one call computes, whatever their outcome.
inline constexpr std::size_t kMatchFileKeyBudget = 2'000;
// How far an #EXTINF duration may lie from a track's.
inline constexpr std::int64_t kTagDurationToleranceMs = 2'000;

enum class MatchKind { ByPath, ByKey, ByTail, ByTags };

struct MatchedTrack {
    std::int64_t track_id = 0;
    MatchKind kind = MatchKind::ByPath;
    bool operator==(const MatchedTrack&) const = default;
};

// A track, or why none.
using EntryMatch = std::variant<MatchedTrack, domain::UnmatchedReasonDto>;

// The file key of a canonical path inside a library folder; a seam for the tests that count the
// keys computed.
using FileKeyReader = std::function<fs::FsResult<std::string>(const std::filesystem::path&)>;

// One outcome per entry, in order. `base_folder` holds the playlist file (empty when it has
// none); `library_folders` are canonicalised here, and those that cannot be are left out.
std::vector<EntryMatch> match_playlist_entries(std::vector<domain::m3u::M3uEntry> entries,
                                               store::TrackMatchIndex index,
                                               std::filesystem::path base_folder,
                                               std::vector<std::filesystem::path> library_folders,
                                               const FileKeyReader& file_key = {});

}  // namespace zuno::core::m3u
