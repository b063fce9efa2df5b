#pragma once
// Writing the chosen row sections of a backup into the library: one immediate transaction on the
// writer that matches the document's references, adds likes, ratings, metadata overrides,
// labels, playlists with their folders and the listening history, and commits. It only adds:
// rows already there are left as they are. Any failed statement rolls everything back.
#include <cstdint>
#include <expected>

#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store::backup {

// The row sections chosen, in the order they run (history after the playlists).
struct RestoreSections {
    bool likes = false;
    bool ratings = false;
    bool overrides = false;
    bool labels = false;
    bool playlists = false;
    bool history = false;
};

// What the row sections added and what they left out.
struct RestoreReport {
    std::uint64_t likes_added = 0;
    std::uint64_t ratings_added = 0;
    std::uint64_t overrides_added = 0;
    std::uint64_t labels_created = 0;
    std::uint64_t label_assignments_added = 0;  // label_tracks and label_albums rows together
    std::uint64_t folders_created = 0;
    std::uint64_t playlists_created = 0;
    std::uint64_t playlists_merged = 0;  // existing playlists that gained at least one item
    std::uint64_t playlist_items_added = 0;
    std::uint64_t history_added = 0;
    std::uint64_t skipped_unmatched = 0;  // a track, album or artist not in the library
    std::uint64_t skipped_other = 0;      // a refused value or name, or a limit reached
    bool operator==(const RestoreReport&) const = default;
};

// Failed reads are `Failed` with DB_BACKUP_READ_FAILED; failed writes, and failing to begin or
// commit, with DB_BACKUP_WRITE_FAILED. Blocking.
std::expected<RestoreReport, StoreError> restore_backup_rows(const Store& store,
                                                             const BackupDoc& doc,
                                                             RestoreSections sections);

}  // namespace zuno::store::backup
