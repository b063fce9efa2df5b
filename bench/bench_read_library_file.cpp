// One library file read per call, per container, over tagged fixtures in the page cache:
// the whole per-file reader (without a cover store) and its parts: the file key, the tag read
// (TagLib, the probe where one is needed, the record and its lyrics step) and the sidecar
// lookup alone. Goal: under 1 ms per tagged three-minute MP3 or FLAC.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <map>

#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;
using namespace zuno::core;

// Times the whole library read of a file and its parts on the same generated fixtures, so the
// parts can be set against the whole. Benchmarks are registered during static initialisation, one
// set per entry of kFiles, and receive just the entry's name. The first one to run makes
// fixtures() generate all the audio files; later ones look up their path there. The cover store
// used here answers every request with no cover, which leaves the storing of images out of the
// figures.
class NoCovers final : public librarysync::CoverArtStore {
  public:
    std::expected<std::optional<zuno::domain::CoverInfo>, zuno::domain::AppError> store_embedded(
        const ipc::AppFolders&, std::string_view) override {
        return std::nullopt;
    }
    std::optional<zuno::domain::CoverInfo> folder_image(const ipc::AppFolders&,
                                                        const stdfs::path&) override {
        return std::nullopt;
    }
};

// The first string names the benchmark, the folder and the file; the second picks the base recipe
// and the extension. It must stay above kRegistered, because constants in one source file are
// initialised in order of definition and kRegistered loops over this one.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"mp3-3min", "mp3"},  {"flac-3min", "flac"}, {"aac-mp4", "mp4-aac"}, {"opus", "opus"},
    {"vorbis", "vorbis"}, {"wav", "wav"},        {"wavpack", "wavpack"}, {"adts", "adts"},
};

class Fixtures {
  public:
    Fixtures() {
        ::setenv("ZUNO_SOURCE_DIR", ZUNO_SOURCE_DIR_PATH, 0);
        json recipes = json::array();
        for (const auto& [name, base] : kFiles) {
            // The name decides the length: "mp3-3min" gets 180 seconds, "opus" gets 10.
            const double seconds = name.ends_with("3min") ? 180 : 10;
            // Every fixture gets a folder of its own, such as aac-mp4/aac-mp4.m4a, so no other
            // fixture lies beside it during the sidecar lookup. Tags and the 150,000-byte picture
            // are the same for all, which leaves container and length as the differences.
            recipes.push_back({{"out", name + "/" + name + "." + extension(base)},
                               {"base", base},
                               {"seconds", seconds},
                               {"tags",
                                {{"title", "A Title"},
                                 {"artist", {"One", "Two"}},
                                 {"album", "An Album"},
                                 {"albumartist", "A Band"},
                                 {"track", "3/12"},
                                 {"date", "2003-05-01"}}},
                               {"pictures", {{{"type", 3}, {"bytes", 150'000}}}}});
        }
        zuno::testing::make_audio_files(folder_.path(), recipes);
        // Builds the paths by the same rule as the "out" entries above; the two must change
        // together.
        for (const auto& [name, base] : kFiles) {
            paths_[name] = folder_ / (name + "/" + name + "." + extension(base));
        }
    }
    // An unknown name throws. The reference stays valid because the map isn't changed after
    // construction.
    const stdfs::path& path(const std::string& name) const { return paths_.at(name); }

  private:
    // A new base in kFiles needs an entry here too, or at() throws while the fixtures are built.
    static std::string extension(const std::string& base) {
        static const std::map<std::string, std::string> kExt = {
            {"mp3", "mp3"},    {"flac", "flac"}, {"mp4-aac", "m4a"}, {"opus", "opus"},
            {"vorbis", "ogg"}, {"wav", "wav"},   {"wavpack", "wv"},  {"adts", "aac"}};
        return kExt.at(base);
    }
    zuno::testing::TempFolder folder_{"zuno-bench-read"};
    std::map<std::string, stdfs::path> paths_;
};

const Fixtures& fixtures() {
    static const Fixtures files;
    return files;
}

const std::vector<std::string> kSeparators = {";", " / "};

void BM_ReadLibraryFile(benchmark::State& state, const std::string& name) {
    const stdfs::path& path = fixtures().path(name);
    librarysync::FileReadRequest request;
    // Size and modification time are read once, before the loop, so these file system calls aren't
    // part of the timing.
    request.item =
        librarysync::scanned_file_for(path, stdfs::file_size(path), stdfs::last_write_time(path));
    request.folders = std::make_shared<ipc::AppFolders>();
    request.separators = kSeparators;
    librarysync::FileReaderParts parts{mediascan::read_media_file, std::make_shared<NoCovers>(),
                                       nullptr};
    for (auto _ : state) {
        auto outcome = librarysync::read_library_file(request, parts);
        // Any outcome other than a Track ends the run, since a read that gives up early would look
        // fast.
        if (!std::holds_alternative<zuno::domain::Track>(outcome)) {
            state.SkipWithError("the fixture did not read");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
    // A rate counter is divided by the elapsed time: 2,000 reads in half a second show as 4,000.
    state.counters["files_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FileKey(benchmark::State& state, const std::string& name) {
    const stdfs::path& path = fixtures().path(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zuno::fs::compute_file_key(path));
    }
}

// Calls the same reader with the same separators as the full read, so the gap between the two
// figures is the work around the tag read.
void BM_TagRead(benchmark::State& state, const std::string& name) {
    const stdfs::path& path = fixtures().path(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mediascan::read_media_file(path, kSeparators));
    }
}

// The recipes ask for no lyrics file, so this measures a lookup without a sidecar made for it.
void BM_SidecarLookup(benchmark::State& state, const std::string& name) {
    const stdfs::path& path = fixtures().path(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mediascan::lyrics::find_sidecar_lyrics(path));
    }
}

// The constant exists for its initialiser, which runs before main and registers four benchmarks
// for each of the eight files, 32 in all.
const bool kRegistered = [] {
    for (const auto& [name, base] : kFiles) {
        benchmark::RegisterBenchmark(("BM_ReadLibraryFile/" + name).c_str(), BM_ReadLibraryFile,
                                     name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FileKey/" + name).c_str(), BM_FileKey, name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_TagRead/" + name).c_str(), BM_TagRead, name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SidecarLookup/" + name).c_str(), BM_SidecarLookup, name)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
