/*
 * Compares the files on disk under a root with the tracks in the store and brings the store into
 * line. The walk lists the files, needs_read picks those that are new or changed, and
 * read_scan_files reads and saves them. What the store holds but the walk did not see is then
 * soft-deleted. Each early return leaves summary.complete false, so a caller can tell a partial
 * scan from a finished one. Cleanup runs only after a walk without errors, because absence from a
 * partial list proves nothing.
 */
#include "zuno/core/librarysync/scan_library_root.hpp"

#include <exception>
#include <string_view>
#include <unordered_set>

#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {

namespace log = domain::log;
using domain::ScanPhase;
using StoredState = std::unordered_map<std::string, store::ActivePath>;

std::string walk_failure_text(const std::exception_ptr& failure) {
    try {
        // An exception_ptr gives no access to its exception, so it is thrown again to reach the
        // message.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown failure";
    }
}

// The walk on the blocking pool, waited for; none when the task itself failed.
std::optional<WalkOutcome> run_walk(const LibrarySyncer& syncer, const RootSyncConfig& config,
                                    const runtime::CancellationToken& cancel,
                                    const WalkSettings& settings) {
    try {
        return syncer.runtime
            ->spawn_blocking(
                [config, cancel, settings] { return walk_library_root(config, cancel, settings); })
            .join();
    } catch (...) {
        log::error(kLibrarySyncTarget, "The library walk task failed",
                   {{"error", walk_failure_text(std::current_exception())}});
        return std::nullopt;
    }
}

// The stamp of the sidecar files the walk found for this file, as its read would compute it.
std::int64_t walked_lyrics_stamp(const ScannedFile& file,
                                 const mediascan::lyrics::SidecarIndex& sidecars) {
    // Without candidates the stamp is 0.
    const auto candidates = mediascan::lyrics::sidecar_lyrics_candidates(file.path);
    if (!candidates) {
        return 0;
    }
    const auto hits = mediascan::lyrics::sidecar_index_lookup(*candidates, sidecars);
    return mediascan::lyrics::lyrics_stamp(hits);
}

bool needs_read(const ScannedFile& file, const StoredState& state, const WalkOutcome& walk) {
    // Merely a shortcut: with nothing stored, the lookup below would give the same answer for each
    // file.
    if (state.empty()) {
        return true;
    }
    const auto found = state.find(file.path_text);
    if (found == state.end()) {
        return true;
    }
    const store::ActivePath& stored = found->second;
    // Size and modification time stand in for the content: 5000 bytes stored and 5001 found means
    // a new read. A row marked missing is read even if both match, since the file is back.
    if (stored.missing || !stored.complete || stored.size_bytes != file.size_bytes ||
        stored.mtime_ms != file.mtime_ms) {
        return true;
    }
    // Editing a lyrics file leaves the audio file's size and time alone, so its stamp is compared
    // separately. A truncated index could lack entries and make unchanged files look changed, so
    // the comparison is skipped then.
    return !walk.sidecars_truncated &&
           walked_lyrics_stamp(file, walk.sidecars) != stored.lyrics_stamp;
}

}  // namespace

ScanSummary scan_library_root(const LibrarySyncer& syncer, const RootSyncConfig& config,
                              ScanProgressReporter& progress,
                              const runtime::CancellationToken& cancel, const ScanParts& parts) {
    ScanSummary summary;
    store::SyncStore& store = *syncer.store;
    const std::string root_text = mediascan::path_text_of(config.root);

    progress.report_scan_progress(ScanPhase::Walking, 0, 0, true);
    auto walked = run_walk(syncer, config, cancel, parts.walk);
    if (!walked || cancel.is_cancelled()) {
        return summary;
    }
    WalkOutcome& walk = *walked;
    summary.files_seen = walk.files.size();

    auto stored = store.list_active_paths(config.root_id);
    if (!stored) {
        log::error(kLibrarySyncTarget, "Could not load the stored library state; scan abandoned",
                   {{"error", stored.error().display()}});
        return summary;
    }
    // These pointers refer into walk.files, which must not be modified while they are in use.
    std::vector<const ScannedFile*> to_read;
    for (const ScannedFile& file : walk.files) {
        if (needs_read(file, *stored, walk)) {
            to_read.push_back(&file);
        }
    }

    if (!to_read.empty()) {
        progress.report_scan_progress(ScanPhase::Reading, 0, to_read.size(), true);
        // The readers find sidecar lyrics in the walk's index instead of listing each file's
        // folder again; an index the walk had to cut short would miss some, so they list then.
        std::shared_ptr<const mediascan::lyrics::SidecarIndex> sidecars;
        if (!walk.sidecars_truncated) {
            // The move empties the walk's index, so it must come after the needs_read loop, which
            // looks up stamps in it.
            sidecars =
                std::make_shared<const mediascan::lyrics::SidecarIndex>(std::move(walk.sidecars));
        }
        auto read = read_scan_files(syncer, config, to_read, *stored, progress, cancel, parts,
                                    std::move(sidecars));
        if (!read) {
            return summary;
        }
        summary.issues = std::move(read->issues);
        summary.files_read = to_read.size();
        summary.files_saved = read->saved;
        summary.changed = read->saved != 0;
    }

    // Files the walk could not reach would look deleted, so nothing is marked missing after a
    // traversal error.
    if (walk.incomplete) {
        log::warn(kLibrarySyncTarget,
                  "Library scan completed with traversal errors; skipping cleanup",
                  {{"path", root_text}});
        return summary;
    }
    // The reads have saved rows since the state was loaded, so it is fetched again. If nothing was
    // read, the first copy still serves.
    if (!to_read.empty()) {
        stored = store.list_active_paths(config.root_id);
        if (!stored) {
            log::error(kLibrarySyncTarget, "Failed to list active tracks for cleanup",
                       {{"error", stored.error().display()}});
            return summary;
        }
    }

    // The set holds views of the strings in walk.files, and the list below holds views of the keys
    // in stored; neither container may change from here on.
    std::unordered_set<std::string_view> seen;
    seen.reserve(walk.files.size());
    for (const ScannedFile& file : walk.files) {
        seen.insert(file.path_text);
    }
    std::vector<std::pair<std::int64_t, std::string_view>> missing;
    // With a, b and c stored, c already marked missing, and only a found by the walk, just b is
    // collected.
    for (const auto& [path, state] : *stored) {
        if (!state.missing && !seen.contains(path)) {
            missing.emplace_back(state.id, path);
        }
    }
    // An unmounted disk can leave an empty folder behind, and cleaning up then would delete every
    // active track of the root. The summary stays incomplete in that case.
    if (!missing.empty() && seen.empty()) {
        log::warn(kLibrarySyncTarget,
                  "The library root is empty; keeping its tracks instead of marking them missing",
                  {{"path", root_text}});
        return summary;
    }
    for (const auto& [id, path] : missing) {
        // Stopping between two deletions keeps those already made and their count, but the scan
        // does not become complete.
        if (cancel.is_cancelled()) {
            return summary;
        }
        auto deleted = store.soft_delete_track(id);
        // After a failure the row stays active, so a later cleanup finds it missing again.
        if (!deleted) {
            log::error(kLibrarySyncTarget, "Failed to soft-delete missing track",
                       {{"path", path}, {"error", deleted.error().display()}});
            continue;
        }
        summary.changed = true;
        ++summary.files_missing;
    }
    summary.complete = true;
    if (auto marked = store.mark_root_scanned(config.root_id); !marked) {
        log::warn(kLibrarySyncTarget, "Failed to record the scan time of the library root",
                  {{"error", marked.error().display()}});
    }
    return summary;
}

}  // namespace zuno::core::librarysync
