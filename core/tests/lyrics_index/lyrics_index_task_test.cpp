// The lyrics search index task on the manual clock, over a real library.db: its schedule (the
// start delay, batches of 25 with pauses, the idle wait, the off period with one clear), the
// settings changes that wake it, failures that it retries, and a text that changes between the
// read and the write, by a hook and by a concurrent writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <random>
#include <thread>

#include "lyrics_index/lyrics_index_library.hpp"
#include "zuno/core/lyrics_index/lyrics_index_text.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::lyrics_index {
namespace {

using namespace std::chrono_literals;
using Kind = IndexWaitKind;

// Drives the background task step by step: a test stores lyrics, starts the task, and then
// alternates next_wait(), which gives the wait the task has come to, with a move of the manual
// clock or a settings change that ends that wait. With the task parked between two steps, rows,
// pending tracks and recorded statements can be compared exactly. Reading the statements also
// empties the record, so a count covers just what ran since the last reading, and a bare
// statements() call throws away what came before. Hooks and forced statement failures interrupt a
// batch at a chosen track.
constexpr std::string_view kClear = "DELETE FROM lyrics_fts";
constexpr std::string_view kIndexInsert = "INSERT INTO lyrics_fts (rowid, text)";

class LyricsIndexTask : public testing::LyricsIndexLibrary {};

class LyricsIndexTaskOff : public testing::LyricsIndexLibrary {
  protected:
    // The base class gets false so that the library opens with indexing for search switched off;
    // the first pass then goes to the Off wait.
    LyricsIndexTaskOff() : LyricsIndexLibrary(false) {}
};

TEST_F(LyricsIndexTask, SixtyPendingTracksGoInBatchesOf25ThenTheTaskIdles) {
    for (int i = 1; i <= 60; ++i) {
        store_plain(track(), "words of song " + std::to_string(i));
    }
    start_task();
    EXPECT_EQ(next_wait(), wait_of(Kind::Start, 45s));
    statements();
    clock().advance(45s);
    // 60 tracks make batches of 25, 25 and 10, which leave 35, 10 and 0 pending. The short batch
    // of 10 still ends in a pause, because the task goes idle only after a batch that indexed
    // nothing.
    for (const auto& [indexed, left] :
         std::initializer_list<std::pair<std::size_t, std::int64_t>>{{25, 35}, {25, 10}, {10, 0}}) {
        EXPECT_EQ(next_wait(), wait_of(Kind::Pause, 100ms)) << "after a productive batch";
        EXPECT_EQ(count_statements(kIndexInsert, true), indexed);
        EXPECT_EQ(pending_count(), left);
        clock().advance(100ms);
    }
    EXPECT_EQ(next_wait(), wait_of(Kind::Idle, 60s)) << "after the fourth, empty batch";
    EXPECT_EQ(count_statements(kIndexInsert, true), 0u);
    EXPECT_EQ(index_row(1), "words of song 1");
    EXPECT_EQ(index_rows(), 60);
}

TEST_F(LyricsIndexTask, AWakeEndsTheStartDelayAndTheIdleWait) {
    const auto first = track();
    store_plain(first, "first words");
    start_task();
    EXPECT_EQ(next_wait(), wait_of(Kind::Start, 45s));
    change_another_group();
    EXPECT_EQ(next_wait(), wait_of(Kind::Pause, 100ms)) << "indexed without the clock moving";
    EXPECT_EQ(index_row(first), "first words");
    clock().advance(100ms);
    EXPECT_EQ(next_wait(), wait_of(Kind::Idle, 60s));
    const auto later = track();
    store_plain(later, "later words");
    change_another_group();
    EXPECT_EQ(next_wait(), wait_of(Kind::Pause, 100ms)) << "any settings change wakes the task";
    EXPECT_EQ(index_row(later), "later words");
}

TEST_F(LyricsIndexTaskOff, OffAtStartClearsOnceForTheWholeOffPeriod) {
    for (const bool by_timer : {true, false}) {
        SCOPED_TRACE(by_timer ? "first pass after 45 s" : "first pass on a settings change");
        // Both rounds share one fixture, so the second must undo what the first left: the task is
        // stopped, the stop flag lowered, and the flag for possible rows raised again, because a
        // clear that worked leaves it down and the new task would then delete nothing.
        stop_task();
        handle().stop().store(false);
        handle().may_hold_rows().store(true);
        start_task();
        const auto start = next_wait();
        EXPECT_EQ(start.kind, Kind::Start);
        statements();
        if (by_timer) {
            clock().advance(45s);
        } else {
            change_another_group();
        }
        EXPECT_EQ(next_wait(), (IndexWait{Kind::Off, std::nullopt})) << "no deadline while off";
        EXPECT_EQ(count_statements(kClear), 1u) << "the index may hold rows at start";
        // Each change wakes the task, and the pass it starts must see that the index is already
        // empty. Reading the next Off wait in each turn makes sure that three passes have run
        // before the deletes are counted.
        for (int i = 0; i < 3; ++i) {
            change_another_group();
            EXPECT_EQ(next_wait(), (IndexWait{Kind::Off, std::nullopt}));
        }
        clock().advance(1h);
        EXPECT_EQ(count_statements(kClear), 0u) << "no more deletes in the same off period";
    }
}

TEST_F(LyricsIndexTaskOff, SwitchingOnThroughTheSettingsIndexesAtOnce) {
    const auto id = track();
    store_plain(id, "a river and a train");
    start_task();
    EXPECT_EQ(next_wait().kind, Kind::Start);
    clock().advance(45s);
    EXPECT_EQ(next_wait().kind, Kind::Off);
    set_index_for_search(true);
    EXPECT_EQ(next_wait(), wait_of(Kind::Pause, 100ms)) << "no timer ran out";
    EXPECT_EQ(index_row(id), "a river and a train");
    clock().advance(100ms);
    EXPECT_EQ(next_wait().kind, Kind::Idle);
    statements();
    set_index_for_search(false);
    EXPECT_EQ(next_wait().kind, Kind::Off);
    EXPECT_EQ(count_statements(kClear), 1u) << "switching off empties the index at once";
    EXPECT_EQ(index_rows(), 0);
}

TEST_F(LyricsIndexTask, SwitchedOffMidBatchItStopsBeforeTheNextTrackThenEmpties) {
    for (int i = 1; i <= 10; ++i) {
        store_plain(track(), "song " + std::to_string(i));
    }
    // The hook runs after the text of track 3 was read and before it is written. The setting is
    // looked at between tracks, so 1, 2 and 3 get their rows and 4 to 10 are not begun.
    on_before_write([this](std::int64_t id) {
        if (id == 3) {
            auto off = *settings().snapshot();
            off.lyrics.index_for_search = false;
            settings().replace(off);
        }
    });
    start_task();
    EXPECT_EQ(next_wait().kind, Kind::Start);
    statements();
    clock().advance(45s);
    // Three rows written count as a productive batch, so the usual pause comes first and the clear
    // waits for the pass after it. Until then the index still holds those three rows.
    EXPECT_EQ(next_wait(), wait_of(Kind::Pause, 100ms));
    EXPECT_EQ(count_statements(kIndexInsert, true), 3u) << "the track being written finishes";
    EXPECT_EQ(index_rows(), 3);
    clock().advance(100ms);
    EXPECT_EQ(next_wait().kind, Kind::Off);
    EXPECT_EQ(count_statements(kClear), 1u);
    EXPECT_EQ(index_rows(), 0);
}

TEST_F(LyricsIndexTaskOff, AFailedClearIsTriedAgainAfterTheNextWake) {
    zuno::testing::ScopedRecordingSink sink;
    fail_statement([](std::string_view sql) { return sql == kClear; });
    start_task();
    EXPECT_EQ(next_wait().kind, Kind::Start);
    statements();
    clock().advance(45s);
    // A failed clear gets no timer of its own: the task goes into the same open-ended Off wait,
    // and the raised flag is what makes the next wake try the delete again.
    EXPECT_EQ(next_wait().kind, Kind::Off);
    EXPECT_EQ(count_statements(kClear), 1u);
    EXPECT_TRUE(handle().may_hold_rows().load()) << "set back after the failure";
    const auto records = sink->records();
    const auto warning = std::find_if(records.begin(), records.end(), [](const auto& r) {
        return r.message == "Could not empty the lyrics search index";
    });
    ASSERT_NE(warning, records.end());
    EXPECT_EQ(warning->target, "zuno_lib::lyrics_index");
    EXPECT_EQ(warning->level, domain::log::Level::Warn);
    ASSERT_EQ(warning->fields.size(), 1u);
    EXPECT_EQ(warning->fields[0].name, "error");
    EXPECT_EQ(std::get<std::string>(warning->fields[0].value),
              "DB_SAVE_TRACK_FAILED: database operation failed (DB_SAVE_TRACK_FAILED)");

    fail_statement({});
    change_another_group();
    EXPECT_EQ(next_wait().kind, Kind::Off);
    EXPECT_EQ(count_statements(kClear), 1u) << "tried again";
    change_another_group();
    EXPECT_EQ(next_wait().kind, Kind::Off);
    EXPECT_EQ(count_statements(kClear), 0u) << "and not again once it worked";
}

TEST_F(LyricsIndexTask, AFailedBatchLogsOnceKeepsItsRowsAndRetriesAfterAMinute) {
    zuno::testing::ScopedRecordingSink sink;
    for (int i = 1; i <= 5; ++i) {
        store_plain(track(), "song " + std::to_string(i));
    }
    std::atomic<int> inserts{0};
    // The && lets only index inserts move the counter, so tracks 1 and 2 succeed and the insert
    // for track 3 fails. The retry makes inserts 4, 5 and 6, none of which equals 3, so the
    // failure happens once.
    fail_statement(
        [&](std::string_view sql) { return sql.starts_with(kIndexInsert) && ++inserts == 3; });
    start_task();
    EXPECT_EQ(next_wait().kind, Kind::Start);
    clock().advance(45s);
    EXPECT_EQ(next_wait(), wait_of(Kind::Idle, 60s)) << "a failed batch waits as an empty one";
    EXPECT_EQ(index_rows(), 2) << "the tracks before the failure keep their rows";
    EXPECT_EQ(index_row(3), "none") << "the failed write left nothing behind";
    std::size_t warnings = 0;
    for (const auto& r : sink->records()) {
        if (r.message == "Could not update the lyrics search index") {
            ++warnings;
            EXPECT_EQ(r.target, "zuno_lib::lyrics_index");
            EXPECT_EQ(std::get<std::string>(r.fields.at(0).value),
                      "DB_SAVE_TRACK_FAILED: database operation failed (DB_SAVE_TRACK_FAILED)");
        }
    }
    EXPECT_EQ(warnings, 1u);
    clock().advance(60s);
    EXPECT_EQ(next_wait(), wait_of(Kind::Pause, 100ms));
    EXPECT_EQ(index_rows(), 5) << "the failed track was tried again";
}

TEST_F(LyricsIndexTask, AFailedReadOfTheRowsEndsTheBatch) {
    zuno::testing::ScopedRecordingSink sink;
    store_plain(track(), "song");
    fail_statement([](std::string_view sql) { return sql.starts_with("SELECT source, kind"); });
    start_task();
    EXPECT_EQ(next_wait().kind, Kind::Start);
    clock().advance(45s);
    EXPECT_EQ(next_wait().kind, Kind::Idle);
    EXPECT_TRUE(sink->has_message("Could not update the lyrics search index"));
    // Failed reads and failed writes share one message, so the code at the start of the error
    // field tells them apart: DB_FIND_TRACK_BY_ID_FAILED here, DB_SAVE_TRACK_FAILED for an insert.
    bool read_code = false;
    for (const auto& r : sink->records()) {
        if (r.message == "Could not update the lyrics search index") {
            read_code = std::get<std::string>(r.fields.at(0).value)
                            .starts_with("DB_FIND_TRACK_BY_ID_FAILED: ");
        }
    }
    EXPECT_TRUE(read_code);
}

TEST_F(LyricsIndexTask, ATextChangedBetweenTheReadAndTheWriteStaysPendingUntilTheNextPass) {
    const auto id = track();
    store_plain(id, "old words");
    on_before_write([this, id](std::int64_t written) {
        if (written == id) {
            on_before_write({});
            store_plain(id, "new words");
        }
    });
    start_task();
    EXPECT_EQ(next_wait().kind, Kind::Start);
    clock().advance(45s);
    // A write given up because its text changed does not count as an indexed track, so this batch
    // of one comes to 0 and the task idles for 60 s rather than pausing for 100 ms. The track
    // stays pending, which is how the next pass finds the new text.
    EXPECT_EQ(next_wait(), wait_of(Kind::Idle, 60s)) << "the stale text was not counted";
    EXPECT_EQ(index_row(id), "none") << "the old text was not written";
    EXPECT_EQ(pending_count(), 1);
    clock().advance(60s);
    EXPECT_EQ(next_wait().kind, Kind::Pause);
    EXPECT_EQ(index_row(id), "new words");
    EXPECT_EQ(search({{"query", "new"}})["hits"].size(), 1u);
    EXPECT_EQ(search({{"query", "old"}})["hits"].size(), 0u);
}

TEST_F(LyricsIndexTask, AConcurrentWriterNeverLeavesAStaleRow) {
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= 80; ++i) {
        ids.push_back(track());
        store_plain(ids.back(), "start " + std::to_string(i));
    }
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        // The fixed seed gives the same order of tracks in every run. 400 writes over 12 of the 80
        // tracks come to about 33 for each, which gives many chances to land between the task's
        // read and its own write.
        std::mt19937 random(7);
        for (int n = 0; n < 400; ++n) {
            const auto id = ids[random() % 12];  // a few tracks, rewritten many times
            auto done =
                store::upsert_lyrics(store(), id,
                                     {domain::LyricsSource::Sidecar, store::StoredLyricsKind::Plain,
                                      "take " + std::to_string(n), std::nullopt});
            EXPECT_TRUE(done);
        }
        writing = false;
    });
    start_task();
    EXPECT_EQ(next_wait().kind, Kind::Start);
    clock().advance(45s);
    // Step the task until the writer is done and a pass finds nothing left.
    for (int steps = 0; steps < 2'000; ++steps) {
        const auto wait = next_wait();
        // Idle alone does not end the loop: the writer may still add work after that pass, so its
        // flag and the pending count must agree. The limit of 2,000 steps ends the loop if that
        // never happens.
        if (wait.kind == Kind::Idle && !writing && pending_count() == 0) {
            break;
        }
        clock().advance(wait.kind == Kind::Pause ? 100ms : 60s);
    }
    writer.join();
    EXPECT_EQ(pending_count(), 0);
    for (const auto id : ids) {
        auto rows = store::list_stored_lyrics(store(), id);
        ASSERT_TRUE(rows);
        // Compares with the text worked out from the rows as they now stand, so a row left from an
        // earlier take would show even though nothing is pending.
        EXPECT_EQ(index_row(id), lyrics_index_text(*rows)) << "track " << id;
    }
}

}  // namespace
}  // namespace zuno::core::lyrics_index
