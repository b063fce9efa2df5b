/*
 * Keeps one library root in step with its folder until the sync is cancelled or the root cannot be
 * reached. The watcher's thread sends paths into a bounded channel; the loop takes them out,
 * gathers them in a batch and flushes it when its time has come, while two timers drive the
 * reachability check and the full rescan. The watch is set up before the first full scan, and
 * paths are taken only after that scan. Without a watcher the same loop goes on with its timers
 * and a different rescan interval.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <random>

#include "lib/inotify/folder_watcher.hpp"
#include "librarysync/forward_watch_event.hpp"
#include "librarysync/sync_waits.hpp"
#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/librarysync/root_availability.hpp"
#include "zuno/core/librarysync/root_sync.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace log = domain::log;
using TimePoint = runtime::Clock::TimePoint;

enum class SyncSource { Cancel, Availability, Safety, Path, Flush };

// A periodic timer whose first tick was taken when it was made; ticks missed while the loop
// was busy come back to back.
struct SyncInterval {
    TimePoint next;
    std::chrono::steady_clock::duration period;

    bool due(TimePoint now) const { return now >= next; }
    // With a period of 60 s and `next` at 60, a loop busy until 190 ticks for 60, 120 and 180;
    // `next` is then 240 and the timer rests.
    void tick() { next += period; }
};

// Runs `work` on the syncer's blocking pool and waits for it; on the calling thread without a
// runtime, or when the pool has stopped.
void wait_on_blocking_pool(const LibrarySyncer& syncer, const std::function<void()>& work) {
    if (syncer.runtime != nullptr) {
        try {
            // Capturing `work` by reference holds only because join() keeps this call waiting for
            // the task.
            syncer.runtime->spawn_blocking([&work] { work(); }).join();
            return;
        } catch (const std::future_error&) {
            // the pool dropped it: do it here
        } catch (...) {
            // Anything else thrown, by the work for instance, is dropped here; falling through
            // would start the work a second time.
            return;
        }
    }
    work();
}

// The loop's watcher, with the channel's receiving end: closed first on every way out, so that
// a watcher thread blocked in a send wakes before the watcher is stopped and joined.
class WatchedRoot {
  public:
    explicit WatchedRoot(std::shared_ptr<PathChannel> channel) : channel_(std::move(channel)) {}
    WatchedRoot(const WatchedRoot&) = delete;
    WatchedRoot& operator=(const WatchedRoot&) = delete;
    ~WatchedRoot() { end(); }

    void end() {
        channel_->close_receiver();
        watcher_.reset();
    }

    bool start(std::int64_t root_id) {
        auto started =
            inotify::FolderWatcher::start("zuno-watch-" + std::to_string(root_id),
                                          [channel = channel_](inotify::WatchReport report) {
                                              forward_watch_event(*channel, std::move(report));
                                          });
        if (!started) {
            log::warn(kLibrarySyncTarget,
                      "Could not start the file system watcher; the periodic rescan covers it",
                      {{"error", started.error().message()}});
            return false;
        }
        watcher_ = std::move(*started);
        // Holds a bare pointer, so it may be called only while `watcher_` keeps that watcher
        // alive.
        watch_ = [watcher = watcher_.get()](const stdfs::path& folder) {
            return watcher->watch(folder);
        };
        return true;
    }

    // Unlike end(), this leaves the channel open: the loop still sleeps on it and is woken through
    // it on cancellation. `watch_` is emptied first because it points at the watcher.
    void drop_watcher() {
        watch_ = nullptr;
        watcher_.reset();
    }

    bool watching() const { return watcher_ != nullptr; }
    const WatchFolder& watch() const { return watch_; }

  private:
    std::shared_ptr<PathChannel> channel_;
    std::unique_ptr<inotify::FolderWatcher> watcher_;
    WatchFolder watch_;
};

}  // namespace

// Blocks the calling thread. True means that an availability check could not reach the root, false
// that the sync was cancelled.
bool library_sync_loop(const LibrarySyncer& syncer, const RootSyncConfig& config,
                       const runtime::CancellationToken& cancel, const RootSyncParts& parts) {
    const runtime::SteadyClock steady;
    const runtime::Clock& clock = parts.clock ? *parts.clock : steady;
    const RootSyncTimings& timings = parts.timings;
    const auto probe = [&](const stdfs::path& root) {
        return parts.probe ? parts.probe(root)
                           : probe_root_reachable(syncer.runtime, root, timings.probe_limit);
    };
    // Copied so that a missing probe can be filled in: flushes then judge the root by the same
    // check as the availability timer.
    ChangeApplyParts apply = parts.apply;
    if (!apply.probe_root_reachable) {
        apply.probe_root_reachable = probe;
    }

    auto channel = std::make_shared<PathChannel>(kWatchChannelCapacity);
    if (parts.observe_channel) {
        parts.observe_channel(*channel);
    }
    WatchedRoot watched(channel);
    // A cancellation puts no path into the channel, so without this wake the loop would sleep on
    // until its next deadline.
    const auto wake = cancel.on_cancel([channel] { channel->wake_receiver(); });

    if (watched.start(config.root_id)) {
        if (auto root = watched.watch()(config.root); !root) {
            log::warn(kLibrarySyncTarget,
                      "Could not watch the library root; the periodic rescan covers it",
                      {{"path", domain::text::utf8_lossy(config.root.native())},
                       {"error", root.error().message()}});
            watched.drop_watcher();
        } else {
            wait_on_blocking_pool(syncer, [&] { watch_root_folder(watched.watch(), config); });
        }
    }

    // With the watch in place, changes made during this scan are reported already. They wait in
    // the channel, and once it is full the watcher's thread blocks until the loop below receives.
    run_full_scan(syncer, config, cancel, true, parts.scan);

    // Taken after the scan, so a long first scan does not use up the first intervals.
    const TimePoint started = clock.now();
    SyncInterval safety{
        started +
            (watched.watching() ? timings.safety_interval : timings.unwatched_safety_interval),
        watched.watching() ? timings.safety_interval : timings.unwatched_safety_interval};
    SyncInterval availability{started + timings.availability_interval,
                              timings.availability_interval};
    std::mt19937_64 random(random_seed());
    PendingBatch batch(random());
    // Keeps the address of the function inside `watched`, which has to outlive it; that function
    // is empty when no watcher runs.
    const IntakeContext intake{
        config, &watched.watch(), timings.debounce,
        [&syncer](const std::function<void()>& walk) { wait_on_blocking_pool(syncer, walk); }};

    for (;;) {
        const TimePoint now = clock.now();
        std::array<SyncSource, 5> ready{};
        std::size_t count = 0;
        if (cancel.is_cancelled()) {
            ready[count++] = SyncSource::Cancel;
        }
        if (availability.due(now)) {
            ready[count++] = SyncSource::Availability;
        }
        if (safety.due(now)) {
            ready[count++] = SyncSource::Safety;
        }
        if (channel->has_paths()) {
            ready[count++] = SyncSource::Path;
        }
        if (batch.flush_at && now >= *batch.flush_at) {
            ready[count++] = SyncSource::Flush;
        }
        if (count == 0) {
            TimePoint deadline = std::min(availability.next, safety.next);
            if (batch.flush_at) {
                deadline = std::min(deadline, *batch.flush_at);
            }
            // A path that arrives after the checks above is not missed, since wait() looks at the
            // queue under the lock before it sleeps. Whatever ends the wait, the sources are
            // checked afresh.
            channel->wait(steady_wake_at(clock, deadline));
            continue;
        }
        // The even draw keeps a steady stream of paths from starving the timers. Cancellation has
        // no priority: if only it and a path are ready, each is picked with a chance of one half.
        const SyncSource source =
            ready[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
        switch (source) {
            case SyncSource::Cancel:
                return false;
            case SyncSource::Availability:
                availability.tick();
                if (!probe(config.root)) {
                    return true;  // the watcher, the channel and the batch go with the loop
                }
                break;
            case SyncSource::Safety:
                safety.tick();
                log::info(kLibrarySyncTarget, "Running periodic library safety rescan");
                run_full_scan(syncer, config, cancel, false, parts.scan);
                break;
            case SyncSource::Path:
                if (auto path = channel->try_receive()) {
                    // Takes one path per pass, so the other sources get their chance in the middle
                    // of a long burst.
                    intake_reported_path(intake, batch, *path, clock.now());
                }
                break;
            case SyncSource::Flush:
                flush_pending_paths(syncer, config, batch.take(), cancel, apply);
                break;
        }
    }
}

}  // namespace zuno::core::librarysync
