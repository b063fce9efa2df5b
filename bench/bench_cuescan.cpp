// The CUE step over a large listing: index building, sheet reading and dividing.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zuno/core/librarysync/cuescan.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using zuno::core::librarysync::CueSheetRef;
using zuno::core::librarysync::ScannedFile;

// A temporary library: `folders` album folders, each holding one sheet on disk that divides
// the first of its `per_folder` listed audio files into ten tracks.
class Library {
  public:
    Library(int folders, int per_folder) {
        for (int f = 0; f < folders; ++f) {
            const fs::path folder = root_ / ("Album " + std::to_string(f));
            fs::create_directories(folder);
            std::string sheet = "FILE \"track 0.flac\" WAVE\n";
            for (int t = 1; t <= 10; ++t) {
                sheet += "TRACK " + std::to_string(t) + " AUDIO\nINDEX 01 " + std::to_string(t) +
                         ":00:00\n";
            }
            std::ofstream(folder / "album.cue") << sheet;
            sheets_.push_back({folder / "album.cue", 1});
            for (int i = 0; i < per_folder; ++i) {
                const fs::path path = folder / ("track " + std::to_string(i) + ".flac");
                files_.push_back({std::nullopt, path, path.string(), 1'000'000, 1});
            }
        }
    }
    const std::vector<ScannedFile>& files() const { return files_; }
    const std::vector<CueSheetRef>& sheets() const { return sheets_; }

  private:
    zuno::testing::TempFolder root_{"zuno-bench"};
    std::vector<ScannedFile> files_;
    std::vector<CueSheetRef> sheets_;
};

void BM_ApplyCueSheets(benchmark::State& state) {
    const Library library(static_cast<int>(state.range(0)), 100);
    std::vector<ScannedFile> files;
    for (auto _ : state) {
        state.PauseTiming();
        files = library.files();  // the old copy is freed outside the timed part
        state.ResumeTiming();
        zuno::core::librarysync::apply_cue_sheets(files, library.sheets());
        benchmark::DoNotOptimize(files);
    }
    state.counters["entries"] = static_cast<double>(library.files().size());
}
BENCHMARK(BM_ApplyCueSheets)->Arg(10)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
