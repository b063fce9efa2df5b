#pragma once
// The full scan of one library root: list the root, compare the listing with the stored state,
// have the new and changed files read by up to four readers and saved in batches of 500, mark
// the tracks whose files are gone as missing, and record the scan time. A blocking function on
// its caller's thread (the root's service thread); the walk and the readers run on the blocking
// pool (the syncer's runtime must be set). It never fails as a whole: every problem is logged and
// shows in the summary.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/scan_progress.hpp"
#include "zuno/core/librarysync/scan_summary.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/core/librarysync/tag_reader_task.hpp"
#include "zuno/core/librarysync/walk_library_root.hpp"
#include "zuno/core/runtime/cancellation.hpp"

namespace zuno::core::librarysync {

inline constexpr std::size_t kScanBatchSize = 500;

// What tests replace; the defaults are the program's own.
struct ScanParts {
    // Reads one file; empty: `read_library_file` over the syncer's reader parts.
    TagReader read;
    // The whole reader task of one file, run on the blocking pool; empty: the tag reader task
    // over `read`. A throw out of it is a reader task that ended abnormally.
    std::function<ReadOutcome(const FileReadRequest&)> reader_task;
    // The processors the system reports, 0 when it cannot tell; asked before each reader starts.
    // Empty: std::thread::hardware_concurrency.
    std::function<unsigned()> processor_count;
    WalkSettings walk;
};

// Readers at once for a processor count: one less than the count, at least 1 and at most 4
// (1 when the count is unknown).
std::size_t reader_limit(unsigned processors) noexcept;

ScanSummary scan_library_root(const LibrarySyncer& syncer, const RootSyncConfig& config,
                              ScanProgressReporter& progress,
                              const runtime::CancellationToken& cancel,
                              const ScanParts& parts = {});

// The reading phase: the files read by the readers, in completion order; moves detected before
// a new path is saved; tracks saved in batches of `kScanBatchSize`. None when cancelled (the
// unsaved batch and the issues are dropped; batches saved before stay). The readers look the
// sidecar lyrics up in `sidecars`, the walk's index, when it is given.
struct ReadPhaseResult {
    std::vector<store::ScanIssue> issues;
    std::uint64_t saved = 0;
};
std::optional<ReadPhaseResult> read_scan_files(
    const LibrarySyncer& syncer, const RootSyncConfig& config,
    const std::vector<const ScannedFile*>& to_read,
    const std::unordered_map<std::string, store::ActivePath>& known_paths,
    ScanProgressReporter& progress, const runtime::CancellationToken& cancel,
    const ScanParts& parts,
    std::shared_ptr<const mediascan::lyrics::SidecarIndex> sidecars = nullptr);

}  // namespace zuno::core::librarysync
