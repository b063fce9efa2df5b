// Plays written to the listening history: the classification as one table against the rows
// written, and the plays that leave no row.
#include <gtest/gtest.h>

#include "zuno/store/play_history.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_failures.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store {
namespace {

using domain::PlaySource;
using domain::PlaySourceKind;

// Plays are written through the store and read back with plain SQL on a second connection, so the
// rows are seen as they are in the file.
class PlayHistory : public ::testing::Test {
  protected:
    PlayHistory() {
        auto opened = open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        builder_.emplace(*sql_);
    }
    ~PlayHistory() override {
        // The builder was made from *sql_, so it goes first. The connection itself closes with the
        // members, after the pools and before the folder is removed.
        builder_.reset();
        close_store_pools(store_);
    }

    // Each call adds a new track, so the rows of one case never mix with those of another. A
    // duration of 0 stands for unknown.
    std::int64_t track_of(std::int64_t duration_ms) {
        const auto id = builder_->add(zuno::testing::TrackSpec("t"));
        sql_->exec("UPDATE tracks SET duration_ms = " + std::to_string(duration_ms) +
                   " WHERE id = " + std::to_string(id));
        return id;
    }
    // "started_at|played_ms|completed|skipped|counted|source_kind|source_id" of the track's rows.
    std::vector<std::string> rows_of(std::int64_t track) {
        return sql_->rows(
            "SELECT started_at, played_ms, completed, skipped, counted, source_kind, source_id "
            "FROM play_events WHERE track_id = " +
            std::to_string(track) + " ORDER BY id");
    }

    zuno::testing::TempFolder folder_;
    Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
};

TEST_F(PlayHistory, EachPlayIsClassifiedAndWritten) {
    struct Case {
        const char* reason;
        std::int64_t duration_ms;
        std::uint64_t heard_ms;
        PlayReason why;
        std::string written;  // completed|skipped|counted, or "" for no row
    };
    // The three flags are judged separately. 250,000 of 600,000 ms is under half but still counts,
    // and 800 ms played to the end is completed without being counted. With no known duration
    // there is no share to compare: 20 s before a replacement is a skip, 40 s is neither a skip
    // nor counted. In the last row, multiplying either number for a percentage would not fit in 64
    // bits.
    const std::vector<Case> cases = {
        {"a fifth heard, replaced: skipped", 200'000, 60'000, PlayReason::Replaced, "0|1|0"},
        {"half heard, replaced: counted", 200'000, 100'000, PlayReason::Replaced, "0|0|1"},
        {"four minutes of ten, replaced: counted", 600'000, 250'000, PlayReason::Replaced, "0|0|1"},
        {"ended at 180,000 of 200,000: completed by its end", 200'000, 180'000, PlayReason::Ended,
         "1|0|1"},
        {"stopped at 95 %: completed", 200'000, 190'000, PlayReason::Stopped, "1|0|1"},
        {"replaced after 800 ms: not recorded", 200'000, 800, PlayReason::Replaced, ""},
        {"ended after 800 ms: recorded however short", 200'000, 800, PlayReason::Ended, "1|0|0"},
        {"unknown duration, replaced at 20 s: skipped", 0, 20'000, PlayReason::Replaced, "0|1|0"},
        {"unknown duration, replaced at 40 s: not skipped", 0, 40'000, PlayReason::Replaced,
         "0|0|0"},
        {"unknown duration, ended: completed and counted", 0, 5'000, PlayReason::Ended, "1|0|1"},
        {"the products do not overflow", std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::uint64_t>::max(), PlayReason::Stopped, "1|0|1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto track = track_of(c.duration_ms);
        record_play_event(
            store_, EndedPlay{track, c.heard_ms, PlaySource{PlaySourceKind::Album, 7, "A"}, 1'234,
                              c.why, false});
        const auto rows = rows_of(track);
        // A case without a row ends here, as there is no first row to compare.
        if (c.written.empty()) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), 1u);
        // SQLite integers are signed 64-bit, so a longer time is stored as the largest of them:
        // 2^64 - 1 becomes 9223372036854775807. Both arguments are unsigned, so the comparison
        // cannot turn the heard time negative.
        const auto played = std::min<std::uint64_t>(
            c.heard_ms, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
        EXPECT_EQ(rows[0], "1234|" + std::to_string(played) + "|" + c.written + "|album|7");
    }
}

TEST_F(PlayHistory, WhatTheRowSaysOfItsSourceAndWhichPlaysLeaveNone) {
    const auto track = track_of(200'000);
    // The start times 5 and 6 serve as labels that tell the two rows apart in the result.
    record_play_event(store_, EndedPlay{track, 100'000, std::nullopt, 5, PlayReason::Ended, false});
    record_play_event(store_, EndedPlay{track, 100'000, PlaySource{PlaySourceKind::Tracks, {}, ""},
                                        6, PlayReason::Ended, false});
    EXPECT_EQ(rows_of(track),
              (std::vector<std::string>{"5|100000|1|0|1|NULL|NULL", "6|100000|1|0|1|tracks|NULL"}))
        << "no source: both NULL; a tracks source without an id: its kind alone";

    // These three plays are as long as the ones above and also ran to their end, so only the flag
    // or the track id can be what keeps them out.
    record_play_event(store_, EndedPlay{track, 100'000, std::nullopt, 7, PlayReason::Ended, true});
    record_play_event(store_, EndedPlay{-4, 100'000, std::nullopt, 8, PlayReason::Ended, false});
    record_play_event(store_,
                      EndedPlay{track + 100, 100'000, std::nullopt, 9, PlayReason::Ended, false});
    EXPECT_EQ(rows_of(track).size(), 2u) << "private, opened from outside, or gone: no row";
    // The count above looks at one track only, so a row under a negative id needs its own query.
    EXPECT_TRUE(sql_->rows("SELECT id FROM play_events WHERE track_id < 0").empty());
}

TEST_F(PlayHistory, AStoreFailureIsLoggedWithItsCode) {
    const auto track = track_of(200'000);
    // Set after the track is made, and limited to inserts into this one table, so only the
    // recording of the play fails.
    zuno::testing::fail_writes(*sql_, "play_events", "INSERT");
    zuno::testing::ScopedRecordingSink sink;
    record_play_event(store_, EndedPlay{track, 100'000, std::nullopt, 5, PlayReason::Ended, false});
    bool logged = false;
    // Other records may be in the sink, so the message is searched for, and the flag makes the
    // test fail when it is missing.
    for (const auto& record : sink->records()) {
        if (record.message == "Failed to record track play history") {
            logged = true;
            EXPECT_EQ(record.level, domain::log::Level::Error);
            // The second field has to hold the track id as a signed 64-bit integer; std::get
            // throws on another type, which also fails the test.
            EXPECT_EQ(std::get<std::int64_t>(record.fields.at(1).value), track);
        }
    }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(rows_of(track).empty());
}

}  // namespace
}  // namespace zuno::store
