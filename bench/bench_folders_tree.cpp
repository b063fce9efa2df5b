// folders_tree through the headless host over a copy of the 100,000-track library (one root,
// artist folders at the top, then albums, then discs): the top level (more than 5,000 folders,
// so the answer is cut and `truncated`), the level of the artist with the most songs, and the
// level of that artist's largest album. Goals: top p95 <= 120 ms, an album level p95 <= 60 ms.
// Each runs twice: through the statements (the catalogue index not started: the old figure) and
// through the catalogue index. Beside them the Folders screen's song lists as the store answers
// them: the first page of an album's disc folder's own songs (an album folder holds only its
// discs), and the ids of everything below the root
// in windows of 10,000 (what Play sends). The folder statement's query plan is printed first; the
// load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "query_plan.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "folders/folder_level_sql.hpp"
#include "lib/sqlite/connection.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/core/commands/folders/folder_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace store = zuno::store;
namespace ipc = zuno::core::ipc;
using nlohmann::json;

struct FolderLibrary {
    zuno::testing::TempFolder folder{"zuno-bench-folders"};
    std::shared_ptr<const store::Store> store;
    ipc::HeadlessHost host;
    std::string artist;  // the top folder with the most songs
    std::string album;   // its largest subfolder, as "artist/album"
    std::string disc;    // the album's largest disc folder, which holds the songs

    // `top_folders`: one-song folders are added at the top until there are that many;
    // `indexed`: the store's catalogue index is read and answers.
    explicit FolderLibrary(int top_folders = 0, bool indexed = false) {
        const auto library = folder / "library.db";
        stdfs::copy_file(zuno::testing::track_library_path(), library);
        if (top_folders > 0)
            widen_top(library, top_folders);
        store = std::make_shared<const store::Store>(
            indexed ? zuno::bench::open_indexed_bench_store(library)
                    : zuno::bench::open_bench_store(library));
        auto state = std::make_shared<ipc::AppState>();
        state->store = store;
        host.app().states().manage(state);
        ipc::register_folder_commands(host.router(), host.runtime().blocking());
        print_plan(library);
        artist = largest(level(""));
        album = artist + "/" + largest(level(artist));
        disc = album + "/" + largest(level(album));
    }
    ~FolderLibrary() { store::close_store_pools(*store); }

    static void widen_top(const stdfs::path& library, int top_folders) {
        auto db =
            store::sqlite::Connection::open(library.string(), store::sqlite::OpenMode::ReadWrite);
        if (!db)
            throw std::runtime_error(db.error().text());
        auto run = [&](const std::string& sql) {
            if (auto done = db->run(sql); !done)
                throw std::runtime_error(done.error().text());
        };
        run("CREATE TEMP TABLE top_count AS SELECT count(DISTINCT substr(rel_path, 1, "
            "instr(rel_path, '/') - 1)) AS n FROM tracks");
        run("INSERT INTO tracks (root_id, path, rel_path, title, codec, added_at, updated_at) "
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
            std::to_string(top_folders) +
            " - (SELECT n FROM top_count)) SELECT 1, '/music/Added Folder ' || i || '/a.flac', "
            "'Added Folder ' || i || '/a.flac', 'added', 'flac', 1, 1 FROM k");
    }

    static void print_plan(const stdfs::path& library) {
        auto db =
            store::sqlite::Connection::open(library.string(), store::sqlite::OpenMode::ReadWrite);
        if (!db)
            throw std::runtime_error(db.error().text());
        for (const auto& [what, sql] :
             {std::pair{"the top level", store::folders_sql::kTopPaths},
              std::pair{"a level below the top", store::folders_sql::kFolderRestsBelow}}) {
            zuno::bench::print_query_plan(*db, what, sql);
        }
    }

    json level(const std::string& rel_path) {
        auto outcome =
            host.invoke("folders_tree", json{{"args", {{"rootId", 1}, {"relPath", rel_path}}}});
        if (!outcome.resolved())
            throw std::runtime_error(outcome.json);
        return outcome.value();
    }

    static std::string largest(const json& answer) {
        std::string name;
        std::int64_t most = -1;
        for (const auto& node : answer["folders"]) {
            if (node["trackCount"].get<std::int64_t>() > most) {
                most = node["trackCount"].get<std::int64_t>();
                name = node["name"].get<std::string>();
            }
        }
        return name;
    }
};

// By the benchmark's argument: 0 the statements answer, 1 the catalogue index.
FolderLibrary& library(std::int64_t indexed = 0) {
    static FolderLibrary plain;
    if (indexed == 0)
        return plain;
    static FolderLibrary with_index(0, true);
    return with_index;
}

FolderLibrary& wide_library(std::int64_t indexed) {
    static FolderLibrary plain(8'000);
    if (indexed == 0)
        return plain;
    static FolderLibrary with_index(8'000, true);
    return with_index;
}

void time_level(benchmark::State& state, const std::string& rel_path, FolderLibrary& lib) {
    zuno::bench::Percentiles times;
    json answer;
    for (auto _ : state) {
        times.time([&] { answer = lib.level(rel_path); });
    }
    times.report(state);
    state.counters["folders_sent"] = static_cast<double>(answer["folders"].size());
    state.counters["truncated"] = answer["truncated"].get<bool>() ? 1 : 0;
    state.counters["direct_tracks"] = answer["directTracks"].get<double>();
}

void BM_folders_tree_top(benchmark::State& state) {
    time_level(state, "", library(state.range(0)));
}
BENCHMARK(BM_folders_tree_top)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(40);

void BM_folders_tree_top_of_8000(benchmark::State& state) {
    time_level(state, "", wide_library(state.range(0)));
}
BENCHMARK(BM_folders_tree_top_of_8000)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(40);

void BM_folders_tree_artist(benchmark::State& state) {
    time_level(state, library().artist, library(state.range(0)));
}
BENCHMARK(BM_folders_tree_artist)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(40);

void BM_folders_tree_album(benchmark::State& state) {
    time_level(state, library().album, library(state.range(0)));
}
BENCHMARK(BM_folders_tree_album)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(40);

zuno::domain::TrackPageArgs folder_args(const std::string& rel_path, bool recursive,
                                        std::int64_t offset, std::int64_t limit) {
    zuno::domain::TrackPageArgs args;
    args.filter.root_id = 1;
    args.filter.folder = zuno::domain::FolderScopeDto{rel_path, recursive};
    args.offset = offset;
    args.limit = limit;
    return args;
}

// A disc folder's own songs, the first page of 200 in the artist order.
void BM_folder_songs_page(benchmark::State& state) {
    auto& lib = library(state.range(0));
    const auto args = folder_args(library().disc, false, 0, 200);
    zuno::bench::Percentiles times;
    std::size_t rows = 0;
    for (auto _ : state) {
        times.time([&] {
            auto page = store::query_track_page(*lib.store, args);
            if (!page)
                throw std::runtime_error(page.error().debug());
            rows = page->rows.size();
        });
    }
    times.report(state);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_folder_songs_page)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// Everything below the root, as Play reads it: windows of 10,000 ids until a short one.
void BM_folder_play_ids(benchmark::State& state) {
    auto& lib = library(state.range(0));
    zuno::bench::Percentiles times;
    std::size_t ids = 0;
    for (auto _ : state) {
        times.time([&] {
            ids = 0;
            for (std::int64_t offset = 0;; offset += 10'000) {
                auto window =
                    store::query_track_ids(*lib.store, folder_args("", true, offset, 10'000));
                if (!window)
                    throw std::runtime_error(window.error().debug());
                ids += window->size();
                if (window->size() < 10'000)
                    break;
            }
        });
    }
    times.report(state);
    state.counters["ids"] = static_cast<double>(ids);
}
BENCHMARK(BM_folder_play_ids)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
