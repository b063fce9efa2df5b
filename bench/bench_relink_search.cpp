// The relink search of a chosen folder, over generated trees deleted when each benchmark ends:
// 50,000 files in 2,000 folders (mixed extensions and sizes, a few dozen files of the track's
// size with other content) with the one match last in walk order, timed with a warm cache (goal
// p95 <= 400 ms); 200,000 items without a match, searched to the item limit; and 5,001
// same-size candidates, keyed to the key limit, with the bytes that reading took. The load
// average is reported beside each figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "health/relink_walk.hpp"
#include "percentiles.hpp"
#include "zuno/core/health/relink_search.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace health = zuno::core::health;
using zuno::core::librarysync::RootSyncConfig;

constexpr std::uint64_t kTrackSize = 4'321;

// Bytes this process has read through read(2) and friends so far.
long long bytes_read() {
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value = 0;
    while (in >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

void write_file(const stdfs::path& path, std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + seed * 7) & 0xFF);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A sparse file of `size` bytes whose head holds the seed, so that every one has its own key.
void write_sparse(const stdfs::path& path, off_t size, unsigned seed) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::pwrite(fd, &seed, sizeof seed, 0) != sizeof seed ||
        ::ftruncate(fd, size) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
    ::close(fd);
}

const char* const kExtensions[] = {"flac", "mp3", "m4a", "jpg", "txt", "ogg", "cue", "opus"};

// The root with `folders` leaf folders (in groups of 50) of `per_folder` files each.
struct Tree {
    zuno::testing::TempFolder folder{"zuno-bench-relink"};
    std::vector<RootSyncConfig> roots;
    std::size_t files = 0;

    Tree(std::size_t folders, std::size_t per_folder, bool empty_files) {
        roots.push_back(RootSyncConfig{folder.path(), {"Skip"}, 1});
        for (std::size_t f = 0; f < folders; ++f) {
            const auto leaf =
                folder.path() / ("group" + std::to_string(f / 50)) / ("album" + std::to_string(f));
            stdfs::create_directories(leaf);
            for (std::size_t i = 0; i < per_folder; ++i, ++files) {
                const auto name = "track" + std::to_string(i) + "." + kExtensions[files % 8];
                // Every 1,250th file has the track's size and other content.
                const std::size_t size =
                    empty_files ? 0
                                : (files % 1'250 == 7 ? kTrackSize : 200 + (files * 37) % 3'000);
                if (empty_files) {
                    std::ofstream(leaf / name).flush();
                } else {
                    write_file(leaf / name, size, static_cast<unsigned>(files));
                }
            }
        }
    }
};

// The last audio file in walk order, rewritten with the match's content.
std::string make_last_the_match(const Tree& tree) {
    health::RelinkWalk walk(tree.folder.path().string(), 32);
    std::string last;
    while (walk.next()) {
        if (walk.kind() == health::RelinkWalkKind::Other && walk.name().ends_with(".flac")) {
            last = walk.path();
        }
    }
    write_file(last, kTrackSize, 999'999);
    auto key = zuno::fs::compute_file_key(last);
    if (!key) {
        throw std::runtime_error(key.error().debug());
    }
    return *key;
}

void BM_RelinkSearch50kFilesMatchLast(benchmark::State& state) {
    Tree tree(2'000, 25, false);
    const std::string key = make_last_the_match(tree);
    zuno::bench::LoadPercentiles times;
    bool found = true;
    (void)health::relink_search(tree.folder.path(), tree.roots, key, kTrackSize);  // warm
    for (auto _ : state) {
        times.time([&] {
            auto outcome = health::relink_search(tree.folder.path(), tree.roots, key, kTrackSize);
            found = found && outcome && std::holds_alternative<health::RelinkFound>(*outcome);
        });
    }
    if (!found) {
        state.SkipWithError("the match was not found");
    }
    times.report(state);
    state.counters["files"] = static_cast<double>(tree.files);
}
BENCHMARK(BM_RelinkSearch50kFilesMatchLast)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_RelinkSearch200kItemsTruncated(benchmark::State& state) {
    Tree tree(2'000, 100, true);  // 1 + 40 + 2,000 folders and 200,000 files
    zuno::bench::LoadPercentiles times;
    bool truncated = true;
    (void)health::relink_search(tree.folder.path(), tree.roots, "none", kTrackSize);
    for (auto _ : state) {
        times.time([&] {
            auto outcome =
                health::relink_search(tree.folder.path(), tree.roots, "none", kTrackSize);
            truncated =
                truncated && outcome && std::holds_alternative<health::RelinkTruncated>(*outcome);
        });
    }
    if (!truncated) {
        state.SkipWithError("the search was not truncated");
    }
    times.report(state);
}
BENCHMARK(BM_RelinkSearch200kItemsTruncated)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_RelinkSearchToTheKeyLimit(benchmark::State& state) {
    zuno::testing::TempFolder folder{"zuno-bench-relink-keys"};
    constexpr off_t kCandidateSize = 3 * 1024 * 1024;
    for (unsigned i = 0; i <= health::kRelinkMaxKeys; ++i) {
        write_sparse(folder.path() / ("same" + std::to_string(i) + ".flac"), kCandidateSize, i);
    }
    const std::vector<RootSyncConfig> roots{RootSyncConfig{folder.path(), {}, 1}};
    zuno::bench::LoadPercentiles times;
    bool truncated = true;
    long long read_bytes = 0;
    (void)health::relink_search(folder.path(), roots, "none", kCandidateSize);
    for (auto _ : state) {
        const long long before = bytes_read();
        times.time([&] {
            auto outcome = health::relink_search(folder.path(), roots, "none", kCandidateSize);
            truncated =
                truncated && outcome && std::holds_alternative<health::RelinkTruncated>(*outcome);
        });
        read_bytes = bytes_read() - before;
    }
    if (!truncated) {
        state.SkipWithError("the search was not truncated");
    }
    times.report(state);
    state.counters["MiB_read"] = static_cast<double>(read_bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RelinkSearchToTheKeyLimit)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
