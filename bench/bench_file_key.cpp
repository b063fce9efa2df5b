// File keys per second over 1,000 audio-sized files (5 MiB each, sparse in the middle, so only
// the head and tail that the key reads take disk space). The files stay in the page cache, so
// this measures the open, the two reads and the digest rather than the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "zuno/fs/file_key.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;

constexpr int kFiles = 1000;
constexpr off_t kFileSize = 5 * 1024 * 1024;
constexpr std::size_t kPart = 64 * 1024;

class FileSet {
  public:
    FileSet() {
        std::string part(kPart, '\0');
        for (int i = 0; i < kFiles; ++i) {
            for (std::size_t b = 0; b < part.size(); ++b) {
                part[b] = static_cast<char>((b * 131 + static_cast<std::size_t>(i)) & 0xFF);
            }
            auto path = folder_ / ("track-" + std::to_string(i) + ".flac");
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::pwrite(fd, part.data(), part.size(), 0);
            ::pwrite(fd, part.data(), part.size(), kFileSize - static_cast<off_t>(kPart));
            ::close(fd);
            paths_.push_back(std::move(path));
        }
    }
    const std::vector<stdfs::path>& paths() const { return paths_; }

  private:
    zuno::testing::TempFolder folder_{"zuno-bench-key"};
    std::vector<stdfs::path> paths_;
};

void BM_FileKeyThousandFiles(benchmark::State& state) {
    static FileSet files;
    for (auto _ : state) {
        for (const auto& path : files.paths()) {
            auto key = zuno::fs::compute_file_key(path);
            if (!key) {
                state.SkipWithError("file key failed");
                return;
            }
            benchmark::DoNotOptimize(key);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["keys_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FileKeyThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
