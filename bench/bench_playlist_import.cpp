// The playlist file import on the 100,000-track library, through the headless host with a
// scripted open dialog and files written by the bench:
// - playlist_import_open of 10,000 and 100,000 entries matched by path, by tail and by tags
//   (goals: p95 within 1 s for 10,000 and 3 s for 100,000); no entry reaches the key test, which
//   is disk-bound and timed apart by bench_playlist_files (BM_KeyTestPerKey);
// - playlist_import_confirm of an import of 100,000 ids (goal: p95 within 1.5 s).
// p50/p95 are counters in milliseconds, with the one-minute load average beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "lib/sqlite/connection.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/playlists/playlist_files_state.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/m3u.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
namespace store = zuno::store;
namespace stdfs = std::filesystem;
using nlohmann::json;

// Passed to Iterations(), so the library doesn't pick the count itself and the percentiles of each
// benchmark rest on ten samples.
constexpr int kRuns = 10;

enum class EntryForm { Path, Tail, Tags };

// A copy of the library without playlists, the import commands over it, and the playlist files
// the bench writes from its tracks.
class ImportLibrary {
  public:
    // The order matters: the playlists are deleted before the store opens the file, the state is
    // filled before the host manages it, and the track rows are read last through the opened
    // store.
    ImportLibrary() {
        const auto path = folder_.path() / "config" / "library.db";
        stdfs::create_directories(path.parent_path());
        zuno::testing::check(zuno::bench::copy_track_library(path).exec(
                                 "DELETE FROM playlist_items; DELETE FROM playlists;"),
                             "clear");
        store_ = zuno::bench::open_bench_store(path);
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->config = path.parent_path();
        folders->local = folder_.path() / "local";
        folders->logs = folder_.path() / "logs";
        stdfs::create_directories(folders->local);
        stdfs::create_directories(folders->logs);
        state_ = std::make_shared<core::ipc::AppState>();
        state_->folders = folders;
        state_->store = std::make_shared<const store::Store>(store_);
        state_->settings =
            std::make_shared<core::SettingsService>(store_, zuno::domain::Settings{});
        state_->playlists = core::playlists::make_playlists_state(store_);
        state_->playlist_files = std::make_shared<core::playlists::PlaylistFilesState>();
        host_.app().states().manage(state_);
        // The cast hands the host the service under its interface type, while dialogs_ keeps the
        // scripted type to the same object, so that open() can still push answers to it.
        host_.app().states().manage(std::shared_ptr<core::dialogs::DialogService>(dialogs_));
        core::ipc::register_playlist_file_commands(host_.router(), host_.runtime().blocking());
        // The rows are kept in memory for the life of the library, so write_list() can build any
        // list without querying the database again.
        auto rows = store::load_match_track_rows(store_);
        if (!rows)
            throw std::runtime_error("rows");
        rows_ = std::move(*rows);
        lists_ = folder_.path() / "lists";
        stdfs::create_directories(lists_);
    }
    // The pools are closed here, while the host and the folder still exist, since members are
    // destroyed only after this body has run.
    ~ImportLibrary() { store::close_store_pools(store_); }
    ImportLibrary(const ImportLibrary&) = delete;
    ImportLibrary& operator=(const ImportLibrary&) = delete;

    // A playlist file of `count` entries for tracks spread over the library, each written so
    // that only its test finds it.
    stdfs::path write_list(EntryForm form, std::size_t count) {
        // Form and count make the name, so different lists don't overwrite each other: Tail with
        // 10,000 entries gives list-1-10000.m3u8. Asking for the same pair again rewrites the same
        // file.
        const auto path = lists_ / ("list-" + std::to_string(static_cast<int>(form)) + "-" +
                                    std::to_string(count) + ".m3u8");
        std::string text = "#EXTM3U\n";
        for (std::size_t i = 0; i < count; ++i) {
            // The stride scatters the picks: with 100,000 rows, i = 13 gives 102,947 % 100,000 =
            // row 2,947. As 7919 is prime, no row repeats within the first rows_.size() entries
            // unless that size is a multiple of 7919. rows_ must not be empty, being the divisor.
            const auto& row = rows_[(i * 7919) % rows_.size()];
            switch (form) {
                case EntryForm::Path:
                    text += row.path + "\n";
                    break;
                case EntryForm::Tail: {
                    // A row path /home/a/b.flac becomes X:\Elsewhere\home\a\b.flac. The foreign
                    // prefix defeats the comparison of whole paths, while the ending still names
                    // the track.
                    std::string windows = "X:\\Elsewhere" + row.path;
                    std::replace(windows.begin(), windows.end(), '/', '\\');
                    text += windows + "\n";
                    break;
                }
                case EntryForm::Tags:
                    // Adding 500 rounds the milliseconds to the nearest second, as #EXTINF holds
                    // whole seconds: 215,499 gives 215 and 215,500 gives 216. The path line names
                    // no track's folder, which leaves the title, artist and duration to identify
                    // it.
                    text += "#EXTINF:" + std::to_string((row.duration_ms + 500) / 1000) + "," +
                            row.artist_text + " - " + row.title + "\ngone.mp3\n";
                    break;
            }
        }
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    // The answer must be pushed before the command is invoked, because the command takes its file
    // from the dialog. Each call pushes one answer for its one invocation.
    json open(const stdfs::path& list) {
        dialogs_->push(core::dialogs::DialogStep::choose(list));
        const auto outcome =
            host_.invoke("playlist_import_open", json::object(), {}, std::chrono::seconds(120));
        // An error answer becomes an exception, so a failed import can't be counted as a fast run.
        if (!outcome.resolved())
            throw std::runtime_error(outcome.json);
        return outcome.value();
    }
    // The token comes from the preview that open() returned, so a confirm needs an open before it.
    json confirm(std::uint32_t token) {
        const auto outcome =
            host_.invoke("playlist_import_confirm", json{{"token", token}, {"name", "Imported"}},
                         {}, std::chrono::seconds(120));
        if (!outcome.resolved())
            throw std::runtime_error(outcome.json);
        return outcome.value();
    }
    // Drops the playlists the confirms made, outside the timing.
    void clear_playlists() {
        // A connection of its own, closed on return, does the deletion apart from the store's
        // pools and the commands being measured.
        auto db =
            store::sqlite::Connection::open((folder_.path() / "config" / "library.db").string(),
                                            store::sqlite::OpenMode::ReadWrite);
        if (!db)
            throw std::runtime_error(db.error().text());
        zuno::testing::check(db->exec("DELETE FROM playlist_items; DELETE FROM playlists;"),
                             "clear");
    }

  private:
    // Declared first and so destroyed last: the store, the host and the rest are gone before the
    // folder that holds their database.
    zuno::testing::TempFolder folder_{"zuno-bench-playlist-import"};
    store::Store store_;
    core::ipc::HeadlessHost host_;
    std::shared_ptr<core::ipc::AppState> state_;
    std::shared_ptr<core::dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<core::dialogs::ScriptedDialogService>();
    std::vector<store::MatchTrackRow> rows_;
    stdfs::path lists_;
};

ImportLibrary& import_library() {
    // Built on the first call and shared by the benchmarks after it. Callers fetch it before their
    // loop, so copying the library is not timed.
    static ImportLibrary library;
    return library;
}

void BM_ImportOpen(benchmark::State& state, EntryForm form) {
    auto& library = import_library();
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto list = library.write_list(form, count);
    zuno::bench::LoadPercentiles times;
    json preview;
    for (auto _ : state) {
        // The span covers pushing the dialog answer, the whole command and reading its answer as
        // JSON.
        times.time([&] { preview = library.open(list); });
    }
    times.report(state);
    // Both counters come from the last run's preview. When matched equals entries, each entry
    // found its track, whichever of the four tests did it.
    state.counters["entries"] = preview["total"].get<double>();
    state.counters["matched"] = preview["byPath"].get<double>() + preview["byKey"].get<double>() +
                                preview["byTail"].get<double>() + preview["byTags"].get<double>();
}
BENCHMARK_CAPTURE(BM_ImportOpen, by_path, EntryForm::Path)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportOpen, by_tail, EntryForm::Tail)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportOpen, by_tags, EntryForm::Tags)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

void BM_ImportConfirm100000(benchmark::State& state) {
    auto& library = import_library();
    // One list serves all runs, written in the Path form because the matching is not what is timed
    // here.
    const auto list = library.write_list(EntryForm::Path, 100'000);
    zuno::bench::LoadPercentiles times;
    double imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run opens the list anew to get its own token. The open does the parsing and
        // matching, so it is kept out of both the benchmark's clock and the percentiles.
        const auto token = library.open(list)["token"].get<std::uint32_t>();
        state.ResumeTiming();
        times.time([&] { imported = library.confirm(token)["imported"].get<double>(); });
        state.PauseTiming();
        // Without this, the playlists of earlier runs would pile up, 100,000 entries at a time,
        // and later confirms would write into a larger database than the first.
        library.clear_playlists();
        state.ResumeTiming();
    }
    times.report(state);
    state.counters["imported"] = imported;
}
BENCHMARK(BM_ImportConfirm100000)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
