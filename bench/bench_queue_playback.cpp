// The play queue and track preparation: replace_queue with shuffle on over 10,000 ids (goal
// <= 2 ms) and 250,000 ids (<= 50 ms); the snapshot and its JSON of 10,000 entries (<= 10 ms)
// and of 250,000 (<= 100 ms, with the JSON's bytes); start_track_playback over the
// 100,000-track library (p95 <= 2 ms), on a copy whose root points at a real folder holding
// the files of the sampled tracks. Each reports p50 and p95 in milliseconds; the load average
// is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <numeric>
#include <random>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/playback/start_track_playback.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace queue = zuno::core::queue;
namespace playback = zuno::core::playback;
namespace stdfs = std::filesystem;

using QueuePercentiles = zuno::bench::Percentiles;

// Each benchmark prepares its data before the loop and puts just the measured call inside p.time,
// so setup stays out of the percentiles. The queue benchmarks number their tracks from 1 up to the
// requested count and keep one PlayQueue across all iterations. The playback benchmark draws on a
// library that is built on first use and then shared, and it cycles through the sampled ids. A
// failed call marks the run as skipped with the error's message, so its figures don't pass for a
// result.
std::vector<std::int64_t> queue_bench_ids(std::size_t count) {
    std::vector<std::int64_t> ids(count);
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}

void BM_ReplaceQueueShuffled(benchmark::State& state) {
    const auto ids = queue_bench_ids(static_cast<std::size_t>(state.range(0)));
    queue::PlayQueue shared;
    // Set before the first replacement, so the first timed call already finds shuffle on. No lock
    // is taken because no other thread knows this queue yet.
    shared.model.is_shuffle = true;
    QueuePercentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto replaced = queue::replace_queue(
                shared, ids, ids.size() / 2,
                zuno::domain::PlaySource{zuno::domain::PlaySourceKind::Tracks, {}, "All"});
            if (!replaced)
                state.SkipWithError(replaced.error().message().c_str());
            benchmark::DoNotOptimize(replaced);
        });
    }
    p.report(state);
}
// The fixed iteration count gives the percentiles 40 samples per size, so about two samples lie
// above p95.
BENCHMARK(BM_ReplaceQueueShuffled)
    ->Arg(10'000)
    ->Arg(250'000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_SnapshotAndJson(benchmark::State& state) {
    const auto ids = queue_bench_ids(static_cast<std::size_t>(state.range(0)));
    queue::PlayQueue shared;
    (void)queue::replace_queue(
        shared, ids, 0, zuno::domain::PlaySource{zuno::domain::PlaySourceKind::Album, 3, "A"});
    QueuePercentiles p;
    std::size_t bytes = 0;
    for (auto _ : state) {
        p.time([&] {
            // Declared outside the inner block so that the copy outlives the lock.
            queue::QueueState snapshot;
            {
                // The lock covers just the copying of the state. Writing the JSON is the longer
                // text work and runs on the copy after the block has released the mutex; both
                // parts count in the sample.
                const std::lock_guard lock(shared.mutex);
                snapshot = shared.model.queue_snapshot();
            }
            const auto text = zuno::domain::wire::write_json(snapshot);
            bytes = text.size();
            benchmark::DoNotOptimize(text);
        });
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
    p.report(state);
}
BENCHMARK(BM_SnapshotAndJson)
    ->Arg(10'000)
    ->Arg(250'000)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// A copy of the library whose root is a real folder holding the files of the sampled tracks.
struct PreparedLibrary {
    stdfs::path folder;
    std::shared_ptr<zuno::core::catalog::CatalogStore> catalog;
    // Drawn with replacement, so an id can occur twice; the repeat writes the same file and row
    // again.
    std::vector<std::int64_t> ids;
};

// The static is built on the first call, so a run that filters out the playback benchmark never
// copies the library. If the lambda throws, the static stays unset and the next call starts over.
PreparedLibrary& prepared_library() {
    static PreparedLibrary lib = [] {
        PreparedLibrary out;
        out.folder = stdfs::temp_directory_path() / "zuno-bench-queue-playback";
        // Removes what an earlier run left behind; copy_file without an overwrite option fails
        // when library.db already exists.
        stdfs::remove_all(out.folder);
        stdfs::create_directories(out.folder / "music");
        const auto db = out.folder / "library.db";
        stdfs::copy_file(zuno::testing::track_library_path(), db);
        auto opened = zuno::store::open_store(db);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        {
            auto conn = zuno::store::sqlite::Connection::open(
                db.string(), zuno::store::sqlite::OpenMode::ReadWrite);
            if (!conn)
                throw std::runtime_error("open copy");
            const auto music = (out.folder / "music").string();
            zuno::testing::check(
                conn->run("UPDATE library_roots SET path = ?1 WHERE id = 1", music), "root");
            // A fixed seed gives the same ids on every run, which keeps runs comparable. The
            // remainder plus one spans 1 to 100,000: a remainder of 0 becomes id 1.
            std::mt19937_64 random(21);
            for (int i = 0; i < 500; ++i) {
                const auto id = static_cast<std::int64_t>(random() % 100'000) + 1;
                const auto file = out.folder / "music" / (std::to_string(id) + ".flac");
                // The temporary stream closes at the end of this statement, so the file is
                // complete before its row points to it.
                std::ofstream(file) << "fLaC";
                zuno::testing::check(
                    conn->run("UPDATE tracks SET path = ?1, root_id = 1, "
                              "missing_since = NULL, root_offline = 0 WHERE id = ?2",
                              file.string(), id),
                    "track");
                out.ids.push_back(id);
            }
        }
        out.catalog = zuno::core::catalog::make_catalog_store(std::move(opened->store));
        return out;
    }();
    return lib;
}

void BM_StartTrackPlayback(benchmark::State& state) {
    auto& lib = prepared_library();
    playback::PlaybackContext context(lib.catalog, nullptr);
    context.queue.fill(std::make_shared<queue::PlayQueue>());
    QueuePercentiles p;
    std::size_t at = 0;
    for (auto _ : state) {
        // Chosen outside the timed call. With 500 ids and 3,000 iterations, each list entry is
        // used six times.
        const auto id = lib.ids[at++ % lib.ids.size()];
        p.time([&] {
            auto spec = playback::start_track_playback(context, id);
            if (!spec)
                state.SkipWithError(spec.error().message().c_str());
            benchmark::DoNotOptimize(spec);
        });
    }
    p.report(state);
}
BENCHMARK(BM_StartTrackPlayback)->Iterations(3'000)->Unit(benchmark::kMicrosecond);

}  // namespace
