// Playlist files on the 100,000-track library:
// - playlist_export of one 100,000-track playlist through the headless host with a scripted
//   save dialog into a temporary folder, absolute and relative (goals: p95 within 1 s and 1.5 s);
// - load_track_match_index, the rows read straight into the index (goal: p95 within 300 ms),
//   beside the plain form of the index built from load_match_track_rows, and the rows alone;
// - matching 10,000 entries by path, by tail and by tags, with no entry reaching the key test
//   (goal: p95 within 100 ms), beside the plain matcher over the plain tables;
// - the key test alone on real files inside a library folder, reported per key (disk-bound).
// p50/p95 are counters in milliseconds; the load average is in the header Google Benchmark
// prints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <variant>

#include "lib/sqlite/connection.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/m3u/match_playlist_entries.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/collapse_whitespace.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/store/m3u.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/plain_track_match.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
namespace store = zuno::store;
namespace stdfs = std::filesystem;
using nlohmann::json;
using zuno::domain::m3u::M3uEntry;
using zuno::domain::m3u::M3uTarget;
namespace plain = zuno::testing::plain_match;

constexpr int kRuns = 10;
constexpr std::size_t kEntries = 10'000;

// A copy of the library with playlist 1 holding every track, in a stride order, and the export
// command over it.
class ExportLibrary {
  public:
    ExportLibrary() {
        const auto path = folder_.path() / "config" / "library.db";
        stdfs::create_directories(path.parent_path());
        zuno::testing::check(
            zuno::bench::copy_track_library(path).exec(
                "DELETE FROM playlist_items; DELETE FROM playlists;"
                "INSERT INTO playlists (id, name, position, created_at, updated_at) "
                "VALUES (1, 'Everything', 1, 1, 1);"
                "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n "
                "WHERE k < 99999) INSERT INTO playlist_items (playlist_id, track_id, "
                "position, added_at) SELECT 1, 1 + (k * 7919) % 100000, k, 1 FROM n"),
            "fill");
        store_ = zuno::bench::open_bench_store(path);
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->config = path.parent_path();
        folders->local = folder_.path() / "local";
        folders->logs = folder_.path() / "logs";
        stdfs::create_directories(folders->local);
        stdfs::create_directories(folders->logs);
        auto state = std::make_shared<core::ipc::AppState>();
        state->folders = folders;
        state->store = std::make_shared<const store::Store>(store_);
        state->settings = std::make_shared<core::SettingsService>(store_, zuno::domain::Settings{});
        host_.app().states().manage(state);
        host_.app().states().manage(std::shared_ptr<core::dialogs::DialogService>(dialogs_));
        core::ipc::register_playlist_file_commands(host_.router(), host_.runtime().blocking());
        out_ = folder_.path() / "out";
        stdfs::create_directories(out_);
    }
    ~ExportLibrary() { store::close_store_pools(store_); }
    ExportLibrary(const ExportLibrary&) = delete;
    ExportLibrary& operator=(const ExportLibrary&) = delete;

    std::string export_once(bool relative) {
        dialogs_->push(core::dialogs::DialogStep::choose(out_ / "everything.m3u8"));
        return host_
            .invoke("playlist_export", json{{"id", 1}, {"relative", relative}}, {},
                    std::chrono::seconds(120))
            .json;
    }
    std::uintmax_t written() const { return stdfs::file_size(out_ / "everything.m3u8"); }
    const store::Store& store() const { return store_; }
    // The blocking pool, as the import command posts its index builds to it.
    store::PostTask post() {
        return [this](std::function<void()> task) {
            return host_.runtime().blocking().post(std::move(task));
        };
    }

  private:
    zuno::testing::TempFolder folder_{"zuno-bench-playlist-files"};
    store::Store store_;
    core::ipc::HeadlessHost host_;
    std::shared_ptr<core::dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<core::dialogs::ScriptedDialogService>();
    stdfs::path out_;
};

ExportLibrary& export_library() {
    static ExportLibrary library;
    return library;
}

void BM_Export(benchmark::State& state, bool relative) {
    auto& library = export_library();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        std::string answer;
        times.time([&] { answer = library.export_once(relative); });
        if (answer != "true") {
            state.SkipWithError(answer.c_str());
            return;
        }
    }
    times.report(state);
    state.counters["bytes"] = static_cast<double>(library.written());
}
BENCHMARK_CAPTURE(BM_Export, absolute, false)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, relative, true)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// The rows and their index as the import makes them (read straight into the index, the tables
// built side by side on the blocking pool), on one thread, beside the plain form (the rows read
// whole, then the node-based tables built from them) and the rows' read alone.
enum class IndexForm { SideBySide, OneThread, Plain, RowsOnly };

void BM_MatchRowsAndIndex(benchmark::State& state, IndexForm form) {
    auto& library = export_library();
    zuno::bench::Percentiles times;
    std::size_t paths = 0;
    for (auto _ : state) {
        times.time([&] {
            if (form == IndexForm::SideBySide || form == IndexForm::OneThread) {
                auto index = store::load_track_match_index(
                    library.store(),
                    form == IndexForm::SideBySide ? library.post() : store::PostTask{});
                if (!index)
                    throw std::runtime_error("index");
                paths = index->by_path.size();
                return;
            }
            auto rows = store::load_match_track_rows(library.store());
            if (!rows)
                throw std::runtime_error("rows");
            paths = form == IndexForm::Plain ? plain::build_index(std::move(*rows)).by_path.size()
                                             : rows->size();
        });
    }
    times.report(state);
    state.counters["tracks"] = static_cast<double>(paths);
}
BENCHMARK_CAPTURE(BM_MatchRowsAndIndex, side_by_side, IndexForm::SideBySide)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchRowsAndIndex, one_thread, IndexForm::OneThread)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchRowsAndIndex, plain, IndexForm::Plain)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchRowsAndIndex, rows_only, IndexForm::RowsOnly)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

enum class EntryForm { Path, Tail, Tags };

// 10,000 entries for tracks spread over the library, each written so that only its test can
// find it; none is an absolute path to a file, so none reaches the key test.
std::vector<M3uEntry> entries_for(const std::vector<store::MatchTrackRow>& rows, EntryForm form) {
    std::vector<M3uEntry> entries;
    entries.reserve(kEntries);
    for (std::size_t i = 0; i < kEntries; ++i) {
        const auto& row = rows[(i * 7919) % rows.size()];
        M3uEntry entry;
        entry.line = i + 1;
        switch (form) {
            case EntryForm::Path:
                entry.target = {M3uTarget::Kind::Path, row.path};
                break;
            case EntryForm::Tail: {
                std::string text = "X:\\Elsewhere" + row.path;
                std::replace(text.begin(), text.end(), '/', '\\');
                entry.target = {M3uTarget::Kind::Path, text};
                break;
            }
            case EntryForm::Tags:
                entry.target = {M3uTarget::Kind::Path, "gone.mp3"};
                entry.title = row.title;
                entry.artist = row.artist_text;
                entry.duration_secs = static_cast<std::uint32_t>((row.duration_ms + 500) / 1000);
                break;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The matcher over its own index, or (`plain`) the plain matcher over the plain tables.
void BM_Match10000(benchmark::State& state, EntryForm form, bool plain_form) {
    auto rows = store::load_match_track_rows(export_library().store());
    if (!rows) {
        state.SkipWithError("rows");
        return;
    }
    const auto entries = entries_for(*rows, form);
    zuno::bench::Percentiles times;
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<core::m3u::EntryMatch> matches;
        if (plain_form) {
            state.PauseTiming();
            auto copy = plain::build_index(*rows);
            state.ResumeTiming();
            times.time([&] { matches = plain::match_entries(entries, std::move(copy), {}, {}); });
        } else {
            state.PauseTiming();
            auto copy = store::build_track_match_index(*rows);  // the matcher owns its index
            auto given = entries;
            state.ResumeTiming();
            times.time([&] {
                matches =
                    core::m3u::match_playlist_entries(std::move(given), std::move(copy), {}, {});
            });
        }
        found = static_cast<std::size_t>(
            std::count_if(matches.begin(), matches.end(), [](const auto& match) {
                return std::holds_alternative<core::m3u::MatchedTrack>(match);
            }));
    }
    times.report(state);
    state.counters["matched"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_Match10000, by_path, EntryForm::Path, false)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Match10000, by_path_plain, EntryForm::Path, true)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Match10000, by_tail, EntryForm::Tail, false)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Match10000, by_tail_plain, EntryForm::Tail, true)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Match10000, by_tags, EntryForm::Tags, false)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Match10000, by_tags_plain, EntryForm::Tags, true)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

// The key test: 500 files of 300 KB inside a library folder, each named through a linked alias
// of the folder, so that the path test misses and the key test reads it.
void BM_KeyTestPerKey(benchmark::State& state) {
    constexpr int kFiles = 500;
    zuno::testing::TempFolder folder{"zuno-bench-match-keys"};
    const auto library = folder.path() / "library";
    stdfs::create_directories(library);
    stdfs::create_directory_symlink(library, folder.path() / "alias");
    std::mt19937_64 random(7);
    std::vector<store::MatchTrackRow> rows;
    std::vector<M3uEntry> entries;
    std::string bytes(300'000, '\0');
    for (int i = 0; i < kFiles; ++i) {
        for (auto& byte : bytes) {
            byte = static_cast<char>(random());
        }
        const auto name = std::to_string(i) + ".flac";
        std::ofstream(library / name, std::ios::binary) << bytes;
        rows.push_back({i + 1, *zuno::fs::compute_file_key(library / name),
                        (library / name).string(), "t", "a", 1});
        M3uEntry entry;
        entry.target = {M3uTarget::Kind::Path, (folder.path() / "alias" / name).string()};
        entries.push_back(std::move(entry));
    }
    zuno::bench::Percentiles per_key;
    for (auto _ : state) {
        auto copy = store::build_track_match_index(rows);
        auto given = entries;
        const auto started = std::chrono::steady_clock::now();
        const auto matches =
            core::m3u::match_playlist_entries(std::move(given), std::move(copy), {}, {library});
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - started;
        per_key.add_ms(took.count() / kFiles);
        if (!std::holds_alternative<core::m3u::MatchedTrack>(matches.back())) {
            state.SkipWithError("the key test did not match");
            return;
        }
    }
    per_key.report(state, "per_key_");
}
BENCHMARK(BM_KeyTestPerKey)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
