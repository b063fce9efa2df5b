// Saving a scan: 10,000 generated new tracks in batches of 500, then the same files rescanned
// unchanged but touched (new modification times), with every trigger of the schema in place.
// Prints tracks per second and where the time goes, statement by statement (a statement's time
// includes the triggers it fires). Each runs as the store saves (argument 0) and as the plain
// statements save, in their plain order, on the schema before the list-index migration
// (argument 1), beside the one-minute load average.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "lib/sqlite/transaction.hpp"
#include "pools/pooled_connection.hpp"
#include "tracks/track_upsert.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

using namespace zuno::store;

// Generated tracks are saved into a fresh temporary library, and SQLite's profile hook charges the
// time to single statements. Track data is made before any timing; each iteration then builds its
// own Library, attaches the hook and runs the save once. The benchmark argument picks schema and
// save flags together, so one run compares the current way of saving with the plain one. The
// rescan differs in that it fills the library first, without the hook, and then saves the same
// files with later modification times. A database error aborts the program, because a partial save
// would give meaningless figures.
constexpr int kTracks = 10'000;
// Makes 20 transactions of the 10,000 tracks. Tracks come in number order, ten to an album, so
// each batch holds 50 whole albums.
constexpr std::size_t kBatch = 500;

// The number alone decides everything but the modification time, so two calls with the same n
// describe the same file. For n = 1234 the album is 123 and the path "Artist 123/Album 0123/05
// Song 1234.flac". The 1,000 albums share 200 artists, five albums each.
ScannedTrack generated(int n, std::int64_t mtime_shift) {
    ScannedTrack s;
    s.root_id = 1;
    const int album = n / 10;
    s.rel_path = fmt::format("Artist {:03}/Album {:04}/{:02} Song {}.flac", album % 200, album,
                             n % 10 + 1, n);
    s.track.path = "/music/" + s.rel_path;
    s.track.title = fmt::format("Song {}", n);
    s.track.artist = fmt::format("Artist {:03}", album % 200);
    s.track.album = fmt::format("Album {:04}", album);
    s.track.year = 1970 + album % 50;
    s.track.track_num = n % 10 + 1;
    s.track.track_total = 10;
    s.track.genre = n % 3 == 0 ? "Rock" : "Jazz";
    s.track.duration_ms = 200'000 + n;
    s.track.size = 30'000'000 + n;
    // The shift is the one value that differs between a first scan and a rescan.
    s.track.mtime_ms = 1'700'000'000'000 + n + mtime_shift;
    // The multiplication gives each track a different key; the largest, 9,999 * 7919 = 79,182,081,
    // still fits an int.
    s.track.file_key = fmt::format("{:016x}", n * 7919);
    // Built from the album, so its ten tracks share one cover.
    s.track.cover_hash = fmt::format("{:032x}.jpg", album);
    auto& x = *s.track.extras;
    x.artists = {s.track.artist};
    // Every fifth track has a guest, 2,000 in all, spread over 97 names.
    if (n % 5 == 0)
        x.featured = {fmt::format("Guest {:03}", n % 97)};
    x.genres = {s.track.genre.value()};
    x.codec = "flac";
    x.container = "flac";
    x.sample_rate_hz = 44'100;
    x.bit_depth = 16;
    x.channels = 2;
    x.bitrate_kbps = 900;
    x.rg_track_gain_db = -6.5;
    x.rg_track_peak = 0.98;
    x.cover = zuno::domain::CoverInfo{
        s.track.cover_hash, zuno::domain::CoverSource::Embedded, 600, 600, "#336699", "#99ccff"};
    // Just the first track of each album carries lyrics.
    if (n % 10 == 0)
        s.track.lyrics = {{zuno::domain::LyricsSource::Sidecar,
                           "[00:01.00]First line\n[00:05.00]Second line", 1'700'000'000'000}};
    return s;
}

// Statement times by the statement's full text. The hook runs for every statement of the save,
// inside the timed part: it looks the text up without copying it, and the texts are shortened
// only when printed.
struct TextHash {
    using is_transparent = void;
    // The standard gives a string and a string_view with the same characters the same hash.
    // Together with is_transparent and equal_to<> this lets find() take a view without building a
    // string.
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// The hook writes here through a raw pointer, so the object must stay in place while the traced
// connection runs statements.
struct Profile {
    std::unordered_map<std::string, std::pair<std::int64_t, std::int64_t>, TextHash,
                       std::equal_to<>>
        by_text;  // count, ns

    // Counts and times by the shortened text shown in the report.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> by_statement() const {
        std::map<std::string, std::pair<std::int64_t, std::int64_t>> out;
        for (const auto& [text, e] : by_text) {
            // A text of 90 characters stays whole; a longer one is cut to 87 plus three dots,
            // again 90.
            std::string sql = text.size() > 90 ? text.substr(0, 87) + "..." : text;
            for (auto& c : sql)
                if (c == '\n')
                    c = ' ';
            // Different statements can shorten to the same text, so counts and times are added up
            // rather than assigned.
            auto& entry = out[sql];
            entry.first += e.first;
            entry.second += e.second;
        }
        return out;
    }
};

// For a profile event SQLite passes the statement as the third argument and a pointer to its run
// time in nanoseconds as the fourth.
int on_profile(unsigned kind, void* context, void* statement, void* elapsed) {
    if (kind == SQLITE_TRACE_PROFILE) {
        auto* profile = static_cast<Profile*>(context);
        // This is the text with its placeholders, not the bound values, so all runs of one
        // statement share an entry. The memory belongs to the statement, which is why a new entry
        // stores its own copy.
        const std::string_view sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        auto found = profile->by_text.find(sql);
        if (found == profile->by_text.end())
            found =
                profile->by_text.emplace(std::string(sql), std::pair<std::int64_t, std::int64_t>{})
                    .first;
        found->second.first += 1;
        found->second.second += static_cast<std::int64_t>(*static_cast<sqlite3_int64*>(elapsed));
    }
    return 0;
}

struct Library {
    zuno::testing::TempFolder folder{"zuno-bench"};
    std::optional<sqlite::Connection> connection;

    // The newest schema, or the first `version` migrations only.
    bool plain = false;

    // Giving a version also turns on the plain way of saving; without one, the newest schema goes
    // with all the save flags on.
    explicit Library(std::optional<std::int64_t> version) : plain(version.has_value()) {
        zuno::testing::create_schema(folder / "library.db", version);
        // Opened as the store's writer opens its connection, so the save runs with its settings.
        ConnectionOptions options;
        options.path = (folder / "library.db").string();
        auto open = open_pooled_connection(options);
        // Every generated track names root 1 and has a path under /music, so this row has to be
        // there before the first save.
        if (!open || !open->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, "
                                 "'/music', 1)"))
            std::abort();
        connection.emplace(std::move(*open));
    }
    ~Library() {
        connection.reset();  // before the folder goes
    }

    // The save's own path: records built first, then one transaction per batch.
    void save(const std::vector<ScannedTrack>& tracks) {
        for (std::size_t i = 0; i < tracks.size(); i += kBatch) {
            std::vector<tracks::TrackUpsert> upserts;
            // The min keeps the last batch within the list when its size is no multiple of 500.
            // Conversion happens before the transaction begins, so the write lock isn't held for
            // it.
            for (std::size_t j = i; j < std::min(tracks.size(), i + kBatch); ++j)
                upserts.push_back(tracks::to_track_upsert(tracks[j].root_id, tracks[j].rel_path,
                                                          tracks[j].track));
            // Immediate takes the write lock at the start instead of at the first write.
            auto transaction =
                sqlite::Transaction::begin(*connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction)
                std::abort();
            {
                // A new context for each batch; the inner block ends it before the commit.
                tracks::SaveContext context(*connection);
                // The five flags move together, so a run shows their joint effect and not that of
                // one alone.
                context.links_before_new_rows = !plain;
                context.narrow_touch_updates = !plain;
                context.search_rows_at_end = !plain;
                context.covers_once = !plain;
                context.lookup_lists = !plain;
                for (const auto& u : upserts)
                    if (auto saved = tracks::upsert_scanned_track(context, u); !saved) {
                        std::fprintf(stderr, "%s\n", saved.error().debug().c_str());
                        std::abort();
                    }
                // Runs once per batch, after the last upsert and still inside the transaction, so
                // whatever it writes is committed together with the batch's rows.
                if (auto finished = tracks::finish_track_saves(context); !finished) {
                    std::fprintf(stderr, "%s\n", finished.error().debug().c_str());
                    std::abort();
                }
            }
            if (auto committed = transaction->commit(); !committed) {
                std::fprintf(stderr, "%s\n", committed.error().text().c_str());
                std::abort();
            }
        }
    }
};

void print_profile(const char* title, const Profile& profile, double seconds) {
    const auto by_statement = profile.by_statement();
    // A map is ordered by its key, so the entries are copied to a vector that can be sorted by
    // time.
    std::vector<std::pair<std::string, std::pair<std::int64_t, std::int64_t>>> sorted(
        by_statement.begin(), by_statement.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
    // Sums all statements, not just the 15 printed, so the printed shares can add up to less than
    // 100 percent.
    std::int64_t total = 0;
    for (const auto& [sql, e] : sorted)
        total += e.second;
    // The gap between the two times is what the save spends outside the statements, such as
    // building records.
    std::printf("\n%s: %d tracks in %.3f s = %.0f tracks/s; statements %.3f s\n", title, kTracks,
                seconds, kTracks / seconds, static_cast<double>(total) / 1e9);
    std::printf("%8s %10s %6s  %s\n", "calls", "ms", "share", "statement");
    for (std::size_t i = 0; i < sorted.size() && i < 15; ++i) {
        const auto& [sql, e] = sorted[i];
        std::printf("%8lld %10.1f %5.1f%%  %s\n", static_cast<long long>(e.first),
                    static_cast<double>(e.second) / 1e6,
                    100.0 * static_cast<double>(e.second) / static_cast<double>(total),
                    sql.c_str());
    }
}

std::vector<ScannedTrack> all_tracks(std::int64_t mtime_shift) {
    std::vector<ScannedTrack> out;
    out.reserve(kTracks);
    for (int n = 0; n < kTracks; ++n)
        out.push_back(generated(n, mtime_shift));
    return out;
}

using zuno::bench::load_average;

// Argument 0 gives no version and so the newest schema; any other value stops after migration 19.
std::optional<std::int64_t> schema_of(const benchmark::State& state) {
    return state.range(0) != 0 ? std::optional<std::int64_t>(19) : std::nullopt;
}

void BM_SaveNewTracks(benchmark::State& state) {
    const auto tracks = all_tracks(0);
    for (auto _ : state) {
        state.PauseTiming();
        // A new library for every iteration, since saving the same tracks a second time would
        // measure a rescan.
        Library library(schema_of(state));
        Profile profile;
        // Attached after the schema and the root row exist, so their statements don't appear in
        // the profile.
        sqlite3_trace_v2(library.connection->handle(), SQLITE_TRACE_PROFILE, &on_profile, &profile);
        state.ResumeTiming();
        // Measured separately because the printed table needs the time of this one save, while the
        // benchmark's timer runs over all iterations.
        const auto start = std::chrono::steady_clock::now();
        library.save(tracks);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        print_profile("new tracks", profile, took.count());
        state.ResumeTiming();
    }
    state.counters["tracks_per_s"] =
        benchmark::Counter(static_cast<double>(kTracks) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["load"] = load_average();
}

void BM_RescanTouchedTracks(benchmark::State& state) {
    const auto first = all_tracks(0);
    // One minute later in every modification time, with all else equal.
    const auto touched = all_tracks(60'000);
    for (auto _ : state) {
        state.PauseTiming();
        Library library(schema_of(state));
        // Fills the library while the timer is paused and before the hook is attached, so the
        // profile shows the rescan alone.
        library.save(first);
        Profile profile;
        sqlite3_trace_v2(library.connection->handle(), SQLITE_TRACE_PROFILE, &on_profile, &profile);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        library.save(touched);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        print_profile("rescan, unchanged but touched", profile, took.count());
        state.ResumeTiming();
    }
    state.counters["tracks_per_s"] =
        benchmark::Counter(static_cast<double>(kTracks) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["load"] = load_average();
}

// Real time is used because waiting for the disk doesn't show in CPU time. Two iterations for each
// of two arguments print four tables.
BENCHMARK(BM_SaveNewTracks)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_RescanTouchedTracks)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace
