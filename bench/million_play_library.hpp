/*
 * Fills a copy of the track library with generated plays and returns the path of the result. The
 * path function derives a key, and its callback copies the base file, writes all plays in one
 * transaction, commits and then checkpoints. The plays come from a single seeded generator, so
 * adding or moving a draw changes everything drawn after it. A failed `require` throws and ends
 * the build.
 */
#pragma once
// The million-play library of the history benchmarks: the 100,000-track library with 1,000,000
// plays over ten years (a daily and weekly rhythm, Zipf-popular tracks, 85 % counted, 10 %
// skipped, 5 % partial), built on first use and kept beside the track library.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "zuno/testing/made_once.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::bench::history_library {

namespace stdfs = std::filesystem;
namespace sqlite = zuno::store::sqlite;
using zuno::testing::check;

inline void require(bool holds, const char* what) {
    if (!holds)
        throw std::runtime_error(what);
}

constexpr int kPlays = 1'000'000;
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kDays = 3'652;  // ten years
constexpr std::int64_t kNowMs = 1'760'000'000'000;
// Play times run from here up to, but not including, `kNowMs`: the last day index is 3,651 and the
// offset within a day stays below 24 hours. A fixed end keeps the data independent of the day it
// is built.
constexpr std::int64_t kFirstDayMs = kNowMs - kDays * kDayMs;

// Listening by hour of the day (evenings most) and by weekday (weekends more).
constexpr double kHourWeight[24] = {2, 1, 0.5, 0.3, 0.2, 0.3, 1, 3, 5,  4, 3, 3,
                                    4, 3, 3,   3,   4,   6,   8, 9, 10, 9, 7, 4};
constexpr double kWeekdayWeight[7] = {1, 1, 1, 1, 1.2, 1.6, 1.5};

// The plays, oldest first so that ids follow time as the player writes them.
inline void write_plays(sqlite::Connection& db) {
    std::mt19937_64 random(98);
    const auto tracks = sqlite::with_statement(
        db, "SELECT id, duration_ms FROM tracks ORDER BY id", [](sqlite::Statement& s) {
            return sqlite::collect_rows(s, sqlite::columns<std::int64_t, std::int64_t>());
        });
    require(tracks.has_value(), "tracks");
    std::vector<std::size_t> popularity(tracks->size());
    for (std::size_t i = 0; i < popularity.size(); ++i)
        popularity[i] = i;
    // Maps a popularity rank to a position in `tracks`. Without the shuffle, popularity would
    // follow the track ids.
    std::shuffle(popularity.begin(), popularity.end(), random);
    const zuno::testing::Zipf track_zipf(static_cast<int>(tracks->size()));
    std::discrete_distribution<int> hour(std::begin(kHourWeight), std::end(kHourWeight));
    std::vector<double> day_weights(static_cast<std::size_t>(kDays));
    // Listening grows over the years: the factor rises from 0.5 on the first day to almost 1.5 on
    // the last. Day 1,826 has factor 1.0 and weekday slot 6, so its weight is 1.5.
    for (std::size_t d = 0; d < day_weights.size(); ++d)
        day_weights[d] = kWeekdayWeight[d % 7] * (0.5 + static_cast<double>(d) / kDays);
    std::discrete_distribution<std::int64_t> day(day_weights.begin(), day_weights.end());
    std::vector<std::int64_t> starts(kPlays);
    // Day 2, hour 20 and a remainder of 90,000 ms give `kFirstDayMs` + 244,890,000.
    for (auto& start : starts)
        start = kFirstDayMs + day(random) * kDayMs + hour(random) * 3'600'000 +
                static_cast<std::int64_t>(random() % 3'600'000);
    std::sort(starts.begin(), starts.end());

    check(db.exec("DELETE FROM play_events; DELETE FROM track_play_stats"), "old plays");
    auto play = db.prepare(
        "INSERT INTO play_events (track_id, started_at, played_ms, completed, skipped, counted) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    require(play.has_value(), "prepare play");
    std::uniform_int_distribution<int> percent(0, 99);
    for (const auto start : starts) {
        const auto& [id, duration] =
            (*tracks)[popularity[static_cast<std::size_t>(track_zipf.draw(random))]];
        // Of 0 to 99, values below 85 are counted, 85 to 94 skipped and 95 to 99 partial. For a
        // 200,000 ms track these store 200,000 ms, something under 30,000 ms, and 66,666 ms.
        const int outcome = percent(random);
        const bool counted = outcome < 85;
        const bool skipped = outcome >= 85 && outcome < 95;
        const std::int64_t heard = counted   ? duration
                                   : skipped ? static_cast<std::int64_t>(random() % 30'000)
                                             : duration / 3;
        // The one prepared statement serves every row, and SQLite refuses new bindings until it is
        // reset.
        play->reset();
        check(play->bind_all(id, start, heard, std::int64_t{counted}, std::int64_t{skipped},
                             std::int64_t{counted}),
              "bind play");
        check(play->run(), "play");
    }
    // Ids with remainder 4 match no branch, so a fifth of the plays get a NULL source.
    check(db.exec("UPDATE play_events SET source_kind = CASE id % 5 WHEN 0 THEN 'album' WHEN 1 "
                  "THEN 'playlist' WHEN 2 THEN 'artist' WHEN 3 THEN 'radio' END"),
          "play sources");
}

// The library with its history, built on first use and kept beside the track library.
inline stdfs::path history_library_path() {
    const auto base = zuno::testing::track_library_path();
    zuno::testing::KeyDigest key;
    // The seed and the weights are not in the key. After changing them, change the label too, or a
    // library already built is used again.
    key.add(base.parent_path().filename().string()).add("history-plays-1").add(kPlays);
    const auto folder = zuno::testing::made_once(
        base.parent_path().parent_path(), "zuno-history-library", key.hex(),
        [&](const stdfs::path& made) {
            stdfs::copy_file(base, made / "library.db");
            auto db = sqlite::Connection::open((made / "library.db").string(),
                                               sqlite::OpenMode::ReadWrite);
            require(db.has_value(), "open the copy");
            // One transaction spares a commit for each of the million inserts.
            auto transaction =
                sqlite::Transaction::begin(*db, sqlite::Transaction::Kind::Immediate);
            require(transaction.has_value(), "begin");
            write_plays(*db);
            check(transaction->commit(), "commit");
            // Runs after the commit, since a checkpoint cannot run inside the transaction. In WAL
            // mode it moves the pages into library.db, so that file alone holds the plays.
            check(db->exec("PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
        });
    return folder / "library.db";
}

}  // namespace zuno::bench::history_library
