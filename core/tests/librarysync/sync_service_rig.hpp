#pragma once
// A root's sync service running on a thread of its own over a scan rig (real library.db, real
// inotify, generated audio files), with short intervals, a count of the batch's reads per path
// and plain-SQL looks at the tracks.
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "librarysync/sync_waiting.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/root_availability.hpp"
#include "zuno/core/librarysync/root_sync.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync::testing {

// The steady clock moved on by hand: a test jumps it past an interval instead of waiting the
// interval out. Read by the service's thread while the test moves it.
class JumpingClock final : public runtime::Clock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now() + ahead_.load(); }
    void jump(std::chrono::steady_clock::duration by) { ahead_ = ahead_.load() + by; }

  private:
    std::atomic<std::chrono::steady_clock::duration> ahead_{};
};

class SyncServiceRig {
  public:
    SyncServiceRig() {
        using std::chrono::milliseconds;
        parts.timings.start_delay = milliseconds(10);
        parts.timings.offline_wait = milliseconds(100);
        parts.timings.safety_interval = std::chrono::seconds(600);
        parts.timings.unwatched_safety_interval = std::chrono::seconds(600);
        parts.timings.availability_interval = milliseconds(150);
        parts.timings.debounce = {milliseconds(150), milliseconds(600)};
        parts.timings.probe_limit = std::chrono::seconds(2);
        auto real = library_file_reader(
            program_reader_parts(std::make_shared<covers::Covers>(rig.syncer().folders)));
        parts.apply.read = [this, real](const FileReadRequest& request) -> ReadOutcome {
            {
                std::lock_guard lock(mutex_);
                ++reads_[request.item.path];
            }
            return real(request);
        };
    }
    ~SyncServiceRig() { stop(); }
    SyncServiceRig(const SyncServiceRig&) = delete;
    SyncServiceRig& operator=(const SyncServiceRig&) = delete;

    void start() {
        ended_ = std::async(std::launch::async, [this] {
            run_root_sync(rig.syncer(), rig.config(), cancel_.token(), parts);
        });
    }
    // Fires the service's cancellation and returns.
    void cancel() { cancel_.cancel(); }
    // Cancels the service; true when it ended within a generous guard.
    bool stop() {
        cancel_.cancel();
        if (!ended_.valid()) {
            return true;
        }
        const bool ended = ended_.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        if (ended) {
            ended_.get();
        }
        return ended;
    }

    std::size_t scans_completed() {
        std::size_t n = 0;
        for (const auto& event : rig.events().events()) {
            n += std::holds_alternative<ipc::events::DomainScanComplete>(event) ? 1 : 0;
        }
        return n;
    }
    std::size_t library_changes() {
        std::size_t n = 0;
        for (const auto& event : rig.events().events()) {
            n += std::holds_alternative<ipc::events::DomainLibraryChanged>(event) ? 1 : 0;
        }
        return n;
    }
    // Started and through its start-up scan.
    bool serving() {
        return holds_within([&] { return scans_completed() >= 1; });
    }
    int reads_of(const stdfs::path& path) {
        std::lock_guard lock(mutex_);
        const auto found = reads_.find(path);
        return found == reads_.end() ? 0 : found->second;
    }

    // "id|title|missing|root_offline" of the track at the path, or "none".
    std::string track(const stdfs::path& path) {
        const auto rows = sql().rows(
            "SELECT id || '|' || title || '|' || (missing_since IS NOT NULL) || '|' || "
            "root_offline FROM tracks WHERE path = '" +
            path.string() + "'");
        return rows.empty() ? "none" : rows.front();
    }
    bool track_is(const stdfs::path& path, const std::string& expected) {
        return holds_within([&] { return track(path) == expected; });
    }
    std::string root_status() {
        return sql()
            .rows("SELECT status FROM library_roots WHERE id = " + std::to_string(rig.root_id()))
            .front();
    }
    zuno::testing::SqlFile& sql() {
        if (!sql_) {
            sql_ = std::make_unique<zuno::testing::SqlFile>(rig.folder() / "library.db");
        }
        return *sql_;
    }
    std::string watcher_thread() const { return "zuno-watch-" + std::to_string(rig.root_id()); }
    const stdfs::path& music() const { return rig.music(); }

    ScanRig rig{"zuno-sync-service"};
    // A clock a test may give the service (parts.clock); it outlives the service's thread.
    JumpingClock clock;
    RootSyncParts parts;

  private:
    runtime::CancellationSource cancel_;
    std::future<void> ended_;
    std::mutex mutex_;
    std::map<stdfs::path, int> reads_;
    std::unique_ptr<zuno::testing::SqlFile> sql_;
};

}  // namespace zuno::core::librarysync::testing
