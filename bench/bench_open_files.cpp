// Files opened from outside:
// - admit_external_files of 500 fresh files, tags read by the library's reader (goal: p95 within
//   1 s), and of the same 500 again, answered from the registry (goal: p95 within 10 ms);
// - collect_folder_audio over a tree of 20,000 entries (goal: p95 within 150 ms);
// - external_add_folder through the headless host until its dialog is shown (goal: p95 within
//   50 ms).
// All on a warm page cache. p50/p95 are counters in milliseconds; the load average is in the
// header Google Benchmark prints. The second launch's own timing is bench_second_launch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>

#include "percentiles.hpp"
#include "zuno/core/app/open/dropped_folder.hpp"
#include "zuno/core/commands/external/external_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/external/admit_external_files.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
namespace stdfs = std::filesystem;

// Base sample count. The costlier benchmarks (fresh admission, the folder walk) take 20
// iterations; the two cheaper ones multiply it by five and take 100.
constexpr int kRuns = 20;
constexpr std::size_t kFiles = 500;

// 500 tagged MP3 files, made once.
class OpenedFiles {
  public:
    OpenedFiles() {
        ::setenv("ZUNO_SOURCE_DIR", ZUNO_SOURCE_DIR_PATH, 0);
        nlohmann::json recipes = nlohmann::json::array();
        for (std::size_t i = 0; i < kFiles; ++i) {
            // Track numbers cycle from 1 to 20: i = 0 gives 1, i = 19 gives 20, i = 20 starts
            // again at 1, and the last file, i = 499, gets 20.
            recipes.push_back({{"out", "song" + std::to_string(i) + ".mp3"},
                               {"base", "mp3"},
                               {"seconds", 1},
                               {"tags",
                                {{"title", "Song " + std::to_string(i)},
                                 {"artist", nlohmann::json::array({"Artist"})},
                                 {"album", "Album"},
                                 {"track", std::to_string(i % 20 + 1)}}}});
        }
        zuno::testing::make_audio_files(folder_.path(), recipes);
        // Rebuilds the names used for "out" in the recipes above. The two spellings must change
        // together, or the paths would point at files that were not made.
        for (std::size_t i = 0; i < kFiles; ++i) {
            paths.push_back(folder_.path() / ("song" + std::to_string(i) + ".mp3"));
        }
    }
    std::vector<stdfs::path> paths;

  private:
    // Holds the files behind `paths`, so it has to live as long as they are used.
    zuno::testing::TempFolder folder_{"zuno-bench-opened"};
};

// Built on the first call and shared by both admission benchmarks. Each calls it before its loop,
// so making the files is never part of a timed span.
OpenedFiles& opened_files() {
    static OpenedFiles files;
    return files;
}

// The timed lambdas call this on every run. The static means that after the first call only a
// reference is returned and no reader is built again.
const core::mediascan::ReadMediaFile& library_reader() {
    static const core::mediascan::ReadMediaFile reader =
        [](const stdfs::path& path, std::span<const std::string> separators,
           const core::mediascan::lyrics::SidecarIndex* sidecars) {
            return core::mediascan::read_media_file(path, separators, sidecars);
        };
    return reader;
}

void BM_AdmitFresh(benchmark::State& state) {
    const auto& files = opened_files();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        // A new registry for every iteration, made outside the timed span: with an earlier one the
        // paths would already be known and the tags would not be read again.
        core::external::ExternalFileRegistry registry;
        std::size_t admitted = 0;
        times.time([&] {
            admitted = core::external::admit_external_files(files.paths, registry, library_reader())
                           .size();
        });
        // A run that admits fewer than 500 files would look fast for the wrong reason, so it ends
        // the benchmark before any percentiles are reported.
        if (admitted != kFiles) {
            state.SkipWithError("not every file was admitted");
            return;
        }
    }
    times.report(state);
}
BENCHMARK(BM_AdmitFresh)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

void BM_AdmitAgain(benchmark::State& state) {
    const auto& files = opened_files();
    core::external::ExternalFileRegistry registry;
    // Fills the registry once, untimed. It is declared outside the loop, so every timed call meets
    // 500 paths it already holds.
    core::external::admit_external_files(files.paths, registry, library_reader());
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            benchmark::DoNotOptimize(
                core::external::admit_external_files(files.paths, registry, library_reader()));
        });
    }
    times.report(state);
}
BENCHMARK(BM_AdmitAgain)->Iterations(kRuns * 5)->Unit(benchmark::kMillisecond);

// A tree of 20,000 entries: 40 folders of 499 files each, one in fifty an audio name (400 in
// all, under the 500-file bound, so the whole tree is walked).
class FolderTree {
  public:
    // Counting the folders themselves: 40 + 40 × 499 = 20,000 entries. In each folder i = 0, 50,
    // ..., 450 become .flac, which is 10 names, so 400 in all.
    FolderTree() {
        for (int f = 0; f < 40; ++f) {
            const auto sub = folder_.path() / ("disc" + std::to_string(f));
            stdfs::create_directories(sub);
            for (int i = 0; i < 499; ++i) {
                // Each file is one byte and not real audio, so a walk can count it only by its
                // name. The temporary stream closes at the end of the statement, so no handles
                // pile up.
                std::ofstream(sub / (std::to_string(i) + (i % 50 == 0 ? ".flac" : ".txt"))) << "x";
            }
        }
    }
    const stdfs::path& root() const { return folder_.path(); }

  private:
    zuno::testing::TempFolder folder_{"zuno-bench-folder-walk"};
};

void BM_CollectFolderAudio(benchmark::State& state) {
    // Static, so the tree is written once even if the library enters this function more than once.
    static FolderTree tree;
    core::app::open::collect_folder_audio(tree.root());  // warms the cache
    zuno::bench::Percentiles times;
    std::size_t found = 0;
    for (auto _ : state) {
        times.time(
            [&] { found = core::app::open::collect_folder_audio(tree.root()).files.size(); });
    }
    times.report(state);
    // The count from the last walk, shown beside the times: anything but 400 means the walk did
    // not cover the expected tree.
    state.counters["files"] = static_cast<double>(found);
}
BENCHMARK(BM_CollectFolderAudio)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// A dialog service that notes when a message dialog is shown and declines it.
class TimedDialogs final : public core::dialogs::DialogService {
  public:
    // The three pickers drop their callback without calling it, so a command that waits for a
    // picker's answer gets none here.
    void pick_folder(core::dialogs::FolderDialogRequest, core::dialogs::DialogDone) override {}
    void pick_save_file(core::dialogs::SaveDialogRequest, core::dialogs::DialogDone) override {}
    void pick_open_file(core::dialogs::OpenDialogRequest, core::dialogs::DialogDone) override {}
    void show_message(core::dialogs::MessageDialogRequest,
                      core::dialogs::MessageDone done) override {
        // The time is taken before the answer is given, so handling the answer is not counted. A
        // promise takes one value only: a second dialog on the same promise would throw.
        shown->set_value(std::chrono::steady_clock::now());
        done(core::dialogs::MessageAnswer::Cancel);
    }
    // Empty until the benchmark's loop sets it, and replaced before each invoke.
    std::shared_ptr<std::promise<std::chrono::steady_clock::time_point>> shown;
};

void BM_AddFolderUntilTheDialog(benchmark::State& state) {
    zuno::testing::TempFolder folder("zuno-bench-add-folder");
    auto opened = zuno::store::open_store(folder.path() / "library.db");
    if (!opened) {
        state.SkipWithError("no store");
        return;
    }
    core::ipc::HeadlessHost host;
    auto app_state = std::make_shared<core::ipc::AppState>();
    app_state->store = std::make_shared<const zuno::store::Store>(opened->store);
    auto syncer = std::make_shared<core::librarysync::LibrarySyncer>();
    syncer->runtime = &host.runtime();
    app_state->library_sync = syncer;
    app_state->external_files = std::make_shared<core::external::ExternalFileRegistry>();
    const auto album = folder.path() / "music" / "Album";
    stdfs::create_directories(album);
    std::ofstream(album / "song.mp3") << "x";
    // Enters the file by hand instead of admitting it, as one byte holds no tags to read. Both
    // maps must agree: the path leads to id -1, and id -1 leads back to the path. The invoke below
    // sends the same -1 as its trackId.
    app_state->external_files->with_entries([&](auto& by_id, auto& by_path, std::int64_t& next) {
        next = -1;
        by_path[album / "song.mp3"] = -1;
        by_id[-1].path = album / "song.mp3";
        return 0;
    });
    auto dialogs = std::make_shared<TimedDialogs>();
    host.app().states().manage(app_state);
    // Cast to the interface type, so it is handed over as a DialogService and not as TimedDialogs.
    // Both pointers share one object, which is why setting `shown` through `dialogs` reaches the
    // service the command uses.
    host.app().states().manage(std::static_pointer_cast<core::dialogs::DialogService>(dialogs));
    core::ipc::register_external_commands(host.router(),
                                          {[] { return std::optional<stdfs::path>(); }});
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        dialogs->shown = std::make_shared<std::promise<std::chrono::steady_clock::time_point>>();
        auto shown = dialogs->shown->get_future();
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = host.invoke("external_add_folder", nlohmann::json{{"trackId", -1}});
        // Checked before the future is read: a command that failed may never have shown its
        // dialog, and get() would then wait without end.
        if (!outcome.resolved()) {
            state.SkipWithError(outcome.json.c_str());
            return;
        }
        // The span ends at the dialog's own timestamp, not when invoke returns, so work done after
        // the dialog appears is left out.
        times.add_ms(std::chrono::duration<double, std::milli>(shown.get() - start).count());
    }
    times.report(state);
    zuno::store::close_store_pools(opened->store);
}
BENCHMARK(BM_AddFolderUntilTheDialog)->Iterations(kRuns * 5)->Unit(benchmark::kMillisecond);

}  // namespace
