// A root's sync service with the program's own intervals (800 ms quiet, 5 s cap) on real
// inotify and a real library.db: the time from a file's close in the watched root to its track
// committed (the batch's library:changed), one file at a time over 100 files, and the time to
// apply 1,000 files copied in at once. Goal: p95 under 1.2 s for the single file.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>

#include "zuno/core/librarysync/root_sync.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_store.hpp"
#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace librarysync = zuno::core::librarysync;
using Clock = std::chrono::steady_clock;

using zuno::bench::load_average;

// Counts library:changed and scan-complete events and lets a caller wait for the next one.
class CountingSink final : public zuno::core::ipc::events::EventSink {
  public:
    void emit(zuno::core::ipc::events::DomainEvent event) override {
        // Events come from the service while the benchmark's thread waits, so counts and time
        // change together under the lock. Every event wakes the waiters, and each checks its own
        // condition again.
        std::lock_guard lock(mutex_);
        if (std::holds_alternative<zuno::core::ipc::events::DomainLibraryChanged>(event)) {
            ++changes_;
            last_change_ = Clock::now();
        } else if (std::holds_alternative<zuno::core::ipc::events::DomainScanComplete>(event)) {
            ++scans_;
        }
        changed_.notify_all();
    }
    std::uint64_t changes() {
        std::lock_guard lock(mutex_);
        return changes_;
    }
    // The moment of the first change after `seen` changes.
    Clock::time_point wait_change_after(std::uint64_t seen) {
        // The caller reads its count before it causes the change; then a change that arrives
        // before this call satisfies the condition at once and is not missed. The time returned is
        // that of the latest change at waking. After 60 seconds without one the wait ends and the
        // stored time comes back as it is.
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return changes_ > seen; });
        return last_change_;
    }
    void wait_scan() {
        std::unique_lock lock(mutex_);
        // The scan count is never reset, so after the first completed scan this returns at once.
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return scans_ > 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t changes_ = 0;
    std::uint64_t scans_ = 0;
    Clock::time_point last_change_;
};

std::string fixture_bytes() {
    // The file is made once, on the first call; the bytes stay in memory after the temporary
    // folder is gone. The 0 given to setenv keeps a value that is already in the environment.
    static const std::string bytes = [] {
        ::setenv("ZUNO_SOURCE_DIR", ZUNO_SOURCE_DIR_PATH, 0);
        zuno::testing::TempFolder folder("zuno-bench-sync-fixture");
        zuno::testing::make_audio_files(folder.path(),
                                        nlohmann::json::array({{{"out", "song.mp3"},
                                                                {"base", "mp3"},
                                                                {"seconds", 2.0},
                                                                {"tags", {{"title", "Song"}}}}}));
        std::ifstream in(folder.path() / "song.mp3", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// The stream closes when this function returns, so the caller can take the time right after the
// call as the moment of the close.
void write_file(const stdfs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One root under the service with the program's intervals.
class SyncedRoot {
  public:
    SyncedRoot() : music_(folder_.path() / "music") {
        stdfs::create_directories(music_);
        auto opened = zuno::store::open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        // The root needs its row before the service starts, since the service is given the row's
        // id.
        root_id_ = *zuno::store::upsert_library_root(store_, music_.string());
        auto folders = std::make_shared<zuno::core::ipc::AppFolders>();
        folders->config = folder_.path() / "config";
        folders->local = folder_.path() / "local";
        folders->covers = folders->local / "covers";
        folders->backups = folders->config / "backups";
        stdfs::create_directories(folders->covers);
        syncer_.folders = folders;
        syncer_.store = zuno::store::make_sync_store(store_);
        syncer_.events = sink_;
        syncer_.runtime = &runtime_;
        // The service gets a thread of its own because it runs until it is cancelled. Everything
        // in the syncer is set before this point, as the new thread reads it from here on.
        service_ = std::async(std::launch::async, [this] {
            librarysync::run_root_sync(syncer_, {music_, {}, root_id_}, cancel_.token());
        });
        // Waits for the opening scan, so that files written by a benchmark are met by the running
        // watch and not by that scan.
        sink_->wait_scan();
    }
    ~SyncedRoot() {
        // The order matters: without the cancel the wait would not end, and the pools may close
        // only when the service no longer uses the store.
        cancel_.cancel();
        service_.wait();
        zuno::store::close_store_pools(store_);
    }

    std::size_t track_count() {
        // Reads through a connection of its own, which sees committed rows only.
        zuno::testing::SqlFile sql(folder_.path() / "library.db");
        return std::stoul(sql.rows("SELECT count(*) FROM tracks").front());
    }
    const stdfs::path& music() const { return music_; }
    CountingSink& sink() { return *sink_; }

  private:
    // Declared first, so that the music path can be built from it and the folder is removed after
    // all the other members are gone.
    zuno::testing::TempFolder folder_{"zuno-bench-sync"};
    stdfs::path music_;
    zuno::store::Store store_;
    std::int64_t root_id_ = 0;
    std::shared_ptr<CountingSink> sink_ = std::make_shared<CountingSink>();
    zuno::core::runtime::AsyncRuntime runtime_;
    librarysync::LibrarySyncer syncer_;
    zuno::core::runtime::CancellationSource cancel_;
    std::future<void> service_;
};

// Sorts its own copy and takes the element at q times the count, cut to a whole number: of 100
// samples, index 50 for p50 and 95 for p95. The list must not be empty.
double at_quantile(std::vector<double> ms, double q) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))];
}

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_SingleFileCloseToCommit(benchmark::State& state) {
    const std::string bytes = fixture_bytes();
    SyncedRoot root;
    std::vector<double> ms;
    // Counts on across iterations, so no name is used twice and each write makes a new file.
    int file = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const std::uint64_t seen = root.sink().changes();
            write_file(root.music() / ("single-" + std::to_string(file++) + ".mp3"), bytes);
            const auto closed = Clock::now();
            // The next file is written only after this one's change has come, so two files do not
            // share a batch while changes arrive within the wait's limit.
            ms.push_back(ms_between(closed, root.sink().wait_change_after(seen)));
        }
    }
    state.counters["p50_ms"] = at_quantile(ms, 0.50);
    state.counters["p95_ms"] = at_quantile(ms, 0.95);
    state.counters["load1"] = load_average();
}
BENCHMARK(BM_SingleFileCloseToCommit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThousandFilesCopiedAtOnce(benchmark::State& state) {
    const std::string bytes = fixture_bytes();
    for (auto _ : state) {
        state.PauseTiming();
        // Made while the timing is paused, so that the opening scan of the empty folder is not
        // counted.
        SyncedRoot root;
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int i = 0; i < 1'000; ++i) {
            write_file(root.music() / ("burst-" + std::to_string(i) + ".mp3"), bytes);
        }
        const auto copied = Clock::now();
        std::uint64_t seen = root.sink().changes();
        Clock::time_point committed = copied;
        // The files may be committed in several batches and an event does not say here how many it
        // held, so the rows are counted after each one. If all 1,000 are in before the first
        // count, the loop is skipped and the commit time stays at the end of the copy, which gives
        // 0 ms.
        while (root.track_count() < 1'000) {
            committed = root.sink().wait_change_after(seen);
            seen = root.sink().changes();
        }
        // The first two spans add up to the third: 300 ms of copying and 2,500 ms until the last
        // commit make 2,800 ms.
        state.counters["copy_ms"] = ms_between(start, copied);
        state.counters["last_close_to_all_committed_ms"] = ms_between(copied, committed);
        state.counters["first_write_to_all_committed_ms"] = ms_between(start, committed);
        state.counters["load1"] = load_average();
    }
}
BENCHMARK(BM_ThousandFilesCopiedAtOnce)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
