#pragma once
// The database-facing steps that turn one reported path into track rows between full scans:
// bring one item's row up to date, or retire the rows of a path that is gone or no longer
// wanted. Each answers whether it changed the library; the caller emits `library:changed` once
// per batch. Blocking, on the root's service thread; reads and the sidecar stamp run on the
// blocking pool. Every failure is logged and stays inside its step.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/scanned_file.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/core/librarysync/tag_reader_task.hpp"

namespace zuno::core::librarysync {

// Reads the item again unless its row is present, complete and unchanged (size, time, file key,
// and the stamp of its sidecar lyrics), then saves it, keeping its file issue in step; a new
// path whose content matches a missing track moves that track first. True only when a track was
// saved. `read` is the tag reader (run through the tag reader task).
bool apply_changed_path(const LibrarySyncer& syncer, const RootSyncConfig& config,
                        const ScannedFile& item, const TagReader& read);

// Soft-deletes the CUE tracks of the audio file `file` (present ones only) whose path is not in
// `keep`. True when one was soft-deleted.
bool retire_cue_tracks(store::SyncStore& store, std::string_view file,
                       const std::set<std::string>& keep);

// Soft-deletes the present track at `path`. True when it did.
bool soft_delete_missing_tracks(store::SyncStore& store, std::string_view path);

// For a path that is gone or ignored: its file issue cleared, its CUE tracks retired and its
// own track soft-deleted. True when a track was soft-deleted.
bool forget_path(store::SyncStore& store, const std::filesystem::path& path);

}  // namespace zuno::core::librarysync
