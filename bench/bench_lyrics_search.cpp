// The lyrics search over 100,000 tracks that all have lyrics of 200 to 400 words from the
// track library's Zipf vocabulary (a quarter word-timed, a quarter line-synced), all indexed:
// `lyrics_search` through the headless host for a rare word, two common words and a two-letter
// prefix at limits 50 and 200 (goal p95 <= 20 ms), beside the bare match of the last two, each
// with nothing before it (what the search keeps in memory from the one before: warm), after a
// commit elsewhere (the pending count counted again), after an index write beside the store (all
// read again: cold) and after one through the store's writer (the rewritten row read again);
// `count_pending_lyrics` fully indexed and with 50,000 tracks pending (goal p95 <= 5 ms), each
// also after a commit elsewhere, which makes the count read its kept rows again; and the index task
// draining the whole library from an empty index: tracks per second of work (goal >= 2,000), each
// track's write (the writer hold) at p95 (goal <= 5 ms), and the whole drain time with the 100 ms
// pauses. The library is built on first use beside the track library and kept; every figure has the
// load average beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/core/lyrics_index/lyrics_index_text.hpp"
#include "zuno/core/lyrics_index/lyrics_search.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/lyrics_search.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/made_once.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace ipc = zuno::core::ipc;
namespace testing = zuno::testing;
using zuno::store::sqlite::Connection;

constexpr int kTracks = 100'000;
// Changes whenever the texts below are made differently, so the kept library is made again.
constexpr std::string_view kLyricsLibraryGenerator = "lyrics-search-library-1";

testing::Vocabulary track_library_vocabulary() {
    std::mt19937_64 random(20261215);  // the track library's seed: its words, in its order
    return testing::make_vocabulary(testing::LibraryShape{}.words, random);
}

std::string time_tag(std::int64_t ms, char open, char close) {
    char tag[20];
    std::snprintf(tag, sizeof tag, "%c%02d:%02d.%02d%c", open, static_cast<int>(ms / 60'000),
                  static_cast<int>((ms / 1'000) % 60), static_cast<int>((ms % 1'000) / 10), close);
    return tag;
}

// 200 to 400 words in lines of eight: plain, line-synced or word-timed by `style`.
std::string lyrics_text(const testing::Vocabulary& vocabulary, const testing::Zipf& zipf, int style,
                        std::mt19937_64& random) {
    const int words = 200 + static_cast<int>(random() % 201);
    std::string text;
    std::int64_t ms = 0;
    for (int w = 0; w < words; ++w) {
        const bool line_start = w % 8 == 0;
        if (line_start && w > 0) {
            text += '\n';
        }
        if (line_start && style > 0) {
            text += time_tag(ms, '[', ']');
        }
        if (style == 2) {
            text += time_tag(ms, '<', '>');
        } else if (!line_start) {
            text += ' ';
        }
        text += vocabulary.words[static_cast<std::size_t>(zipf.draw(random))];
        if (style == 2) {
            text += ' ';
        }
        ms += 400;
    }
    return text;
}

void must(const std::expected<void, zuno::store::sqlite::Error>& done, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string(what) + ": " + done.error().text());
    }
}

void build_lyrics_library(const stdfs::path& path) {
    stdfs::copy_file(testing::track_library_path(), path);
    auto db = Connection::open(path.string(), zuno::store::sqlite::OpenMode::ReadWrite);
    if (!db) {
        throw std::runtime_error(db.error().text());
    }
    must(
        db->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; "
                 "PRAGMA cache_size = -1048576; BEGIN; DELETE FROM lyrics; DELETE FROM lyrics_fts"),
        "start");
    const auto vocabulary = track_library_vocabulary();
    const testing::Zipf zipf(static_cast<int>(vocabulary.words.size()));
    std::mt19937_64 random(99);
    auto row = db->prepare(
        "INSERT INTO lyrics (track_id, source, kind, content, fetched_at) VALUES (?1, 'sidecar', "
        "?2, ?3, 1)");
    auto index = db->prepare("INSERT INTO lyrics_fts (rowid, text) VALUES (?1, ?2)");
    if (!row || !index) {
        throw std::runtime_error("prepare");
    }
    static const char* const kKinds[] = {"plain", "plain", "synced", "word"};
    for (std::int64_t id = 1; id <= kTracks; ++id) {
        const int style = static_cast<int>(id % 4);  // 0, 1: plain, 2: synced, 3: word
        const int shape = style <= 1 ? 0 : style - 1;
        zuno::store::StoredLyricsRow stored;
        stored.source = zuno::domain::LyricsSource::Sidecar;
        stored.kind = style <= 1   ? zuno::store::StoredLyricsKind::Plain
                      : style == 2 ? zuno::store::StoredLyricsKind::Synced
                                   : zuno::store::StoredLyricsKind::Word;
        stored.content = lyrics_text(vocabulary, zipf, shape, random);
        row->reset();
        must(row->bind_all(id, std::string(kKinds[style]), stored.content), "bind lyrics");
        must(row->run(), "lyrics");
        const auto text = zuno::core::lyrics_index::lyrics_index_text({stored});
        index->reset();
        must(index->bind_all(id, text), "bind index");
        must(index->run(), "index");
    }
    must(db->exec("COMMIT; PRAGMA wal_checkpoint(TRUNCATE)"), "commit");
}

// The library above, made once: in ZUNO_BENCH_DATA, else the test data folder, else /tmp.
stdfs::path lyrics_library_path() {
    const char* bench_data = std::getenv("ZUNO_BENCH_DATA");
    const auto test_data = testing::test_data_folder();
    const stdfs::path parent = bench_data != nullptr ? stdfs::path(bench_data)
                               : test_data           ? *test_data
                                                     : "/tmp";
    testing::KeyDigest key;
    key.add(kLyricsLibraryGenerator);
    key.add(testing::track_library_path().parent_path().filename().string());
    const auto folder = testing::made_once(
        parent, "zuno-lyrics-search-library", key.hex(),
        [](const stdfs::path& made) { build_lyrics_library(made / "library.db"); });
    return folder / "library.db";
}

// A copy of the library opened through the store, with the setting on and the commands
// registered.
struct SearchLibrary {
    testing::TempFolder folder{"zuno-bench-lyrics-search"};
    zuno::store::Store store;
    std::shared_ptr<zuno::core::SettingsService> settings;
    std::shared_ptr<zuno::core::lyrics_index::LyricsIndexHandle> handle;
    ipc::HeadlessHost host;

    explicit SearchLibrary(const std::function<void(testing::SqlFile&)>& change = {}) {
        const auto path = folder.path() / "library.db";
        stdfs::copy_file(lyrics_library_path(), path);
        if (change) {
            testing::SqlFile sql(path);
            change(sql);
        }
        auto opened = zuno::store::open_store(path);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store = opened->store;
        zuno::domain::Settings on;
        on.lyrics.index_for_search = true;
        settings = std::make_shared<zuno::core::SettingsService>(store, on);
        handle = std::make_shared<zuno::core::lyrics_index::LyricsIndexHandle>(store, settings);
        auto state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const zuno::store::Store>(store);
        state->settings = settings;
        state->catalog = zuno::core::catalog::make_catalog_store(store);
        state->lyrics_index = handle;
        host.app().states().manage(state);
        zuno::core::catalog::register_catalog_commands(host.router());
    }
    ~SearchLibrary() { zuno::store::close_store_pools(store); }

    // A connection of its own to the library's file, beside the store's pools.
    testing::SqlFile& side() {
        if (!side_) {
            side_ = std::make_unique<testing::SqlFile>(folder.path() / "library.db");
        }
        return *side_;
    }

    // A commit through that connection which changes one track's row and nothing the search or
    // the count reads, so that the next pending count is counted again, as it was on every call
    // before the reader connections remembered it: the figure it had, in the same run, and its
    // figure while the index task or a scan is writing. (A write that leaves every page as it
    // was commits nothing and moves no data version.)
    void commit_elsewhere() {
        side().exec(
            "UPDATE tracks SET updated_at = updated_at + 1 WHERE id = (SELECT MIN(id) FROM "
            "tracks)");
    }

    // One track's index row written again as it was through the store's writer, as the index
    // task writes: what the search keeps moves on with that row read again. A different track
    // each time.
    void rewrite_index_row_in_store() {
        rewritten_ = rewritten_ % kTracks + 1;
        auto rows = zuno::store::list_stored_lyrics(store, rewritten_);
        if (!rows) {
            throw std::runtime_error(rows.error().debug());
        }
        auto written = zuno::store::write_lyrics_index_row(
            store, rewritten_, zuno::core::lyrics_index::lyrics_index_text(*rows), *rows);
        if (!written) {
            throw std::runtime_error(written.error().debug());
        }
    }

    // A commit through that connection which writes one track's index row again as it was:
    // the index's state moves on, so a search reads again what it ranks from.
    void write_index_row_again() {
        side().exec(
            "UPDATE lyrics_fts SET text = text WHERE rowid = (SELECT MIN(rowid) FROM lyrics_fts)");
    }

  private:
    std::unique_ptr<testing::SqlFile> side_;
    std::int64_t rewritten_ = 0;
};

SearchLibrary& indexed_library() {
    static SearchLibrary library;
    return library;
}

// What comes before each search, untimed.
enum class Before : std::uint8_t {
    Nothing,  // the phrases' rows kept from the search before (one search before the first)
    // A commit elsewhere, so that the pending count is counted again (the figure before the count
    // was remembered, and during writes).
    CommitElsewhere,
    // One index row written again beside the store, so that the search reads everything it
    // ranks from again: the first search of its words, or the first after another process wrote.
    IndexWrite,
    // One index row written again through the store's writer: the first search after the index
    // task wrote (one search before the first).
    IndexWriteInStore,
};

void lyrics_search(benchmark::State& state, const std::string& query, int limit, Before before) {
    auto& library = indexed_library();
    const nlohmann::json args{{"query", query}, {"limit", limit}};
    zuno::bench::LoadPercentiles times;
    std::size_t hits = 0;
    if (before == Before::Nothing || before == Before::IndexWriteInStore) {
        (void)library.host.invoke("lyrics_search", args);
    }
    for (auto _ : state) {
        if (before != Before::Nothing) {
            state.PauseTiming();
            if (before == Before::CommitElsewhere) {
                library.commit_elsewhere();
            } else if (before == Before::IndexWrite) {
                library.write_index_row_again();
            } else {
                library.rewrite_index_row_in_store();
            }
            state.ResumeTiming();
        }
        times.time([&] {
            auto outcome = library.host.invoke("lyrics_search", args);
            if (!outcome.resolved()) {
                state.SkipWithError(outcome.json.c_str());
                return;
            }
            hits = outcome.value()["hits"].size();
        });
    }
    times.report(state);
    state.counters["hits"] = static_cast<double>(hits);
}

const testing::Vocabulary& words() {
    static const auto vocabulary = track_library_vocabulary();
    return vocabulary;
}

// The second argument is what came before each search (`Before`).
void BM_LyricsSearchRareWord(benchmark::State& state) {
    lyrics_search(state, words().words[20'000], static_cast<int>(state.range(0)),
                  static_cast<Before>(state.range(1)));
}
BENCHMARK(BM_LyricsSearchRareWord)
    ->ArgsProduct({{50, 200}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

void BM_LyricsSearchTwoCommonWords(benchmark::State& state) {
    lyrics_search(state, words().words[0] + " " + words().words[1],
                  static_cast<int>(state.range(0)), static_cast<Before>(state.range(1)));
}
BENCHMARK(BM_LyricsSearchTwoCommonWords)
    ->ArgsProduct({{50, 200}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_LyricsSearchTwoLetterPrefix(benchmark::State& state) {
    lyrics_search(state, words().words[0].substr(0, 2), static_cast<int>(state.range(0)),
                  static_cast<Before>(state.range(1)));
}
BENCHMARK(BM_LyricsSearchTwoLetterPrefix)
    ->ArgsProduct({{50, 200}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The second argument 1: a commit came before each count, so it is counted again (the figure the
// count had before it was remembered, and its figure during writes).
void count_pending(benchmark::State& state, SearchLibrary& library) {
    const bool counted_again = state.range(0) != 0;
    zuno::bench::LoadPercentiles times;
    std::int64_t pending = 0;
    for (auto _ : state) {
        if (counted_again) {
            state.PauseTiming();
            library.commit_elsewhere();
            state.ResumeTiming();
        }
        times.time([&] {
            auto count = zuno::store::count_pending_lyrics(library.store);
            if (!count) {
                state.SkipWithError(count.error().debug().c_str());
                return;
            }
            pending = *count;
        });
    }
    times.report(state);
    state.counters["pending"] = static_cast<double>(pending);
}

void BM_CountPendingFullyIndexed(benchmark::State& state) {
    count_pending(state, indexed_library());
}
BENCHMARK(BM_CountPendingFullyIndexed)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

SearchLibrary& half_pending_library() {
    static SearchLibrary library(
        [](testing::SqlFile& sql) { sql.exec("DELETE FROM lyrics_fts WHERE rowid % 2 = 0"); });
    return library;
}

void BM_CountPending50000(benchmark::State& state) {
    count_pending(state, half_pending_library());
}
BENCHMARK(BM_CountPending50000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

// Where the ranked search's time goes: the bare match (the matching rows counted, no ranking,
// no snippet) of the two common words and of the two-letter prefix, the least any exact answer
// reads.
void BM_LyricsBareMatch(benchmark::State& state) {
    auto& library = indexed_library();
    auto& sql = library.side();
    const auto match = zuno::core::lyrics_index::lyrics_match_text(
        state.range(0) == 0 ? words().words[0] + " " + words().words[1]
                            : words().words[0].substr(0, 2));
    zuno::bench::LoadPercentiles times;
    std::string count;
    for (auto _ : state) {
        times.time([&] {
            count = sql.one("SELECT COUNT(*) FROM lyrics_fts WHERE lyrics_fts MATCH " +
                            testing::sql_quote(match));
        });
    }
    times.report(state);
    state.counters["rows"] = std::stod(count);
}
BENCHMARK(BM_LyricsBareMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole drain from an empty index, batch after batch as the task runs them (the pauses
// between them are not slept, only added to the drain time). Then the writer hold: 5,000
// tracks' writes timed alone (the lease, the check of the rows, the delete, the insert and the
// commit), each over a row the drain wrote, which makes it no cheaper than the first write.
void BM_IndexTaskDrain(benchmark::State& state) {
    for (auto _ : state) {
        SearchLibrary library([](testing::SqlFile& sql) { sql.exec("DELETE FROM lyrics_fts"); });
        zuno::core::lyrics_index::IndexCursor cursor;
        zuno::bench::Percentiles writes;
        std::size_t indexed = 0;
        std::size_t batches = 0;
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            auto batch = zuno::core::lyrics_index::index_pending_lyrics(*library.handle, cursor);
            if (!batch) {
                state.SkipWithError(batch.error().message().c_str());
                return;
            }
            if (*batch == 0) {
                break;
            }
            indexed += *batch;
            ++batches;
        }
        const double work_s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The writer hold of single tracks, on the drained index: each track's rows read, its
        // text built, then the write timed alone.
        for (std::int64_t id = 1; id <= 5'000; ++id) {
            auto rows = zuno::store::list_stored_lyrics(library.store, id * 19 % kTracks + 1);
            if (!rows) {
                continue;
            }
            const auto text = zuno::core::lyrics_index::lyrics_index_text(*rows);
            writes.time([&] {
                (void)zuno::store::write_lyrics_index_row(library.store, id * 19 % kTracks + 1,
                                                          text, *rows);
            });
        }
        writes.report(state, "write_");
        state.counters["load"] = zuno::bench::load_average();
        state.counters["tracks"] = static_cast<double>(indexed);
        state.counters["work_s"] = work_s;
        state.counters["tracks_per_s"] = static_cast<double>(indexed) / work_s;
        state.counters["drain_s"] =
            work_s +
            static_cast<double>(batches) *
                std::chrono::duration<double>(zuno::core::lyrics_index::kIndexBatchPause).count();
    }
}
BENCHMARK(BM_IndexTaskDrain)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
