#pragma once
// Applying a batch of reported paths between full scans: each changed CUE sheet or lyrics file is
// turned into the audio files it belongs to, then every audio path is forgotten, skipped or read
// again on its own. One `library:changed` goes out per batch that changed something. A blocking
// function on the root's service thread; listings, the CUE lookup and the sidecar stamp run on
// the blocking pool, reads one at a time through the tag reader task.
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/core/librarysync/tag_reader_task.hpp"
#include "zuno/core/runtime/cancellation.hpp"

namespace zuno::core::librarysync {

inline constexpr std::size_t kMaxChangeDepth = 32;
inline constexpr std::size_t kMaxSidecarAudioPaths = 1'000;

struct ChangeApplyParts {
    // Reads one file; empty: `read_library_file` over the syncer's reader parts.
    TagReader read;
    // Whether the root folder can be reached, asked when a reported path is gone. Empty:
    // `probe_root_reachable` on the syncer's runtime.
    std::function<bool(const std::filesystem::path& root)> probe_root_reachable;
};

// The paths of a batch by kind.
struct PendingPaths {
    std::vector<std::filesystem::path> audio;
    std::vector<std::filesystem::path> sidecars;  // CUE sheets and lyrics files
};

// Sorts reported paths by their names: an audio extension makes an audio path; "cue" or a lyrics
// extension a sidecar path; anything else is dropped.
PendingPaths classify_reported_paths(std::span<const std::filesystem::path> paths);

// One audio path: forgotten when it is hidden, excluded or gone from a reachable root; left
// alone when it is outside the root, deeper than 32 names, a folder or link, or its name cannot
// be stored; otherwise applied as a plain file or as the CUE tracks it is cut into. True when
// the library changed.
bool process_changed_path(const LibrarySyncer& syncer, const RootSyncConfig& config,
                          const std::filesystem::path& path, const ChangeApplyParts& parts = {});

// The batch: the sidecars resolved (at most 1,000 audio paths added), then each audio path in
// turn, cancellation looked at before each. Emits `library:changed` once when the batch changed
// something and was not cancelled. True when it emitted.
bool flush_pending_paths(const LibrarySyncer& syncer, const RootSyncConfig& config,
                         PendingPaths pending, const runtime::CancellationToken& cancel,
                         const ChangeApplyParts& parts = {});

// `classify_reported_paths` then `flush_pending_paths`.
bool apply_path_batch(const LibrarySyncer& syncer, const RootSyncConfig& config,
                      std::span<const std::filesystem::path> paths,
                      const runtime::CancellationToken& cancel, const ChangeApplyParts& parts = {});

}  // namespace zuno::core::librarysync
