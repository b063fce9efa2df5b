#pragma once
// What both ways of bringing files into the library do around a read: where a file's track is
// stored, recognising a moved or renamed file by its content key before it would become a new
// track, and retiring a CUE track that can no longer be read.
#include <filesystem>
#include <string_view>

#include "zuno/core/librarysync/scanned_file.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/store/sync_store.hpp"

namespace zuno::core::librarysync {

// The audio file's path relative to the root (compared component by component), or the whole
// path when it is not under it, as lossy text; with the root's id. Pure.
store::TrackLocation build_track_location(const RootSyncConfig& config,
                                          const std::filesystem::path& audio_path);

// For a track path that has no track yet: the first stored track with `file_key` (lowest id
// first) that is not on an offline root, is not at `track_path` already and whose audio file is
// gone (lstat) is moved onto `track_path`, logging "Track moved". True when a track moved.
// Failures are logged and make the file a new track.
bool detect_track_move(store::SyncStore& store, const RootSyncConfig& config,
                       const std::filesystem::path& audio_path, std::string_view track_path,
                       std::string_view file_key);

// For a CUE track whose read was skipped: its stored track, when present, is marked missing.
// Nothing for a plain file; store failures are ignored and nothing is logged.
void retire_unreadable_cue_track(store::SyncStore& store, const ScannedFile& item);

}  // namespace zuno::core::librarysync
