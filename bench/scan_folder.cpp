// The whole road of a full scan, from an empty library.db to a finished scan: the walk, TagLib
// reads with file keys, covers stored, batches of 500, the cleanup and the finish; then an
// unchanged rescan. Prints files per second, the peak RSS and the time of each phase (listing,
// tags, file keys, covers and saving summed over the threads that did them; the scan loop's
// look-ups of new files' keys; finishing from the cleanup's state load to the end), and, last,
// one line for scripts to read:
//   files_per_s=<number> saved=<n> skipped=<n> failed=<n>
// With --phases, each step of the finish is marked on stderr with the time, the RSS and the heap
// in use, for a sampler of /proc to line up with.
// Usage: scan_folder DIR [--readers N] [--phases]
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include <fmt/format.h>

#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/run_full_scan.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;
using namespace zuno::core;
using Clock = std::chrono::steady_clock;

// Times one full scan and one rescan of a folder by wrapping the scanner's own parts rather than
// changing them. TimedSyncStore and TimedCovers forward their calls to the real store and cover
// store, and lambdas in main wrap the tag and file key reads; they share one Timers object, which
// is written from several threads. The lambda scan_once in main wires these wrappers into the scan
// and runs it, first against the empty library and then against the rows that run left behind.
// Since the timers keep adding up through the rescan, main copies their values out between the two
// runs.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Time spent in one kind of work, summed over every thread that did it.
struct Timer {
    // Atomic because several threads add to one timer at once. The sum is thread time, not wall
    // time: four readers that each spend 2 s give 8 s.
    std::atomic<std::int64_t> nanoseconds{0};
    template <class F>
    auto time(F&& work) {
        const auto start = Clock::now();
        // The time is added in a destructor, so it is counted after the result of `work` has been
        // computed and also when `work` throws, and work that returns void needs no separate
        // version.
        struct Add {
            Timer& timer;
            Clock::time_point start;
            ~Add() {
                timer.nanoseconds +=
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start)
                        .count();
            }
        } add{*this, start};
        return work();
    }
    double seconds() const { return static_cast<double>(nanoseconds.load()) / 1e9; }
};

struct Timers {
    Timer read_task;                           // the whole reader task of a file
    Timer tags;                                // the tag read, sidecar lyrics included
    Timer file_keys;                           // the file key
    Timer covers;                              // storing the embedded picture or the folder image
    Timer covers_off_readers;                  // the part of `covers` the pool ran off a reader
    Timer saving;                              // batch writes
    Timer move_lookups;                        // the scan loop's look-ups of new files' keys
    std::atomic<std::int64_t> batch_saves{0};  // transactions of batch writes
    // Nanoseconds from the start of the scan, not a clock reading; 0 means that no state load has
    // been seen yet.
    std::atomic<std::int64_t> walk_end_ns{0};
    std::atomic<std::int64_t> last_state_load_ns{0};  // the cleanup's load, after the reading
};

// Whether the calling thread is inside a reader task: a picture's store may run on another
// thread of the pool, off the readers.
thread_local bool in_reader_task = false;

class TimedCovers final : public librarysync::CoverArtStore {
  public:
    // `timers` is kept by reference and must outlive this object; the inner store is shared.
    TimedCovers(std::shared_ptr<librarysync::CoverArtStore> inner, Timers& timers)
        : inner_(std::move(inner)), timers_(timers) {}
    std::expected<std::optional<zuno::domain::CoverInfo>, zuno::domain::AppError> store_embedded(
        const ipc::AppFolders& folders, std::string_view bytes) override {
        return timed([&] { return inner_->store_embedded(folders, bytes); });
    }
    std::optional<zuno::domain::CoverInfo> folder_image(const ipc::AppFolders& folders,
                                                        const stdfs::path& folder) override {
        return timed([&] { return inner_->folder_image(folders, folder); });
    }

  private:
    // `covers` gets the time of each store wherever it ran, and `covers_off_readers` gets it a
    // second time when it ran outside a reader task. With 3 s on readers and 2 s elsewhere they
    // hold 5 s and 2 s, so their difference is the readers' own share, which main relies on when
    // it prints.
    template <class F>
    auto timed(F&& work) -> std::invoke_result_t<F> {
        // The flag is thread-local, so it must be read here, on the thread that does the storing,
        // and not where the work was queued.
        if (in_reader_task) {
            return timers_.covers.time(std::forward<F>(work));
        }
        return timers_.covers_off_readers.time([&] { return timers_.covers.time(work); });
    }

    std::shared_ptr<librarysync::CoverArtStore> inner_;
    Timers& timers_;
};

// Writes "phase NAME t=<s> rss=<KiB> heap_used=<KiB> heap_held=<KiB>" to stderr when marking is on.
class PhaseMarks {
  public:
    // `start` should be the same instant the scan is timed from, so that the marks line up with
    // the printed durations.
    PhaseMarks(bool on, Clock::time_point start) : on_(on), start_(start) {}
    void mark(std::string_view name) const {
        // Leaves before reading /proc or the heap figures, so a run without --phases pays almost
        // nothing for its marks.
        if (!on_)
            return;
        long rss = 0;
        std::ifstream status("/proc/self/status");
        // The line looks like "VmRSS:    51200 kB": dropping its first six characters leaves the
        // number, and stol skips the blanks before it and stops at the unit. Without such a line,
        // rss stays 0.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                rss = std::stol(line.substr(6));
        // hblkhd is the memory of blocks mapped directly with mmap, which neither uordblks (in
        // use) nor arena (obtained from the system) includes, so it is added to both. The gap
        // between the two printed figures is heap that is free but still held by the allocator.
        const struct mallinfo2 heap = ::mallinfo2();
        std::fprintf(stderr, "phase %.*s t=%.3f rss=%ld heap_used=%zu heap_held=%zu\n",
                     static_cast<int>(name.size()), name.data(), seconds_since(start_), rss,
                     (heap.uordblks + heap.hblkhd) / 1024, (heap.arena + heap.hblkhd) / 1024);
    }

  private:
    bool on_;
    Clock::time_point start_;
};

// The store with its batch writes timed and the first state load noted (the walk has ended).
class TimedSyncStore final : public zuno::store::SyncStore {
  public:
    // A new wrapper is made for each scan because `start` and `marks` belong to one run. `timers`
    // and `marks` are held by reference and must outlive it.
    TimedSyncStore(std::shared_ptr<zuno::store::SyncStore> inner, Timers& timers,
                   Clock::time_point start, const PhaseMarks& marks)
        : inner_(std::move(inner)), timers_(timers), start_(start), marks_(marks) {}
    using R = zuno::store::SyncStore;

    zuno::store::SyncResult<std::int64_t> upsert_library_root(std::string_view p) override {
        return inner_->upsert_library_root(p);
    }
    zuno::store::SyncResult<void> mark_root_scanned(std::int64_t id) override {
        return inner_->mark_root_scanned(id);
    }
    zuno::store::SyncResult<std::vector<std::string>> list_root_excludes(std::int64_t id) override {
        return inner_->list_root_excludes(id);
    }
    zuno::store::SyncResult<bool> set_root_online(std::int64_t id, bool online) override {
        return inner_->set_root_online(id, online);
    }
    // Single-track writes share the `saving` timer with the batches but are not counted in
    // `batch_saves`.
    zuno::store::SyncResult<void> save_track(const zuno::store::ScannedTrack& t) override {
        return timers_.saving.time([&] { return inner_->save_track(t); });
    }
    zuno::store::SyncResult<std::optional<zuno::domain::Track>> find_track_by_path(
        std::string_view p) override {
        return inner_->find_track_by_path(p);
    }
    zuno::store::SyncResult<std::optional<std::int64_t>> lyrics_stamp_of_path(
        std::string_view p) override {
        return inner_->lyrics_stamp_of_path(p);
    }
    zuno::store::SyncResult<void> soft_delete_track(std::int64_t id) override {
        return inner_->soft_delete_track(id);
    }
    zuno::store::SyncResult<std::vector<std::pair<std::int64_t, std::string>>> cue_tracks_of_file(
        std::string_view p) override {
        return inner_->cue_tracks_of_file(p);
    }
    zuno::store::SyncResult<std::vector<zuno::store::FileKeyMatch>> find_tracks_by_file_key(
        std::string_view k) override {
        return timers_.move_lookups.time([&] { return inner_->find_tracks_by_file_key(k); });
    }
    zuno::store::SyncResult<bool> relocate_track(std::int64_t id,
                                                 const zuno::store::TrackLocation& target,
                                                 std::string_view full) override {
        return inner_->relocate_track(id, target, full);
    }
    // Works as a clock mark as well as a query, since the scan has no hook of its own for the end
    // of the walk. The time is taken before forwarding, so the load itself counts towards what
    // follows it.
    zuno::store::SyncResult<std::unordered_map<std::string, zuno::store::ActivePath>>
    list_active_paths(std::int64_t id) override {
        const std::int64_t now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
        std::int64_t expected = 0;
        // Succeeds only while the value is still 0, so the first load wins, while the next line
        // lets the last one win. Loads at 2 s and 9 s leave walk_end_ns at 2 s and
        // last_state_load_ns at 9 s. In the rescan the first value stays as it was and the second
        // is overwritten.
        timers_.walk_end_ns.compare_exchange_strong(expected, now);
        timers_.last_state_load_ns = now;
        marks_.mark("state-load");
        return inner_->list_active_paths(id);
    }
    zuno::store::SyncResult<void> save_tracks(
        std::span<const zuno::store::ScannedTrack> tracks) override {
        ++timers_.batch_saves;
        return timers_.saving.time([&] { return inner_->save_tracks(tracks); });
    }
    // Marked before and after, so a sampler can tell the memory used by the sync itself from that
    // of the steps around it.
    zuno::store::SyncResult<std::uint64_t> sync_library_ledger() override {
        marks_.mark("ledger-sync");
        auto synced = inner_->sync_library_ledger();
        marks_.mark("ledger-synced");
        return synced;
    }
    zuno::store::SyncResult<bool> ledger_needs_sync() override {
        return inner_->ledger_needs_sync();
    }
    // The second mark is taken while `rows` is still alive, so its heap figure includes the rows
    // just read.
    zuno::store::SyncResult<std::vector<zuno::store::LedgerRow>> read_ledger_rows(
        zuno::domain::LedgerExportFilter f) override {
        marks_.mark("ledger-read");
        auto rows = inner_->read_ledger_rows(f);
        marks_.mark("ledger-rows");
        return rows;
    }
    zuno::store::SyncResult<void> record_scan_result(
        std::int64_t id, const zuno::store::ScanRunSummary& s,
        std::span<const zuno::store::ScanIssue> issues) override {
        marks_.mark("record-result");
        return inner_->record_scan_result(id, s, issues);
    }
    zuno::store::SyncResult<void> record_file_issue(std::int64_t id,
                                                    const zuno::store::ScanIssue& i) override {
        return inner_->record_file_issue(id, i);
    }
    zuno::store::SyncResult<void> clear_file_issue(std::string_view p) override {
        return inner_->clear_file_issue(p);
    }

  private:
    std::shared_ptr<zuno::store::SyncStore> inner_;
    Timers& timers_;
    Clock::time_point start_;
    const PhaseMarks& marks_;
};

// Counts the reader tasks that failed; everything else of the log is dropped.
class CountingLog final : public zuno::domain::log::Sink {
  public:
    std::atomic<std::uint64_t> task_failures{0};
    bool enabled(zuno::domain::log::Level level, std::string_view) const override {
        return level <= zuno::domain::log::Level::Warn;
    }
    void write(zuno::domain::log::Record record) override {
        // Failures are recognised by the exact text of the message, so this string must stay equal
        // to the one the reader task logs; otherwise the count stays at 0 without any error.
        if (record.message == "A file reader task failed") {
            ++task_failures;
        }
    }
};

// Linux gives ru_maxrss in KiB. It is a high-water mark for the whole process and never falls, so
// main reads it before the rescan to get the first scan's peak.
long peak_rss_kib() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Returns the exit code 2 for bad arguments, so that main can return the call directly; failures
// during setup exit with 1.
int usage() {
    std::fprintf(stderr, "usage: scan_folder DIR [--readers N] [--phases]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    unsigned readers = 4;
    bool phases = false;
    for (int i = 2; i < argc; ++i) {
        // The bound check makes a trailing --readers without a number fall through to the usage
        // text, and ++i consumes the number so that the loop does not take it for an option.
        if (std::strcmp(argv[i], "--readers") == 0 && i + 1 < argc) {
            readers = static_cast<unsigned>(std::stoul(argv[++i]));
        } else if (std::strcmp(argv[i], "--phases") == 0) {
            phases = true;
        } else {
            return usage();
        }
    }
    std::error_code error;
    // Resolves symbolic links and makes the path absolute, so the root that is registered and the
    // folder that is scanned are the same path. A folder that does not exist is reported through
    // `error`.
    const stdfs::path dir = stdfs::canonical(argv[1], error);
    if (error) {
        std::fprintf(stderr, "scan_folder: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    // main keeps its own handle to the sink, because it reads the failure count from it after the
    // first scan.
    auto log = std::make_shared<CountingLog>();
    zuno::domain::log::install_sink(log);

    // The database, the covers and the config paths all lie below this folder, so the first scan
    // starts without a library and the user's own one is not touched.
    zuno::testing::TempFolder work("zuno-scan-folder");
    auto opened = zuno::store::open_store(work.path() / "library.db");
    if (!opened) {
        std::fprintf(stderr, "scan_folder: %s\n", opened.error().debug().c_str());
        return 1;
    }
    const zuno::store::Store store = opened->store;
    auto root_id = zuno::store::upsert_library_root(store, dir.string());
    if (!root_id) {
        std::fprintf(stderr, "scan_folder: could not register the root\n");
        return 1;
    }
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->config = work.path() / "config";
    folders->local = work.path() / "local";
    folders->covers = folders->local / "covers";
    folders->backups = folders->config / "backups";
    // Creates `local` on the way to `covers`; the config and backups folders are only named here.
    stdfs::create_directories(folders->covers);

    Timers timers;
    runtime::AsyncRuntime runtime;
    librarysync::LibrarySyncer syncer;
    syncer.folders = folders;
    syncer.runtime = &runtime;
    // Only the cover store is taken from the program's own parts; the media and file key readers
    // are set below as timed calls.
    auto program = librarysync::program_reader_parts(std::make_shared<covers::Covers>(folders));
    auto parts = std::make_shared<librarysync::FileReaderParts>();
    parts->read_media = [&timers](const stdfs::path& path, std::span<const std::string> seps,
                                  const mediascan::lyrics::SidecarIndex* sidecars) {
        return timers.tags.time([&] { return mediascan::read_media_file(path, seps, sidecars); });
    };
    parts->covers = std::make_shared<TimedCovers>(program->covers, timers);
    parts->file_key = [&timers](const stdfs::path& path) {
        return timers.file_keys.time([&] { return zuno::fs::compute_file_key(path); });
    };
    syncer.reader_parts = parts;
    const librarysync::TagReader read = librarysync::library_file_reader(parts);
    const librarysync::RootSyncConfig config{dir, {}, *root_id};

    librarysync::ScanSummary summary;
    // Both runs go through this one lambda and the same underlying store, so the rescan meets the
    // rows saved by the first scan.
    auto scan_once = [&](Clock::time_point start, const PhaseMarks& marks) {
        syncer.store = std::make_shared<TimedSyncStore>(zuno::store::make_sync_store(store), timers,
                                                        start, marks);
        librarysync::FullScanParts full;
        // Reports one processor more than the readers asked for: --readers 4 gives 5. The same sum
        // goes to reader_limit in the first printed line, so a change here must be made there too.
        full.scan.processor_count = [readers] { return readers + 1; };
        full.scan.reader_task = [&](const librarysync::FileReadRequest& request) {
            return timers.read_task.time([&] {
                // Set and cleared around each task because the flag belongs to the thread and
                // outlasts the task. If it stayed set, a cover stored later on this thread outside
                // a task would be counted as reader time.
                in_reader_task = true;
                auto outcome = librarysync::run_tag_reader_task(read, request, nullptr);
                in_reader_task = false;
                return outcome;
            });
        };
        // Replaces the scan step in order to keep its summary in the outer variable, where main
        // can read it once run_full_scan has returned.
        full.run_scan = [&](librarysync::ScanProgressReporter& progress,
                            const runtime::CancellationToken& cancel) {
            summary = librarysync::scan_library_root(syncer, config, progress, cancel, full.scan);
            return summary;
        };
        // An empty function, so this step starts nothing that would add to the measured time.
        full.spawn_trim = [] {};
        marks.mark("scan");
        librarysync::run_full_scan(syncer, config, runtime::CancellationToken(), true, full);
        marks.mark("scanned");
    };

    const auto first_start = Clock::now();
    const PhaseMarks first_marks(phases, first_start);
    scan_once(first_start, first_marks);
    const double first_s = seconds_since(first_start);
    // Copied because the rescan overwrites `summary`; the counts printed at the end are those of
    // the first scan.
    const librarysync::ScanSummary first = summary;
    const double walk_s = static_cast<double>(timers.walk_end_ns.load()) / 1e9;
    const double read_s = timers.read_task.seconds();
    const double tags_s = timers.tags.seconds();
    const double keys_s = timers.file_keys.seconds();
    const double covers_s = timers.covers.seconds();
    const double covers_off_s = timers.covers_off_readers.seconds();
    const double saving_s = timers.saving.seconds();
    const double move_lookups_s = timers.move_lookups.seconds();
    const std::int64_t batch_saves = timers.batch_saves.load();
    // The first scan's wall time less the offset of its last state load: 10 s with a load at 9.2 s
    // gives 0.8 s. It must be worked out before the rescan, which replaces that offset.
    const double finishing_s =
        first_s - static_cast<double>(timers.last_state_load_ns.load()) / 1e9;
    const std::uint64_t task_failures = log->task_failures.load();
    const long first_rss = peak_rss_kib();

    const auto rescan_start = Clock::now();
    const PhaseMarks rescan_marks(phases, rescan_start);
    scan_once(rescan_start, rescan_marks);
    const double rescan_s = seconds_since(rescan_start);

    // operator[] starts a missing reason at 0, which the prints below also use: a reason that
    // never occurred shows as 0.
    std::map<std::string, std::uint64_t> by_reason;
    for (const auto& issue : first.issues) {
        by_reason[std::string(zuno::domain::issue_reason_text(issue.reason))]++;
    }
    // The rate counts the files seen, not those saved, so files that could not be read are
    // included.
    const double files_per_s = first_s > 0 ? static_cast<double>(first.files_seen) / first_s : 0;
    fmt::print("processors={} readers={}\n", std::thread::hardware_concurrency(),
               librarysync::reader_limit(readers + 1));
    fmt::print("files seen={} read={} saved={} missing={} complete={}\n", first.files_seen,
               first.files_read, first.files_saved, first.files_missing, first.complete);
    fmt::print("issues unreadable={} unsupported={} failed={} reader_task_failures={}\n",
               by_reason["unreadable"], by_reason["unsupported"], by_reason["failed"],
               task_failures);
    fmt::print("first scan wall={:.3f}s files/s={:.0f} peak_rss={}KiB\n", first_s, files_per_s,
               first_rss);
    // "other" is what remains of the reader tasks after tags, keys and the covers stored on
    // readers. With 20 s in total, 12 s of tags, 3 s of keys and 4 s of covers, 1 s of it off the
    // readers, it is 20 - 12 - 3 - 3 = 2 s. Leaving out the off-reader second matters, as it was
    // never part of the readers' total.
    fmt::print(
        "phases: listing={:.3f}s wall; readers (thread time, summed) total={:.3f}s tags+sidecars="
        "{:.3f}s file_keys={:.3f}s covers={:.3f}s other={:.3f}s; covers stored off the "
        "readers={:.3f}s "
        "(pool threads); saving={:.3f}s (writer thread, {} batch saves); move look-ups={:.3f}s "
        "(scan loop); finishing={:.3f}s wall\n",
        walk_s, read_s, tags_s, keys_s, covers_s - covers_off_s,
        read_s - tags_s - keys_s - (covers_s - covers_off_s), covers_off_s, saving_s, batch_saves,
        move_lookups_s, finishing_s);
    fmt::print("rescan wall={:.3f}s files/s={:.0f} speed-up={:.1f}x\n", rescan_s,
               rescan_s > 0 ? static_cast<double>(first.files_seen) / rescan_s : 0.0,
               rescan_s > 0 ? first_s / rescan_s : 0.0);
    // Unreadable and unsupported files count as skipped, while failed adds the reader tasks known
    // only from the log to the issues recorded as failed.
    fmt::print("files_per_s={:.0f} saved={} skipped={} failed={}\n", files_per_s, first.files_saved,
               by_reason["unreadable"] + by_reason["unsupported"],
               by_reason["failed"] + task_failures);
    zuno::store::close_store_pools(store);
    runtime.shutdown(std::chrono::seconds(10));
    return 0;
}
