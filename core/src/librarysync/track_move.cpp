/*
 * Recognises a file that turned up under a new path as a known track, so that its row is relocated
 * instead of a new one being made. Candidates come from the store by file key and are taken as
 * moved only if their old file is gone. A separate step retires the row of a cue track that can no
 * longer be read.
 */
#include "zuno/core/librarysync/track_move.hpp"

#include <sys/stat.h>

#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace log = domain::log;

// A cue track's stored path names a track within a file, so the file part is split off first.
// lstat does not follow links: a link whose target is gone still counts as existing.
bool still_exists(std::string_view stored_path) {
    const std::string file = domain::cue::split_cue_track_path(stored_path).file;
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0;
}

}  // namespace

// With root /music, /music/a/b.flac is stored as a/b.flac, while a path outside the root keeps its
// full text. The root path itself would give ".", which names no file, and also falls through to
// the full text. The comparison is made on the path's text, without reading the disk.
store::TrackLocation build_track_location(const RootSyncConfig& config,
                                          const stdfs::path& audio_path) {
    if (::zuno::fs::lies_inside(audio_path, config.root)) {
        const stdfs::path relative = audio_path.lexically_relative(config.root);
        if (!relative.empty() && relative != ".") {
            return store::TrackLocation{config.root_id, mediascan::path_text_of(relative)};
        }
    }
    return store::TrackLocation{config.root_id, mediascan::path_text_of(audio_path)};
}

// Answers true once a row has been relocated. A failed lookup answers false, so the caller can go
// on with the file as a new one.
bool detect_track_move(store::SyncStore& store, const RootSyncConfig& config,
                       const stdfs::path& audio_path, std::string_view track_path,
                       std::string_view file_key) {
    auto candidates = store.find_tracks_by_file_key(file_key);
    if (!candidates) {
        log::warn(kLibrarySyncTarget, "Could not look up the file key; treating the file as new",
                  {{"error", candidates.error().display()}});
        return false;
    }
    for (const store::FileKeyMatch& candidate : *candidates) {
        // An offline root's files cannot be shown to be gone, a row with this same path has not
        // moved, and an old file that still exists makes this one a copy. The cheap tests come
        // first, sparing the lstat.
        if (candidate.root_offline || candidate.path == track_path ||
            still_exists(candidate.path)) {
            continue;
        }
        const store::TrackLocation location = build_track_location(config, audio_path);
        auto moved = store.relocate_track(candidate.id, location, track_path);
        // A store failure, like an answer of false, only moves on to the next candidate.
        if (!moved) {
            log::warn(kLibrarySyncTarget, "Could not record a track move",
                      {{"error", moved.error().display()}});
            continue;
        }
        if (*moved) {
            log::info(kLibrarySyncTarget, "Track moved",
                      {{"track_id", candidate.id},
                       {"from", candidate.path},
                       {"to", mediascan::path_text_of(audio_path)}});
            return true;
        }
    }
    return false;
}

// Items without cue data are left alone.
void retire_unreadable_cue_track(store::SyncStore& store, const ScannedFile& item) {
    if (!item.cue) {
        return;
    }
    auto found = store.find_track_by_path(item.path_text);
    // A failed lookup, no row, or a row already marked missing leaves nothing to retire; the last
    // case also keeps the existing `missing_since`.
    if (!found || !found->has_value() || (*found)->missing_since.has_value()) {
        return;
    }
    (void)store.soft_delete_track((*found)->id);
}

}  // namespace zuno::core::librarysync
