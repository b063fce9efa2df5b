// Covers: storing a 1,500 × 1,500 JPEG (decode, accents, the 1,024 × 1,024 re-encoding, two
// atomic writes; target under 60 ms), thumbnails made from it (cache misses at 64, 256 and 512
// on one thread and on four; target at least 50 a second at 256 on one thread) and read back
// (cache hits), and the first cover answer of the `zuno` scheme's handler run on the blocking
// pool, miss and hit, with p50 and p95 (targets: miss p95 under 50 ms, hit p95 under 10 ms).
// The load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assets/zuno_scheme/stored_cover_thumbnails.hpp"
#include "assets/zuno_scheme/zuno_scheme_handler.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;
using namespace zuno::core;

// Four 1,500 × 1,500 JPEGs of different content, made once with ffmpeg.
struct Pictures {
    zuno::testing::TempFolder folder{"zuno-bench-covers"};
    std::vector<std::string> jpegs;
    Pictures() {
        for (int i = 0; i < 4; ++i) {
            const auto path = folder / fmt::format("cover{}.jpg", i);
            const auto command = fmt::format(
                "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1500x1500 -vf hue=h={} "
                "-frames:v 1 -q:v 3 '{}' >/dev/null 2>&1",
                i * 60, path.string());
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("ffmpeg could not make the benchmark cover");
            std::ifstream in(path, std::ios::binary);
            jpegs.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
    }
};

const Pictures& pictures() {
    static const Pictures made;
    return made;
}

std::shared_ptr<ipc::AppFolders> folders_under(const stdfs::path& root) {
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->local = root / "local";
    folders->covers = folders->local / "covers";
    return folders;
}

void BM_StoreCoverArt(benchmark::State& state) {
    zuno::testing::TempFolder root{"zuno-bench-store"};
    covers::Covers store(folders_under(root.path()));
    const auto& jpeg = pictures().jpegs[0];
    for (auto _ : state) {
        state.PauseTiming();
        stdfs::remove_all(root / "local");
        state.ResumeTiming();
        auto stored = store.store_cover_art(jpeg, covers::CoverSource::Embedded);
        if (!stored)
            state.SkipWithError(stored.error().message().c_str());
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(BM_StoreCoverArt)->Unit(benchmark::kMillisecond)->UseRealTime();

// One store shared by every thread; each thread thumbnails its own cover.
struct ThumbnailFixture {
    zuno::testing::TempFolder root{"zuno-bench-thumbnails"};
    std::shared_ptr<ipc::AppFolders> folders = folders_under(root.path());
    covers::Covers store{folders};
    std::vector<std::string> hashes;
    ThumbnailFixture() {
        for (const auto& jpeg : pictures().jpegs) {
            auto stored = store.store_cover_art(jpeg, covers::CoverSource::Embedded);
            if (!stored)
                throw std::runtime_error(stored.error().message());
            hashes.push_back(stored->hash.substr(0, 32));
        }
    }
};

ThumbnailFixture& thumbnails() {
    static ThumbnailFixture fixture;
    return fixture;
}

void BM_ThumbnailMiss(benchmark::State& state) {
    auto& f = thumbnails();
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const auto& hash = f.hashes[static_cast<std::size_t>(state.thread_index()) % f.hashes.size()];
    const auto cached = f.folders->covers / hash / fmt::format("{}.jpg", size);
    for (auto _ : state) {
        stdfs::remove(cached);
        auto bytes = f.store.load_cover_thumbnail(hash, size);
        if (!bytes)
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThumbnailMiss)
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ThumbnailHit(benchmark::State& state) {
    auto& f = thumbnails();
    const auto& hash = f.hashes[static_cast<std::size_t>(state.thread_index()) % f.hashes.size()];
    (void)f.store.load_cover_thumbnail(hash, 256);
    for (auto _ : state) {
        auto bytes = f.store.load_cover_thumbnail(hash, 256);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThumbnailHit)->Threads(1)->Threads(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The scheme's first answer for a cover, through the handler on the blocking pool, timed from
// the post to the response: a miss (the thumbnail is made) or a hit (it is read).
void scheme_latency(benchmark::State& state, bool hit) {
    auto& f = thumbnails();
    assets::ZunoSchemeState scheme;
    scheme.folders = {f.folders->local, f.folders->local, f.folders->local};
    scheme.covers = std::make_shared<assets::StoredCoverThumbnails>(
        std::shared_ptr<covers::Covers>(&f.store, [](covers::Covers*) {}));
    runtime::BlockingPool pool;
    const auto& hash = f.hashes[0];
    const assets::SchemeRequest request{"GET", "/cover/" + hash + ".jpg", "s=256"};
    std::vector<double> ms;
    for (auto _ : state) {
        if (!hit) {
            state.PauseTiming();
            stdfs::remove(f.folders->covers / hash / "256.jpg");
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        auto answer =
            pool.spawn([&] { return assets::handle_asset_request(scheme, request); }).join();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (answer.status != 200)
            state.SkipWithError("the scheme did not answer 200");
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    (void)pool.shutdown(std::chrono::seconds(5));
}

void BM_SchemeCoverMiss(benchmark::State& state) {
    scheme_latency(state, false);
}
void BM_SchemeCoverHit(benchmark::State& state) {
    scheme_latency(state, true);
}
BENCHMARK(BM_SchemeCoverMiss)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SchemeCoverHit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
