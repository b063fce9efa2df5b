/*
 * Brings the stored tracks in line with single files that appeared, changed or vanished. A listed
 * file is compared with its row, read again only if something differs, and then saved or recorded
 * as unreadable; a vanished path loses its track, its cue tracks and its recorded issue. The
 * boolean results tell whether tracks were changed, and store failures are logged instead of
 * returned.
 */
#include "zuno/core/librarysync/apply_changes.hpp"

#include "zuno/core/librarysync/track_move.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {

namespace log = domain::log;

// The row is present, complete and as the item was listed; only its sidecars may have changed.
bool unchanged_but_for_sidecars(const domain::Track& row, const ScannedFile& item) {
    // A row marked missing or without a file key never counts as unchanged, so a file that came
    // back is read again even with the same time and size.
    return !row.missing_since && row.mtime_ms == item.mtime_ms && row.size == item.size_bytes &&
           row.file_key.has_value();
}

// The stamp of the item's sidecar lyrics as they are now, worked out on the blocking pool.
std::optional<std::int64_t> current_lyrics_stamp(const LibrarySyncer& syncer,
                                                 const ScannedFile& item) {
    try {
        // The caller blocks in join until the pool has looked for the sidecars. Any throw ends as
        // no stamp, which sidecars_changed takes as no change.
        return syncer.runtime
            ->spawn_blocking([audio = item.path] {
                const auto hits = mediascan::lyrics::find_sidecar_lyrics(audio);
                return mediascan::lyrics::lyrics_stamp(hits);
            })
            .join();
    } catch (...) {
        return std::nullopt;
    }
}

// The sidecars alone decide: true when they changed since the row was saved.
bool sidecars_changed(const LibrarySyncer& syncer, const ScannedFile& item) {
    auto stored = syncer.store->lyrics_stamp_of_path(item.path_text);
    // Without a stored stamp there is nothing to compare, so a failed lookup or an empty stamp
    // does not cause a new read.
    if (!stored || !stored->has_value()) {
        return false;
    }
    const auto now = current_lyrics_stamp(syncer, item);
    return now && *now != **stored;
}

}  // namespace

// Returns true only when a track was saved. Unchanged files, unreadable files and failed saves all
// give false.
bool apply_changed_path(const LibrarySyncer& syncer, const RootSyncConfig& config,
                        const ScannedFile& item, const TagReader& read) {
    store::SyncStore& store = *syncer.store;
    std::optional<domain::Track> row;
    // A failed lookup leaves the row empty, so the file is read as if its path were new.
    if (auto found = store.find_track_by_path(item.path_text); found) {
        row = std::move(*found);
    }
    // The row's own fields are compared first; the sidecar search, which needs a query and a pool
    // task, runs only when they match.
    if (row && unchanged_but_for_sidecars(*row, item) && !sidecars_changed(syncer, item)) {
        return false;
    }

    FileReadRequest request{item, syncer.folders, syncer.artist_separators->snapshot(), nullptr};
    ReadOutcome outcome =
        run_tag_reader_task(read, std::move(request), &syncer.runtime->blocking());
    // An unreadable file is kept as an issue with its reason, and the function stops before
    // anything is saved.
    if (const auto* skipped = std::get_if<Skipped>(&outcome)) {
        retire_unreadable_cue_track(store, item);
        if (auto recorded =
                store.record_file_issue(config.root_id, {item.path_text, skipped->reason});
            !recorded) {
            log::warn(kLibrarySyncTarget, "Could not record an unreadable file",
                      {{"error", recorded.error().display()}});
        }
        return false;
    }
    domain::Track& track = std::get<domain::Track>(outcome);
    // The file could be read, so an older issue is out of date whether or not the save below
    // succeeds.
    if (auto cleared = store.clear_file_issue(item.path_text); !cleared) {
        log::warn(kLibrarySyncTarget, "Could not clear a file issue",
                  {{"error", cleared.error().display()}});
    }
    // Only a path without a known row can be the new place of a moved track. This runs before the
    // save, which moves the track and its file key away.
    if (!row && track.file_key) {
        detect_track_move(store, config, item.path, item.path_text, *track.file_key);
    }
    store::TrackLocation location = build_track_location(config, item.path);
    if (auto saved =
            store.save_track({location.root_id, std::move(location.rel_path), std::move(track)});
        !saved) {
        log::error(
            kLibrarySyncTarget, "Failed to save track to the database",
            {{"path", mediascan::path_text_of(item.path)}, {"error", saved.error().display()}});
        return false;
    }
    return true;
}

// Soft-deletes the cue tracks of a file whose paths are not in the keep set; an empty set retires
// them all. True means at least one was retired.
bool retire_cue_tracks(store::SyncStore& store, std::string_view file,
                       const std::set<std::string>& keep) {
    auto tracks = store.cue_tracks_of_file(file);
    if (!tracks) {
        log::warn(kLibrarySyncTarget, "Could not list the cue tracks of a file",
                  {{"error", tracks.error().display()}});
        return false;
    }
    bool changed = false;
    for (const auto& [id, path] : *tracks) {
        if (keep.contains(path)) {
            continue;
        }
        if (auto deleted = store.soft_delete_track(id); !deleted) {
            log::warn(kLibrarySyncTarget, "Could not retire a cue track",
                      {{"error", deleted.error().display()}});
            // One failed deletion does not stop the rest, nor does it take back a change already
            // noted.
            continue;
        }
        changed = true;
    }
    return changed;
}

bool soft_delete_missing_tracks(store::SyncStore& store, std::string_view path) {
    auto found = store.find_track_by_path(path);
    // A row already marked missing gives false, so repeating the call reports no new change.
    if (!found || !found->has_value() || (*found)->missing_since) {
        return false;
    }
    if (auto deleted = store.soft_delete_track((*found)->id); !deleted) {
        log::error(kLibrarySyncTarget, "Failed to soft-delete missing track",
                   {{"path", path}, {"error", deleted.error().display()}});
        return false;
    }
    return true;
}

bool forget_path(store::SyncStore& store, const std::filesystem::path& path) {
    const std::string text = mediascan::path_text_of(path);
    if (auto cleared = store.clear_file_issue(text); !cleared) {
        log::warn(kLibrarySyncTarget, "Could not clear a file issue",
                  {{"error", cleared.error().display()}});
    }
    // Both results are stored before they are combined. Written as one expression with ||, a
    // retired cue track would skip the deletion of the file's own track.
    const bool retired = retire_cue_tracks(store, text, {});
    const bool deleted = soft_delete_missing_tracks(store, text);
    return retired || deleted;
}

}  // namespace zuno::core::librarysync
