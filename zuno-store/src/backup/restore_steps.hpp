#pragma once
// The steps of a backup restore, each run on the restore transaction's connection through one
// statement cache. A step adds to the report and fails only when a statement fails.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "lib/sqlite/error.hpp"
#include "lib/sqlite/statement_cache.hpp"
#include "ops/operation.hpp"
#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/backup/backup_matches.hpp"
#include "zuno/store/backup/backup_restore.hpp"

namespace zuno::store::backup::restore {

inline constexpr std::string_view kRestoreReadFailed = "DB_BACKUP_READ_FAILED";
inline constexpr std::string_view kRestoreWriteFailed = "DB_BACKUP_WRITE_FAILED";

inline StoreError restore_read_failed(const sqlite::Error& error) {
    return ops::failed(kRestoreReadFailed, error);
}
inline StoreError restore_write_failed(const sqlite::Error& error) {
    return ops::failed(kRestoreWriteFailed, error);
}

using StepResult = std::expected<void, StoreError>;

struct RestoreContext {
    sqlite::StatementCache& statements;
    const BackupDoc& doc;
    BackupMatches& matches;
    RestoreReport& report;
    std::int64_t now_ms = 0;  // the import's now: new labels' creation, merged playlists' update
    std::size_t playlist_items_per_insert = 64;  // a playlist's items, several to a statement
    std::size_t label_links_per_insert = 64;     // a label's links, the same

    // The rows the last statement inserted.
    std::uint64_t last_changes() const {
        const auto changed = statements.connection().changes();
        return changed > 0 ? static_cast<std::uint64_t>(changed) : 0;
    }
    // A time from the document, between 0 and one day after the match.
    std::int64_t clamp(std::int64_t time_ms) const;
};

// The library id a document position stands for; none for a position outside its list or an
// unmatched reference.
std::optional<std::int64_t> matched_track(const BackupMatches& matches, std::uint64_t position);
std::optional<std::int64_t> matched_album(const BackupMatches& matches, std::uint64_t position);

// Likes of tracks and artists. Album likes run after the overrides, whose regrouping may make
// the albums they name.
StepResult restore_track_and_artist_likes(RestoreContext& context);
StepResult restore_album_likes(RestoreContext& context);
StepResult restore_ratings(RestoreContext& context);
// True when at least one override was applied.
std::expected<bool, StoreError> restore_overrides(RestoreContext& context);
StepResult restore_labels(RestoreContext& context);
StepResult restore_playlists(RestoreContext& context);
StepResult restore_history(RestoreContext& context);

// The writers of the sections that have a faster form than one edit or row at a time; the
// tests give the first forms, kept as their reference.
struct SectionWriters {
    std::expected<bool, StoreError> (*overrides)(RestoreContext& context) = restore_overrides;
    StepResult (*history)(RestoreContext& context) = restore_history;
    std::size_t playlist_items_per_insert = 64;
    std::size_t label_links_per_insert = 64;
};

// `restore_backup_rows` with the writers given.
std::expected<RestoreReport, StoreError> restore_backup_rows_with(const Store& store,
                                                                  const BackupDoc& doc,
                                                                  RestoreSections sections,
                                                                  const SectionWriters& writers);

}  // namespace zuno::store::backup::restore
