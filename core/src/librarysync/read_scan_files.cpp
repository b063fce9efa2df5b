#include <thread>
#include <utility>

#include "librarysync/batch_writer.hpp"
#include "librarysync/reader_set.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/save_track_batch.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/core/librarysync/track_move.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {

using Reading = std::pair<ScannedFile, ReadOutcome>;
using domain::ScanPhase;

// The reader task of one file as the parts give it.
std::function<ReadOutcome(const FileReadRequest&)> reader_task_of(const LibrarySyncer& syncer,
                                                                  const ScanParts& parts) {
    if (parts.reader_task) {
        return parts.reader_task;
    }
    TagReader read = parts.read;
    if (!read) {
        auto reader = syncer.reader_parts
                          ? syncer.reader_parts
                          : program_reader_parts(std::make_shared<covers::Covers>(syncer.folders));
        read = library_file_reader(std::move(reader));
    }
    // The reader task already runs on the blocking pool: the read runs inside it.
    return [read = std::move(read)](const FileReadRequest& request) {
        return run_tag_reader_task(read, request, nullptr);
    };
}

unsigned processors_now(const ScanParts& parts) {
    return parts.processor_count ? parts.processor_count() : std::thread::hardware_concurrency();
}

// The stores run off the readers at once: half as many as the readers, at least one.
std::size_t cover_stores_elsewhere(std::size_t readers) {
    return std::max<std::size_t>(readers / 2, 1);
}

}  // namespace

std::size_t reader_limit(unsigned processors) noexcept {
    if (processors <= 2) {
        return 1;
    }
    return std::min<std::size_t>(processors - 1, 4);
}

std::optional<ReadPhaseResult> read_scan_files(
    const LibrarySyncer& syncer, const RootSyncConfig& config,
    const std::vector<const ScannedFile*>& to_read,
    const std::unordered_map<std::string, store::ActivePath>& known_paths,
    ScanProgressReporter& progress, const runtime::CancellationToken& cancel,
    const ScanParts& parts, std::shared_ptr<const mediascan::lyrics::SidecarIndex> sidecars) {
    // Shared with the reader tasks: a read under way at a cancellation outlives this call.
    const auto task = std::make_shared<const std::function<ReadOutcome(const FileReadRequest&)>>(
        reader_task_of(syncer, parts));
    store::SyncStore& store = *syncer.store;
    // Declared before the readers: leaving early drops the readers first, then waits for the
    // batch under way.
    BatchWriter writer(syncer.runtime->blocking(), store);
    ReaderSet<Reading> readers(syncer.runtime->blocking(), cancel);
    std::size_t next = 0;
    std::uint64_t processed = 0;
    const std::uint64_t total = to_read.size();
    std::vector<store::ScannedTrack> batch;
    batch.reserve(kScanBatchSize);
    // The tracks of the batch whose covers are still being stored.
    std::vector<BatchWriter::Pending> pending;
    // A picture's store goes to the pool, a few at a time, while its reader reads on: the
    // store's flushes to the disk then no longer hold a reader.
    const auto cover_stage = std::make_shared<CoverStage>(
        [&pool = syncer.runtime->blocking()](std::function<void()> task) {
            return pool.post(std::move(task));
        },
        cover_stores_elsewhere(reader_limit(processors_now(parts))));
    ReadPhaseResult result;

    // The saving phase is reported when a batch is handed over; the readers go on while it is
    // written, and the next batches queue behind it.
    const auto save_batch = [&] {
        if (!batch.empty()) {
            progress.report_scan_progress(ScanPhase::Saving, processed, total, true);
        }
        result.saved += writer.start(batch, pending);
    };
    for (;;) {
        while (next < to_read.size() && readers.size() < reader_limit(processors_now(parts))) {
            FileReadRequest request{*to_read[next++], syncer.folders,
                                    syncer.artist_separators->snapshot(), sidecars, cover_stage};
            readers.spawn([task, request = std::move(request)]() mutable {
                ReadOutcome outcome = (*task)(request);
                return Reading(std::move(request.item), std::move(outcome));
            });
        }
        auto step = readers.wait_next();
        if (step.kind == ReaderSet<Reading>::Next::Kind::Cancelled) {
            return std::nullopt;
        }
        if (step.kind == ReaderSet<Reading>::Next::Kind::Empty) {
            save_batch();
            result.saved += writer.finish();
            return result;
        }
        ++processed;
        auto& finished = *step.finished;
        if (!finished) {
            domain::log::warn(kLibrarySyncTarget, "A file reader task failed",
                              {{"error", finished.error()}});
        } else if (auto* skipped = std::get_if<Skipped>(&finished->second)) {
            const ScannedFile& file = finished->first;
            retire_unreadable_cue_track(store, file);
            if (result.issues.size() < kMaxScanIssues) {
                result.issues.push_back({file.path_text, skipped->reason});
            }
        } else {
            const ScannedFile& file = finished->first;
            auto& track = std::get<domain::Track>(finished->second);
            if (!known_paths.contains(file.path_text) && track.file_key) {
                detect_track_move(store, config, file.path, file.path_text, *track.file_key);
            }
            if (auto cover = cover_stage->take(file.path_text)) {
                pending.push_back({batch.size(), std::move(*cover)});
            }
            store::TrackLocation location = build_track_location(config, file.path);
            batch.push_back({location.root_id, std::move(location.rel_path), std::move(track)});
        }
        if (batch.size() >= kScanBatchSize) {
            save_batch();
        } else {
            progress.report_scan_progress(ScanPhase::Reading, processed, total, false);
        }
    }
}

}  // namespace zuno::core::librarysync
