/*
 * Runs the real sync code against a real database while letting a test watch it and break it at
 * chosen points. ScanRig builds the folders, the store and the syncer; the syncer reaches the
 * database only through SyncStoreDecorator and reports to RecordingEventSink. A test sets hooks on
 * the decorator or the sink before a scan, runs it, then reads the counters and events. Those
 * hooks can run on the scan's own threads, so whatever they touch must be fit for that. Counters
 * are not reset between scans.
 */
#pragma once
// A library sync rig for scan tests: a real library.db in a temporary folder with one root, the
// program's folders under it, a runtime, a recording event sink, a manual clock and a decorator
// over the store's SyncStore that counts calls and can make some of them fail.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::librarysync::testing {

namespace stdfs = std::filesystem;

// Keeps every event in the order it arrived. The readers return copies, so a test can go through
// them while a scan is still adding more.
class RecordingEventSink final : public ipc::events::EventSink {
  public:
    // Called with each event before it is kept.
    std::function<void(const ipc::events::DomainEvent&)> on_emit;

    void emit(ipc::events::DomainEvent event) override {
        // Runs outside the lock, so the callback may call events() or progress() on this sink
        // without blocking itself. The event at hand is not among them yet.
        if (on_emit) {
            on_emit(event);
        }
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<ipc::events::DomainEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<ipc::events::DomainScanProgress> progress() const {
        std::vector<ipc::events::DomainScanProgress> out;
        // Goes through events(), which takes the lock and copies; the mutex is not recursive, so
        // it must not be held here as well.
        for (const auto& event : events()) {
            if (const auto* p = std::get_if<ipc::events::DomainScanProgress>(&event)) {
                out.push_back(*p);
            }
        }
        return out;
    }
    std::size_t count_phase(domain::ScanPhase phase) const {
        std::size_t n = 0;
        for (const auto& p : progress()) {
            n += p.phase == phase ? 1 : 0;
        }
        return n;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<ipc::events::DomainEvent> events_;
};

// Time moves only when a test says so, which lets the throttle be checked to the millisecond
// without sleeping. A negative step is allowed and sets the clock back.
class ManualClock final : public runtime::Clock {
  public:
    TimePoint now() const override { return now_; }
    void advance(std::chrono::steady_clock::duration by) { now_ += by; }

  private:
    // Starting at one hour leaves room to go backwards without passing below the clock's zero.
    TimePoint now_ = TimePoint(std::chrono::hours(1));
};

// Forwards every operation to the store's own SyncStore, counting some and failing others on
// demand.
class SyncStoreDecorator final : public store::SyncStore {
  public:
    explicit SyncStoreDecorator(std::shared_ptr<store::SyncStore> inner)
        : inner_(std::move(inner)) {}

    std::atomic<int> state_loads{0};
    // Called before each read of a root's stored state, on the reading thread (a test may hold
    // the scan there).
    std::function<void()> before_state_load;
    // A batch is listed even if its save then fails. Read it once the scan has returned, since
    // writers append to it under a private lock.
    std::vector<std::size_t> batch_sizes;  // each save_tracks call, in order
    // Called on the writing thread before each batch is saved (a test may hold the write).
    std::function<void()> before_batch_save;
    std::atomic<int> batch_saves_running{0};
    std::atomic<int> most_batch_saves_at_once{0};
    // The hooks that return bool answer true to make the call fail for that id or path. Left
    // empty, they let every call through to the store.
    std::function<bool(std::int64_t)> fail_soft_delete;
    // Asked for single saves and for each track of a batch, so one matching path fails both the
    // batch holding it and a later save of that track alone.
    std::function<bool(std::string_view)> fail_single_save;
    std::atomic<int> scan_marks{0};
    // The finish of a scan: each ledger and record call is written to the journal; the answers
    // can be replaced.
    std::function<void(std::string)> journal;
    bool fail_record = false;
    // When set, the answer is returned in place of the store's, which is then not asked. It may
    // hold an error as well as a value.
    std::optional<store::SyncResult<bool>> needs_sync_answer;
    std::optional<store::SyncResult<std::uint64_t>> sync_answer;
    bool fail_ledger_read = false;
    // Roots whose excludes cannot be read; every read of them is counted.
    std::function<bool(std::int64_t)> fail_excludes_of;
    std::atomic<int> excludes_reads{0};

    static domain::AppError failure(const char* code) {
        return domain::AppError(code, domain::Severity::High,
                                std::string("database operation failed (") + code + ")");
    }

    store::SyncResult<std::int64_t> upsert_library_root(std::string_view path) override {
        return inner_->upsert_library_root(path);
    }
    store::SyncResult<void> mark_root_scanned(std::int64_t root_id) override {
        // Counted before the store is asked, so the number tells how often a scan tried, whatever
        // came of it.
        ++scan_marks;
        return inner_->mark_root_scanned(root_id);
    }
    store::SyncResult<std::vector<std::string>> list_root_excludes(std::int64_t id) override {
        ++excludes_reads;
        if (fail_excludes_of && fail_excludes_of(id)) {
            return std::unexpected(failure("DB_LIST_ROOTS_FAILED"));
        }
        return inner_->list_root_excludes(id);
    }
    store::SyncResult<bool> set_root_online(std::int64_t id, bool online) override {
        return inner_->set_root_online(id, online);
    }
    store::SyncResult<void> save_track(const store::ScannedTrack& track) override {
        if (fail_single_save && fail_single_save(track.track.path)) {
            return std::unexpected(failure("DB_SAVE_TRACK_FAILED"));
        }
        return inner_->save_track(track);
    }
    store::SyncResult<std::optional<domain::Track>> find_track_by_path(
        std::string_view path) override {
        return inner_->find_track_by_path(path);
    }
    store::SyncResult<std::optional<std::int64_t>> lyrics_stamp_of_path(
        std::string_view path) override {
        return inner_->lyrics_stamp_of_path(path);
    }
    store::SyncResult<void> soft_delete_track(std::int64_t id) override {
        if (fail_soft_delete && fail_soft_delete(id)) {
            return std::unexpected(failure("DB_SOFT_DELETE_TRACK_FAILED"));
        }
        return inner_->soft_delete_track(id);
    }
    store::SyncResult<std::vector<std::pair<std::int64_t, std::string>>> cue_tracks_of_file(
        std::string_view path) override {
        return inner_->cue_tracks_of_file(path);
    }
    store::SyncResult<std::vector<store::FileKeyMatch>> find_tracks_by_file_key(
        std::string_view key) override {
        return inner_->find_tracks_by_file_key(key);
    }
    store::SyncResult<bool> relocate_track(std::int64_t id, const store::TrackLocation& target,
                                           std::string_view full_path) override {
        return inner_->relocate_track(id, target, full_path);
    }
    store::SyncResult<std::unordered_map<std::string, store::ActivePath>> list_active_paths(
        std::int64_t root_id) override {
        // Counted before the hook runs, so a load that a test is holding already shows in the
        // number.
        ++state_loads;
        if (before_state_load) {
            before_state_load();
        }
        return inner_->list_active_paths(root_id);
    }
    store::SyncResult<void> save_tracks(std::span<const store::ScannedTrack> tracks) override {
        const int running = ++batch_saves_running;
        // Takes the batch off the running count on every way out, be it a refusal, the store's
        // answer or an exception from a hook.
        struct Done {
            std::atomic<int>& running;
            ~Done() { --running; }
        } done{batch_saves_running};
        // Raises the recorded maximum without a lock. With 2 running and a maximum of 1 it stores
        // 2; if another thread got in first, the failed exchange reloads the value and the loop
        // tries again, or stops once the maximum is no longer lower.
        for (int most = most_batch_saves_at_once.load();
             running > most && !most_batch_saves_at_once.compare_exchange_weak(most, running);) {
        }
        // Called after the counting above, so a save held here counts as running and a second one
        // would push the maximum to 2.
        if (before_batch_save) {
            before_batch_save();
        }
        {
            // Locked for the append alone. Held any longer, it would make batches wait for one
            // another and hide saves that overlap.
            std::lock_guard lock(mutex_);
            batch_sizes.push_back(tracks.size());
        }
        if (fail_single_save) {
            // The paths are checked before anything is forwarded, so a refused batch has written
            // none of its tracks.
            for (const auto& t : tracks) {
                if (fail_single_save(t.track.path)) {
                    return std::unexpected(failure("DB_SAVE_TRACK_FAILED"));
                }
            }
        }
        return inner_->save_tracks(tracks);
    }
    store::SyncResult<std::uint64_t> sync_library_ledger() override {
        // The name goes into the journal before the call is answered, so calls that fail appear in
        // it too and the order can be checked.
        note("sync");
        return sync_answer ? *sync_answer : inner_->sync_library_ledger();
    }
    store::SyncResult<bool> ledger_needs_sync() override {
        note("needs");
        return needs_sync_answer ? *needs_sync_answer : inner_->ledger_needs_sync();
    }
    store::SyncResult<std::vector<store::LedgerRow>> read_ledger_rows(
        domain::LedgerExportFilter filter) override {
        note("read");
        if (fail_ledger_read) {
            return std::unexpected(failure("DB_LEDGER_READ_FAILED"));
        }
        return inner_->read_ledger_rows(filter);
    }
    store::SyncResult<void> record_scan_result(std::int64_t root_id,
                                               const store::ScanRunSummary& summary,
                                               std::span<const store::ScanIssue> issues) override {
        note("record");
        if (fail_record) {
            return std::unexpected(failure("DB_HEALTH_WRITE_FAILED"));
        }
        return inner_->record_scan_result(root_id, summary, issues);
    }
    store::SyncResult<void> record_file_issue(std::int64_t root_id,
                                              const store::ScanIssue& issue) override {
        return inner_->record_file_issue(root_id, issue);
    }
    store::SyncResult<void> clear_file_issue(std::string_view path) override {
        return inner_->clear_file_issue(path);
    }

  private:
    void note(std::string what) {
        if (journal) {
            journal(std::move(what));
        }
    }
    std::mutex mutex_;
    std::shared_ptr<store::SyncStore> inner_;
};

// A library.db with one root at `music`, and a syncer over it.
class ScanRig {
  public:
    // Leaves a syncer that is ready to scan, or throws if the database or its root cannot be set
    // up, so a test never runs on half a rig.
    explicit ScanRig(std::string_view prefix = "zuno-scan")
        : folder_(prefix), music_(folder_.path() / "music") {
        stdfs::create_directories(music_);
        auto opened = store::open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        // Added through the store itself and not through the decorator, so the setup leaves no
        // trace in the counters.
        root_id_ = add_root(music_);
        sync_ = std::make_shared<SyncStoreDecorator>(store::make_sync_store(store_));

        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = folder_.path() / "config";
        folders->local = folder_.path() / "local";
        folders->covers = folders->local / "covers";
        folders->backups = folders->config / "backups";
        // Creates "local" on the way, as the parent of the covers folder. The config and backups
        // folders are only named, not created.
        stdfs::create_directories(folders->covers);
        folders_ = folders;

        syncer_.folders = folders_;
        syncer_.store = sync_;
        syncer_.events = events_;
        // A plain pointer to a member: the syncer must not be used after the rig is gone, and a
        // copied rig would still point into the old one.
        syncer_.runtime = &runtime_;
    }
    // The body runs before any member is destroyed, so the pools are closed while the folder with
    // the database still exists.
    ~ScanRig() { store::close_store_pools(store_); }
    ScanRig(const ScanRig&) = delete;
    ScanRig& operator=(const ScanRig&) = delete;

    // Also gives a test further roots. It registers the path only and does not create the folder.
    std::int64_t add_root(const stdfs::path& path) {
        auto id = store::upsert_library_root(store_, path.string());
        if (!id) {
            throw std::runtime_error("could not add the root");
        }
        return *id;
    }

    RootSyncConfig config() const { return {music_, {}, root_id_}; }

    const stdfs::path& music() const { return music_; }
    const stdfs::path& folder() const { return folder_.path(); }
    store::Store& store() { return store_; }
    SyncStoreDecorator& sync() { return *sync_; }
    LibrarySyncer& syncer() { return syncer_; }
    RecordingEventSink& events() { return *events_; }
    ManualClock& clock() { return clock_; }
    std::int64_t root_id() const { return root_id_; }

  private:
    // Declared first and so destroyed last, after everything that may still have files open in it.
    zuno::testing::TempFolder folder_;
    stdfs::path music_;
    store::Store store_;
    std::int64_t root_id_ = 0;
    std::shared_ptr<SyncStoreDecorator> sync_;
    std::shared_ptr<const ipc::AppFolders> folders_;
    std::shared_ptr<RecordingEventSink> events_ = std::make_shared<RecordingEventSink>();
    ManualClock clock_;
    // Declared after the store, the sink and the clock, so it is torn down before them, while what
    // its work may use is still alive.
    runtime::AsyncRuntime runtime_{runtime::RuntimeOptions{2, {}}};
    LibrarySyncer syncer_;
};

}  // namespace zuno::core::librarysync::testing
