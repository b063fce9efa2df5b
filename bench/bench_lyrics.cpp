// Lyrics: `parse_lrc` on a 3 KB synced text, a 60 KB word-timed text and four 1 MiB hostile
// texts (only "[", only "<", 20,000 lines of 64 time tags, one line without a line break);
// `lyrics_get` through the headless host on the 100,000-track library, with four stored texts
// per track on the timed tracks; and `user_lines_to_text` of 20,000 synced rows. Goals, p95:
// the 3 KB parse <= 0.2 ms, the 60 KB parse <= 3 ms, each hostile parse <= 40 ms, lyrics_get
// <= 3 ms, the 20,000 rows <= 60 ms. The load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/lyrics/user_lines_to_text.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace stdfs = std::filesystem;
namespace ipc = zuno::core::ipc;

// Cuts milliseconds down to hundredths: 83'456 gives 1 minute, 23 seconds and 456 / 10 = 45, so
// "[01:23.45]". Minutes are not wrapped into hours, so a long text gets wider tags, which still
// fit the buffer for any `ms` from zero up.
std::string time_tag(int ms, char open = '[', char close = ']') {
    char tag[20];
    std::snprintf(tag, sizeof tag, "%c%02d:%02d.%02d%c", open, ms / 60'000, (ms / 1'000) % 60,
                  (ms % 1'000) / 10, close);
    return tag;
}

// About `bytes` of line-synced LRC: a title, then lines of a few words every 2.5 seconds.
std::string synced_text(std::size_t bytes) {
    std::string text = "[ti:Benchmark]\n[ar:Someone]\n";
    // The size is checked before a line is added, so the text ends on a whole line and may pass
    // `bytes` by part of one.
    for (int i = 0; text.size() < bytes; ++i) {
        text += time_tag(i * 2'500) + "Words of the line number " + std::to_string(i) + "\n";
    }
    return text;
}

// About `bytes` of enhanced LRC: every line timed, every word of it timed, a closing tag.
std::string word_timed_text(std::size_t bytes) {
    std::string text;
    // A line is 117 bytes while the minutes have two digits, so 60 KB (61,440 bytes) takes 526
    // lines.
    for (int i = 0; text.size() < bytes; ++i) {
        const int start = i * 3'000;
        text += time_tag(start);
        for (int w = 0; w < 6; ++w) {
            // Words start 400 ms apart, the last at 2,000 ms; with the closing tag at 2,800 and
            // the next line at 3,000, times only rise through the text.
            text += time_tag(start + w * 400, '<', '>') + "word" + std::to_string(w) + " ";
        }
        text += time_tag(start + 2'800, '<', '>') + "\n";
    }
    return text;
}

std::string many_tag_lines() {
    std::string line;
    for (int t = 0; t < 64; ++t) {
        // Steps of 10 ms are the finest a tag can show, so the 64 tags of a line all differ, from
        // 00.00 to 00.63.
        line += time_tag(t * 10);
    }
    line += "x\n";
    std::string text;
    // Whichever bound comes first ends the loop. A line is 64 * 10 + 2 = 642 bytes, so the byte
    // bound stops it at 1,633 lines.
    for (int i = 0; i < 20'000 && text.size() + line.size() <= 1'048'576; ++i) {
        text += line;
    }
    return text;
}

// Shared by all the parse benchmarks. The line count comes from the last pass, which shows whether
// a text gave any lines at all.
void parse(benchmark::State& state, const std::string& text) {
    zuno::bench::Percentiles times;
    std::size_t lines = 0;
    for (auto _ : state) {
        // `parsed` lives inside the lambda, so freeing the result is part of the measured time as
        // well as building it.
        times.time([&] {
            auto parsed = zuno::lyrics::parse_lrc(text);
            lines = parsed.lines.size();
            benchmark::DoNotOptimize(parsed);
        });
    }
    times.report(state);
    state.counters["kib"] = static_cast<double>(text.size()) / 1024.0;
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_ParseSynced3K(benchmark::State& state) {
    // Static, so the text is made once even if the library calls the function again, and before
    // the timed loop.
    static const auto text = synced_text(3 * 1'024);
    parse(state, text);
}
// The fixed count also sets how many samples the percentiles rest on: 5,000 here, but 40 for the
// hostile texts, where only two samples lie above p95.
BENCHMARK(BM_ParseSynced3K)->Unit(benchmark::kMicrosecond)->Iterations(5'000);

void BM_ParseWordTimed60K(benchmark::State& state) {
    static const auto text = word_timed_text(60 * 1'024);
    parse(state, text);
}
BENCHMARK(BM_ParseWordTimed60K)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_ParseHostileBrackets(benchmark::State& state) {
    static const std::string text(1'048'576, '[');
    parse(state, text);
}
BENCHMARK(BM_ParseHostileBrackets)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ParseHostileAngles(benchmark::State& state) {
    // The ten bytes of the time tag and 1,048,566 angles make exactly 1 MiB. The tag puts the
    // angles inside a timed line, unlike the text of angles alone.
    static const std::string text = "[00:01.00]" + std::string(1'048'566, '<');
    parse(state, text);
}
BENCHMARK(BM_ParseHostileAngles)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ParseHostileOnlyAngles(benchmark::State& state) {
    static const std::string text(1'048'576, '<');
    parse(state, text);
}
BENCHMARK(BM_ParseHostileOnlyAngles)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ParseHostileManyTags(benchmark::State& state) {
    static const auto text = many_tag_lines();
    parse(state, text);
}
BENCHMARK(BM_ParseHostileManyTags)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ParseHostileNoLineBreak(benchmark::State& state) {
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < 1'048'000; ++i) {
            // `%` and `*` group from the left, so times run from 0 to 59,990 ms and then start
            // again. Each tag thus stays ten bytes wide, and times jump back every 6,000 words.
            t += time_tag(i % 6'000 * 10, '<', '>') + "w ";
        }
        return "[00:00.00]" + t;
    }();
    parse(state, text);
}
BENCHMARK(BM_ParseHostileNoLineBreak)->Unit(benchmark::kMillisecond)->Iterations(40);

// A copy of the 100,000-track library where every 50th track has all four texts: a 3 KB synced
// user text, a word-timed sidecar, embedded tags and an online text.
struct LyricsLibrary {
    // Declared first, so it is destroyed last, after the members that work on the database inside
    // it.
    zuno::testing::TempFolder folder{"zuno-bench-lyrics"};
    zuno::store::Store store;
    std::shared_ptr<zuno::core::catalog::CatalogStore> catalog;
    ipc::HeadlessHost host;
    std::vector<std::int64_t> full_tracks;
    std::vector<std::int64_t> any_tracks;

    LyricsLibrary() {
        const auto path = folder.path() / "library.db";
        // The rows below are written to a copy, so the library shared with other users stays as it
        // was.
        stdfs::copy_file(zuno::testing::track_library_path(), path);
        {
            // The block ends this connection before the store opens the same file.
            zuno::testing::SqlFile sql(path);
            const auto user = zuno::testing::sql_quote(synced_text(3 * 1'024));
            const auto words = zuno::testing::sql_quote(word_timed_text(4 * 1'024));
            // One transaction for all 2,000 inserts, instead of a commit for each.
            sql.exec("BEGIN");
            for (std::int64_t id = 50; id <= 100'000; id += 50) {
                const auto t = std::to_string(id);
                sql.exec(
                    "INSERT OR REPLACE INTO lyrics (track_id, source, kind, content, "
                    "fetched_at) VALUES (" +
                    t + ", 'user', 'synced', " + user + ", 1), (" + t + ", 'sidecar', 'word', " +
                    words + ", 1), (" + t + ", 'embedded', 'plain', 'tag words', 1), (" + t +
                    ", 'online', 'synced', '[00:01.00]net', 1)");
                full_tracks.push_back(id);
            }
            sql.exec("COMMIT");
            // Tracks the loop above did not touch, with whatever lyrics the library gave them; at
            // most 2,000, in id order.
            for (const auto& row : sql.rows("SELECT DISTINCT track_id FROM lyrics WHERE "
                                            "track_id % 50 != 0 ORDER BY track_id LIMIT 2000")) {
                any_tracks.push_back(std::stoll(row));
            }
        }
        auto opened = zuno::store::open_store(path);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store = opened->store;
        catalog = zuno::core::catalog::make_catalog_store(store);
        auto state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const zuno::store::Store>(store);
        state->catalog = catalog;
        host.app().states().manage(state);
        ipc::register_lyrics_commands(host.router());
    }
    // The pools are closed here, before any member is destroyed and while the folder still exists.
    ~LyricsLibrary() { zuno::store::close_store_pools(store); }
};

// Built on the first call and shared by the `lyrics_get` benchmarks. They call it before their
// timed loop, so the copying and inserting are not measured.
LyricsLibrary& lyrics_library() {
    static LyricsLibrary library;
    return library;
}

// `ids` must not be empty, as its size is the divisor that wraps the index. With 2,000 ids and
// 2,000 iterations, each track is asked for once.
void lyrics_get(benchmark::State& state, const std::vector<std::int64_t>& ids,
                nlohmann::json source) {
    auto& library = lyrics_library();
    zuno::bench::Percentiles times;
    std::size_t next = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto id = ids[next++ % ids.size()];
        times.time([&] {
            // Building the JSON arguments is timed along with the command. If the call fails, its
            // reply becomes the error message.
            auto outcome = library.host.invoke("lyrics_get",
                                               nlohmann::json{{"trackId", id}, {"source", source}});
            if (!outcome.resolved()) {
                state.SkipWithError(outcome.json.c_str());
            }
            bytes = outcome.json.size();
        });
    }
    times.report(state);
    state.counters["reply_kib"] = static_cast<double>(bytes) / 1024.0;
}

void BM_LyricsGetFourTexts(benchmark::State& state) {
    // `nullptr` becomes a JSON null, so the call names no source.
    lyrics_get(state, lyrics_library().full_tracks, nullptr);
}
BENCHMARK(BM_LyricsGetFourTexts)->Unit(benchmark::kMillisecond)->Iterations(2'000);

void BM_LyricsGetRequestedWordTimed(benchmark::State& state) {
    lyrics_get(state, lyrics_library().full_tracks, "sidecar");
}
BENCHMARK(BM_LyricsGetRequestedWordTimed)->Unit(benchmark::kMillisecond)->Iterations(2'000);

void BM_LyricsGetOneText(benchmark::State& state) {
    lyrics_get(state, lyrics_library().any_tracks, nullptr);
}
BENCHMARK(BM_LyricsGetOneText)->Unit(benchmark::kMillisecond)->Iterations(2'000);

void BM_UserLinesToText20000(benchmark::State& state) {
    std::vector<zuno::lyrics::UserLyricsLine> rows;
    for (std::uint32_t i = 0; i < 20'000; ++i) {
        // The last row starts at 19,999 * 1,500 = 29,998,500 ms, over eight hours in, and well
        // within 32 bits.
        rows.push_back({i * 1'500, "Words of the line number " + std::to_string(i)});
    }
    zuno::bench::Percentiles times;
    std::size_t bytes = 0;
    for (auto _ : state) {
        times.time([&] {
            auto text = zuno::core::lyrics::user_lines_to_text(rows);
            if (!text) {
                state.SkipWithError("the rows were refused");
                // Leaves only the lambda, so a refused result is not read below.
                return;
            }
            bytes = text->text.size();
        });
    }
    times.report(state);
    state.counters["text_kib"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_UserLinesToText20000)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
