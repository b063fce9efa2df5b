/*
 * Runs one complete pass over a library root and does the bookkeeping after it. The scan yields a
 * summary, which is stored as a run record, announced through events and then used to bring the
 * ledger up to date. The ledger's changed rows finally decide whether a daily snapshot is
 * attempted. The entries in parts replace the clock, the scan, the trim and the snapshot's day
 * when they are set. Failures to store are logged and do not stop the later steps, except that a
 * failed ledger sync leaves no snapshot.
 */
#include "zuno/core/librarysync/run_full_scan.hpp"

#include <malloc.h>

#include "zuno/core/librarysync/cover_cache_trim.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {

namespace log = domain::log;
using ipc::events::DomainLibraryChanged;
using ipc::events::DomainScanComplete;

void emit(const LibrarySyncer& syncer, ipc::events::DomainEvent event) {
    if (syncer.events) {
        syncer.events->emit(std::move(event));
    }
}

store::ScanRunSummary run_record(const ScanSummary& summary, std::int64_t duration_ms) {
    store::ScanRunSummary record;
    record.duration_ms = duration_ms;
    record.files_seen = store::saturating_count(summary.files_seen);
    record.files_read = store::saturating_count(summary.files_read);
    record.files_saved = store::saturating_count(summary.files_saved);
    record.files_missing = store::saturating_count(summary.files_missing);
    record.complete = summary.complete;
    return record;
}

// The ledger rows the synchronisation changed; none when nothing is to be snapshot.
std::optional<std::uint64_t> sync_ledger(store::SyncStore& store, bool changed) {
    // After a changing scan the sync runs without asking; an unchanged one asks first, since
    // earlier changes may still be waiting.
    if (!changed) {
        auto needed = store.ledger_needs_sync();
        if (needed && !*needed) {
            return std::nullopt;  // a failed check synchronises anyway, without a word
        }
    }
    auto synced = store.sync_library_ledger();
    if (!synced) {
        log::warn(kLibrarySyncTarget, "Could not update the library ledger",
                  {{"error", synced.error().display()}});
        return std::nullopt;
    }
    return *synced;
}

}  // namespace

std::int64_t elapsed_whole_ms(runtime::Clock::TimePoint start,
                              runtime::Clock::TimePoint end) noexcept {
    // A clock that stood still or went back gives 0 instead of a negative duration. Otherwise the
    // fraction is cut off: 1999.9 ms becomes 1999.
    if (end <= start) {
        return 0;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

void run_full_scan(const LibrarySyncer& syncer, const RootSyncConfig& config,
                   const runtime::CancellationToken& cancel, bool announce,
                   const FullScanParts& parts) {
    const runtime::SteadyClock steady;
    // The fallback clock is a local of this function, so the reference stays valid for the
    // reporter too.
    const runtime::Clock& clock = parts.clock ? *parts.clock : steady;
    ScanProgressReporter progress(syncer.events, announce, clock);
    const auto start = clock.now();
    const ScanSummary summary =
        parts.run_scan ? parts.run_scan(progress, cancel)
                       : scan_library_root(syncer, config, progress, cancel, parts.scan);
    // The walk's lists and the stored state are freed by now; most of their pages would stay
    // with the allocator, under the ledger's rows read next, unless given back.
    ::malloc_trim(0);
    // A cancelled scan leaves no run record, sends no completion event and does not touch the
    // ledger.
    if (cancel.is_cancelled()) {
        return;
    }
    store::SyncStore& store = *syncer.store;
    const auto record = run_record(summary, elapsed_whole_ms(start, clock.now()));
    if (auto recorded = store.record_scan_result(config.root_id, record, summary.issues);
        !recorded) {
        log::warn(kLibrarySyncTarget, "Could not record the scan result",
                  {{"error", recorded.error().display()}});
    }
    if (summary.changed) {
        emit(syncer, DomainLibraryChanged{});
        if (parts.spawn_trim) {
            parts.spawn_trim();
        } else {
            spawn_cover_cache_trim(syncer);
        }
    }
    // Only cancellation returns before this point, so the event is also sent for a scan whose
    // summary is not complete.
    if (announce) {
        emit(syncer, DomainScanComplete{summary.files_seen});
    }
    const auto changed_rows = sync_ledger(store, summary.changed);
    // Zero changed rows still go on to the snapshot check; only a sync that was skipped or failed
    // stops here. The runtime supplies the blocking pool the snapshot needs.
    if (!changed_rows || syncer.runtime == nullptr || !syncer.folders) {
        return;
    }
    const ledger::LocalDayClock system_today;
    ledger::snapshot_ledger_if_due(
        *changed_rows,
        ledger::DailySnapshotContext{*syncer.folders, store, syncer.runtime->blocking(),
                                     parts.today ? *parts.today : system_today,
                                     syncer.ledger_snapshots_keep->load(), parts.write_snapshot});
    // The snapshot's rows and document are freed too: their pages go back the same way.
    ::malloc_trim(0);
}

}  // namespace zuno::core::librarysync
