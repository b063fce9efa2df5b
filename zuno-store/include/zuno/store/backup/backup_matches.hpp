#pragma once
// Matching a backup's track and album references against the library of the moment. Tracks are
// found by file key (the same path preferred), then by exact path, then by the match keys of
// title, artists and album with a duration at most 2,000 ms away; albums by the keys of title
// and album artist, then by year. The lists line up with the document's `tracks` and `albums`.
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/backup_checks.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {
namespace sqlite {
class Connection;
}
}  // namespace zuno::store

namespace zuno::store::backup {

// The farthest a track's duration may lie from a reference's for a match by tags.
inline constexpr std::int64_t kTagMatchDurationMs = 2'000;

enum class MatchedBy : std::uint8_t { FileKey, Path, Tags };

struct TrackMatch {
    std::int64_t track_id = 0;
    MatchedBy by = MatchedBy::FileKey;
    bool operator==(const TrackMatch&) const = default;
};

struct BackupMatches {
    std::vector<std::optional<TrackMatch>> tracks;    // one per `BackupDoc::tracks`
    std::vector<std::optional<std::int64_t>> albums;  // one per `BackupDoc::albums`
    ArtistNameIndex artists;                          // the lowest artist id per name key
    std::int64_t matched_at_ms = 0;  // wall clock after the indexes were built; 0 before 1970
};

// Reads `tracks`, then the albums with their album artist, then `artists` on `connection`
// (inside the caller's transaction, if any) and matches every reference. Only reads. Any failed
// read is `Failed` with DB_BACKUP_READ_FAILED; no partial result is given.
std::expected<BackupMatches, StoreError> build_backup_matches(sqlite::Connection& connection,
                                                              const BackupDoc& doc);

// Only the album references, as `build_backup_matches` matches them, reading only the albums.
std::expected<std::vector<std::optional<std::int64_t>>, StoreError> match_backup_albums(
    sqlite::Connection& connection, const BackupDoc& doc);

// The same on one connection of the read pool, taken once; failing to take it is
// DB_BACKUP_READ_FAILED too.
std::expected<BackupMatches, StoreError> build_backup_matches(const Store& store,
                                                              const BackupDoc& doc);

}  // namespace zuno::store::backup
