// Online lyrics against the loopback HTTPS service with zero pacing, on a copy of the
// 100,000-track library, through the headless host: lyrics_online_fetch answering "notNeeded"
// (a track with lyrics that count) and "off" (online lyrics switched off), both called for every
// song played; lyrics_online_fetch from a warm cache to "saved"; lyrics_online_search of a
// 4 MiB answer of 20 records with long texts, to the candidates; and lrclib_get of a 1 MiB
// record. Goals, p95: notNeeded and off <= 2 ms, warm cache to saved <= 15 ms, the 4 MiB search
// <= 100 ms, the 1 MiB record <= 10 ms. p50/p95/p99 in milliseconds with the load average.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/lrclib/lrclib_records.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

using namespace zuno;
using nlohmann::json;
namespace ipc = zuno::core::ipc;

// Shared by all benchmarks here and started on first use. The library's constructor calls it while
// building its client, so this static is complete before the library is and is destroyed after it.
testing::LoopbackHttpsService& service() {
    static testing::LoopbackHttpsService running = [] {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        return testing::LoopbackHttpsService(ZUNO_SOURCE_DIR_PATH);
    }();
    return running;
}

// A scripted answer that carries the given text as its body, for routes whose content is going to
// be parsed.
json ok(const std::string& body) {
    return {{"status", 200}, {"body", body}, {"headers", json::array()}};
}

// About `bytes` of line-synced lyrics.
std::string synced_lyrics(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", (i / 60) % 100, i % 60, i % 100);
        text += tag;
        text += "Words of the line number " + std::to_string(i) + "\n";
    }
    return text;
}

// lyrics_bytes is the total for both texts: 3,000 gives about 1,500 bytes of plain and 1,500 of
// synced lyrics. Newlines are escaped when the record is dumped, so the JSON comes out somewhat
// larger.
json record(std::int64_t id, std::size_t lyrics_bytes) {
    return {{"id", id},
            {"trackName", "Song " + std::to_string(id)},
            {"artistName", "Artist"},
            {"albumName", "Album"},
            {"duration", 215.5},
            {"instrumental", false},
            {"plainLyrics", synced_lyrics(lyrics_bytes / 2)},
            {"syncedLyrics", synced_lyrics(lyrics_bytes / 2)}};
}

// The library copy with online lyrics on, every 10th track carrying user lyrics (so it needs no
// lookup), and the lyrics commands on a headless host.
struct OnlineLyricsLibrary {
    // First member, so it is destroyed last, after everything that uses the database file in it.
    testing::TempFolder folder{"zuno-bench-online-lyrics"};
    store::Store store;
    std::shared_ptr<core::catalog::CatalogStore> catalog;
    std::shared_ptr<ipc::AppState> state;
    ipc::HeadlessHost host;
    // Held by pointer so that it can be opened after the store and closed, in the destructor,
    // before the store's pools.
    std::unique_ptr<testing::SqlFile> sql;
    std::vector<std::int64_t> with_lyrics;
    std::vector<std::int64_t> without_lyrics;

    OnlineLyricsLibrary() {
        const auto path = folder.path() / "library.db";
        // Works on a copy because the setup and the benchmarks insert and delete lyrics; the
        // shared library stays as it was built.
        std::filesystem::copy_file(testing::track_library_path(), path);
        {
            testing::SqlFile setup(path);
            setup.exec("BEGIN");
            setup.exec(
                "INSERT OR REPLACE INTO lyrics (track_id, source, kind, content, fetched_at) "
                "SELECT id, 'user', 'plain', 'my words', 1 FROM tracks WHERE id % 10 = 0");
            setup.exec("COMMIT");
            // Up to 2,000 ids, as many as the notNeeded benchmark has iterations, so with a full
            // list no track is asked for twice.
            for (const auto& row :
                 setup.rows("SELECT id FROM tracks WHERE id % 10 = 0 ORDER BY id LIMIT 2000")) {
                with_lyrics.push_back(std::stoll(row));
            }
            // Picks tracks a lookup has reason to go ahead for: titled, present, on a reachable
            // root, with a main artist and no lyrics of any source. Ids ending in 5 cannot overlap
            // with the tracks given user lyrics above, whose ids end in 0.
            for (const auto& row :
                 setup.rows("SELECT t.id FROM tracks t WHERE t.id % 10 = 5 AND t.title != '' AND "
                            "t.missing_since IS NULL AND t.root_offline = 0 AND "
                            "NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id) AND "
                            "EXISTS (SELECT 1 FROM track_artists a WHERE a.track_id = t.id AND "
                            "a.role = 'main') ORDER BY t.id LIMIT 500")) {
                without_lyrics.push_back(std::stoll(row));
            }
        }
        // Opened only after the setup connection has gone out of scope, so the store starts from
        // the finished data.
        auto opened = store::open_store(path);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store = opened->store;
        sql = std::make_unique<testing::SqlFile>(path);
        catalog = core::catalog::make_catalog_store(store);
        state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(store);
        state->catalog = catalog;
        domain::Settings settings;
        // Both switches start on. Only the lyrics one is turned off later, for the "off"
        // benchmark.
        settings.online.enabled = true;
        settings.online.lyrics = true;
        state->settings = std::make_shared<core::SettingsService>(store, settings);
        auto gate = std::make_shared<std::atomic<bool>>(true);
        // The same gate goes to the context and to the client, so they cannot disagree on whether
        // online access is on. The store and the settings must be assigned by now: client() builds
        // its response cache on the store member.
        state->online = std::make_shared<core::online::OnlineContext>(
            gate, store, state->settings, state->safe_mode, client(gate));
        host.app().states().manage(state);
        ipc::register_lyrics_commands(host.router());
    }
    ~OnlineLyricsLibrary() {
        // The runtime stops first, so that commands still at work can finish before the
        // connections they use are closed.
        host.runtime().shutdown(std::chrono::seconds(5));
        sql.reset();
        store::close_store_pools(store);
    }

    std::shared_ptr<online::OnlineClient> client(std::shared_ptr<std::atomic<bool>> gate) {
        online::OnlineClientConfig config = online::online_client_config("Zuno/bench");
        for (online::OnlineService& entry : config.services) {
            entry.interval = std::chrono::seconds(0);
            entry.burst = 1;
        }
        online::test_seam::LoopbackRoutes routes{.ca_file = service().ca_file(), .ports = {}};
        routes.ports["lrclib.net"] = service().port();
        // The response cache sits in the same library.db as the tracks. This is what lets the
        // warm-cache benchmark answer without a request.
        return *online::test_seam::build_loopback_client(
            config, gate, routes, nullptr,
            online::OnlineClientStorage{core::online::make_store_response_cache(store), nullptr});
    }
    void set_lyrics_on(bool on) {
        // Copies the current settings, changes one field and puts the whole set back. A change
        // made by another thread in between would be lost, so this is called only outside the
        // timed loops.
        domain::Settings settings = *state->settings->snapshot();
        settings.online.lyrics = on;
        state->settings->replace(settings);
    }
};

// Built once, on first use, and shared by the benchmarks, so whatever one of them changes in the
// settings or the lyrics rows is seen by those that run after it.
OnlineLyricsLibrary& library() {
    static OnlineLyricsLibrary made;
    return made;
}

// Calls lyrics_online_fetch for the ids in turn and compares the raw JSON, which is why the
// expected text includes its quotes. The ids must not be empty, since the index is taken modulo
// their count. Another answer marks the run as failed, so times of the wrong path are not taken
// for a result.
void fetch_each(benchmark::State& state, const std::vector<std::int64_t>& ids,
                const std::string& expected) {
    auto& lib = library();
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto id = ids[next++ % ids.size()];
        times.time([&] {
            auto outcome = lib.host.invoke("lyrics_online_fetch", json{{"trackId", id}});
            if (outcome.json != expected) {
                state.SkipWithError(outcome.json.c_str());
            }
        });
    }
    times.report(state);
}

void BM_FetchNotNeeded(benchmark::State& state) {
    fetch_each(state, library().with_lyrics, "\"notNeeded\"");
}
BENCHMARK(BM_FetchNotNeeded)->Unit(benchmark::kMillisecond)->Iterations(2'000);

void BM_FetchOff(benchmark::State& state) {
    // Uses tracks without lyrics, so that the answer comes from the switch and not from lyrics
    // already there. The switch must go back on afterwards, or the warm-cache benchmark would get
    // "off" while warming and stop.
    library().set_lyrics_on(false);
    fetch_each(state, library().without_lyrics, "\"off\"");
    library().set_lyrics_on(true);
}
BENCHMARK(BM_FetchOff)->Unit(benchmark::kMillisecond)->Iterations(2'000);

// Each track's answer is fetched once (and its online row deleted) before the timed calls, so
// every timed call reads the cache, parses the record and stores its text.
void BM_FetchWarmCacheToSaved(benchmark::State& state) {
    auto& lib = library();
    // Every track gets the same record, with about 3,000 bytes of lyrics.
    service().route("lrclib.net", "/api/get", json::array({ok(record(1, 3'000).dump())}));
    const auto& ids = lib.without_lyrics;
    for (const auto id : ids) {
        auto outcome = lib.host.invoke("lyrics_online_fetch", json{{"trackId", id}});
        // Anything but "saved" means this track's answer may not be in the cache, so the benchmark
        // gives up here instead of timing network requests.
        if (outcome.json != "\"saved\"") {
            state.SkipWithError(("warming: " + outcome.json).c_str());
            return;
        }
    }
    // Removes the saved texts but not the cached answers. With the rows left in place the tracks
    // would have lyrics, and the timed calls would have nothing to save.
    lib.sql->exec("DELETE FROM lyrics WHERE source = 'online'");
    // Taken after the warming, so "requests" counts only what the timed calls sent; 0 confirms
    // that all of them were served from the cache.
    const auto sent = service().hit_count("lrclib.net", "/api/get");
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto id = ids[next++ % ids.size()];
        times.time([&] {
            auto outcome = lib.host.invoke("lyrics_online_fetch", json{{"trackId", id}});
            if (outcome.json != "\"saved\"") {
                state.SkipWithError(outcome.json.c_str());
            }
        });
        // Deleted outside the timed call, because the ids come round again: with 500 tracks, 1,000
        // iterations visit each one twice, and the second visit must again find no lyrics.
        lib.sql->exec("DELETE FROM lyrics WHERE source = 'online' AND track_id = " +
                      std::to_string(id));
    }
    times.report(state);
    state.counters["requests"] =
        static_cast<double>(service().hit_count("lrclib.net", "/api/get") - sent);
}
BENCHMARK(BM_FetchWarmCacheToSaved)->Unit(benchmark::kMillisecond)->Iterations(1'000);

void BM_Search4MiBTwentyRecords(benchmark::State& state) {
    auto& lib = library();
    json records = json::array();
    for (int i = 1; i <= 20; ++i) {
        // Twenty records with 195,000 bytes of lyrics each make 3.9 million bytes before escaping
        // and the other fields. The answer_mib counter gives the size actually reached.
        records.push_back(record(i, 195'000));
    }
    const std::string body = records.dump();
    service().route("lrclib.net", "/api/search", json::array({ok(body)}));
    // The same track in every round, so the search terms do not vary between samples.
    const auto id = lib.without_lyrics.front();
    bench::LoadPercentiles times;
    std::size_t candidates = 0;
    for (auto _ : state) {
        times.time([&] {
            auto outcome = lib.host.invoke("lyrics_online_search", json{{"trackId", id}});
            if (!outcome.resolved()) {
                state.SkipWithError(outcome.json.c_str());
                // Leaves only the lambda, not the benchmark. It keeps value() from being called on
                // an outcome that did not resolve.
                return;
            }
            // Holds the count from the latest answer. Reported beside the times, it shows how many
            // of the 20 records came through as candidates.
            candidates = outcome.value().size();
        });
    }
    times.report(state);
    state.counters["answer_mib"] = static_cast<double>(body.size()) / 1'048'576.0;
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_Search4MiBTwentyRecords)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_LrclibGet1MiB(benchmark::State& state) {
    // Built once, before the loop, and passed straight to lrclib_get. No host, database or
    // connection takes part, so the samples show the cost of reading the record alone.
    const std::string body = record(7, 1'000'000).dump();
    bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto got = online::lrclib_get(body);
            if (!got) {
                state.SkipWithError("the record was unreadable");
            }
            benchmark::DoNotOptimize(got);
        });
    }
    times.report(state);
    // The lyrics alone are 1,000,000 bytes, or 976.6 KiB; escaped newlines and the other fields
    // bring the figure somewhat higher.
    state.counters["body_kib"] = static_cast<double>(body.size()) / 1024.0;
}
BENCHMARK(BM_LrclibGet1MiB)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
