// The session saver on a real library.db, the statements it sends read back through the pools'
// statement observer: which save issues which statement, what the row then holds, and how the
// restored position is kept from being saved over.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "helpers/manual_clock.hpp"
#include "zuno/audio/engine.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/store/session_rows.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace zuno::core::session {
namespace {

using std::chrono::milliseconds;

// The three statements a save may send, text for text.
constexpr std::string_view kPositionSql = R"sql(UPDATE playback_session
             SET current_entry = ?1, position_ms = ?2, updated_at = ?3 WHERE id = 1)sql";
// The table holds a single row with id 1, so the first full write inserts it and later ones
// replace its columns through the conflict clause.
constexpr std::string_view kFullSql = R"sql(INSERT INTO playback_session
                 (id, queue_json, current_entry, position_ms, shuffle_json, repeat, updated_at)
             VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6)
             ON CONFLICT(id) DO UPDATE SET
                 queue_json = excluded.queue_json,
                 current_entry = excluded.current_entry,
                 position_ms = excluded.position_ms,
                 shuffle_json = excluded.shuffle_json,
                 repeat = excluded.repeat,
                 updated_at = excluded.updated_at)sql";
constexpr std::string_view kDeleteSql = "DELETE FROM playback_session WHERE id = 1";

// What a save sent, by the kind of statement; any other text on the table is reported whole.
std::string statement_kind(std::string_view sql) {
    // The comparison is exact, whitespace included. A reworded or re-indented statement in the
    // saver falls through to "unexpected" and fails the test that sees it.
    if (sql == kPositionSql) {
        return "position";
    }
    if (sql == kFullSql) {
        return "full";
    }
    if (sql == kDeleteSql) {
        return "delete";
    }
    if (sql.find("playback_session") != std::string_view::npos) {
        return "unexpected: " + std::string(sql);
    }
    // Empty means the statement does not name the session table, and the observer drops it.
    return "";
}

// Fixture that puts a saver between parts the test controls: a queue it edits, an engine link that
// reports what `engine_at` publishes, a manual clock for ticks and the guard, and a wall clock for
// `updated_at`. Statements sent through the store's pools reach the observer, which files their
// kind and thread in `seen_`. A test usually changes the queue or engine, saves, then takes the
// kinds with `statements()` and reads the stored result with `row()`.
class SessionSaverTest : public ::testing::Test {
  protected:
    SessionSaverTest() {
        store::OpenOptions options;
        // Bounds how long a save waits for a connection, so the test that holds the only writer
        // sees the failure after about 300 ms.
        options.limits.acquire_timeout = milliseconds(300);
        options.hooks.statement_observer = [this](std::string_view sql) {
            if (!recording_.load()) {
                return;  // the migrations
            }
            const auto kind = statement_kind(sql);
            if (!kind.empty()) {
                // Autosave and shutdown tests save on other threads, so the list is guarded and
                // each statement keeps the id of the thread it came from.
                const std::lock_guard lock(seen_mutex_);
                seen_.push_back({kind, std::this_thread::get_id()});
            }
        };
        auto opened = store::open_store(folder_.path() / "library.db", options);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        // Switched on only after `open_store` has returned, otherwise the statements creating the
        // table would be counted as saves.
        recording_ = true;
        // A separate connection to the same file, opened once the file exists. Its reads bypass
        // the pools' observer, so `row()` never adds to the recorded statements.
        sql_.emplace(folder_.path() / "library.db");
        clock_->set(milliseconds(1'000'000));
    }
    // The body runs before the members are destroyed, so the pools close while the observer's
    // `this`, the list and the folder still exist.
    ~SessionSaverTest() override { store::close_store_pools(store_); }

    // The wall clock is passed as a function that reads `wall_` at each call, so a test can move
    // the time after the saver is made.
    std::shared_ptr<SessionSaver> make_saver(const RestoredSession& restored) {
        return std::make_shared<SessionSaver>(
            SessionSaver::Links{store_, queue_, engine_.handle, nullptr}, restored, clock_,
            [this] { return wall_.load(); });
    }

    // The queue: one entry per track, `current` (-1 for none).
    void set_queue(const std::vector<std::int64_t>& tracks, int current) {
        // Changes to the model are made under the queue's mutex and raise `revision` in the same
        // locked step, so a save on another thread cannot see new entries with an old revision.
        const std::lock_guard lock(queue_->mutex);
        auto& model = queue_->model;
        model.entries =
            queue::make_queue_entries(tracks, std::make_shared<const domain::PlaySource>(), false);
        model.current = current < 0 ? std::nullopt : std::optional<std::size_t>(current);
        ++model.revision;
    }
    // Leaves the existing entries and the current index alone, so an id taken earlier with
    // `entry(0)` still names the same entry afterwards.
    void add_entry(std::int64_t track) {
        const std::lock_guard lock(queue_->mutex);
        auto added = queue::make_queue_entries(std::vector<std::int64_t>{track},
                                               std::make_shared<const domain::PlaySource>(), false);
        queue_->model.entries.push_back(added.front());
        ++queue_->model.revision;
    }
    void clear_queue() {
        const std::lock_guard lock(queue_->mutex);
        queue_->model.entries.clear();
        queue_->model.current.reset();
        ++queue_->model.revision;
    }
    // Entry ids are generated, so tests fetch them here rather than writing them out. An index
    // past the end throws.
    domain::EntryId entry(std::size_t index) {
        const std::lock_guard lock(queue_->mutex);
        return queue_->model.entries.at(index).entry_id;
    }

    void engine_at(std::optional<std::int64_t> track, std::uint64_t position_ms,
                   domain::PlaybackStatus status = domain::PlaybackStatus::Paused) {
        zuno::audio::EngineState state;
        state.track_id = track;
        state.position_ms = position_ms;
        state.status = status;
        // Stamped ahead of the audio clock, so no real time passes between this report and a
        // save: a playing position moves only with the test's own clock, however slow the run.
        state.at_monotonic_ms = zuno::audio::monotonic_ms() + 3'600'000;
        engine_.publish(state);
    }

    // The kinds of the statements sent since the last call.
    std::vector<std::string> statements() {
        const std::lock_guard lock(seen_mutex_);
        std::vector<std::string> kinds;
        for (const auto& [kind, thread] : seen_) {
            kinds.push_back(kind);
        }
        // Cleared under the same lock as the copy, so a statement recorded by another thread lands
        // either in this result or in the next one.
        seen_.clear();
        return kinds;
    }
    // "current_entry|position_ms|updated_at", or nothing without a row.
    std::optional<std::string> row() {
        auto rows = sql_->rows(
            "SELECT current_entry, position_ms, updated_at FROM playback_session WHERE id = 1");
        if (rows.empty()) {
            return std::nullopt;
        }
        return rows.front();
    }

    // Declared first and so destroyed last, after the SQL connection and the store that use the
    // file inside it.
    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    zuno::testing::TestEngineLink engine_;
    std::shared_ptr<queue::PlayQueue> queue_ = std::make_shared<queue::PlayQueue>();
    std::shared_ptr<zuno::testing::ManualClock> clock_ =
        std::make_shared<zuno::testing::ManualClock>();
    // Atomic because the autosave thread reads it too. The starting value is the 1700000000000
    // that appears as `updated_at` in the expected rows.
    std::atomic<std::chrono::system_clock::time_point> wall_{
        std::chrono::system_clock::time_point(milliseconds(1'700'000'000'000))};
    std::atomic<bool> recording_{false};
    std::mutex seen_mutex_;
    std::vector<std::pair<std::string, std::thread::id>> seen_;
};

TEST_F(SessionSaverTest, WritesOnlyWhatChangedOneStatementAtATime) {
    // The queue is filled before the saver is made. With an empty restored session the saver takes
    // that queue as already stored, which is why the first save below sends only a position.
    set_queue({10, 11}, 0);
    auto saver = make_saver({});  // the queue counts as saved
    const auto first = entry(0).to_string();

    engine_at(10, 5'000);
    save_playback_session(*saver);
    EXPECT_EQ(statements(), std::vector<std::string>{"position"}) << "the position moved";
    EXPECT_EQ(row(), std::nullopt) << "an update that finds no row changes nothing";

    save_playback_session(*saver);
    EXPECT_TRUE(statements().empty()) << "paused where it was: nothing";

    // A changed queue needs the whole row. This write also creates it, with the 5,000 ms the
    // engine last reported.
    add_entry(12);
    save_playback_session(*saver);
    EXPECT_EQ(statements(), std::vector<std::string>{"full"}) << "a track added";
    EXPECT_EQ(row(), first + "|5000|1700000000000");
    save_playback_session(*saver);
    EXPECT_TRUE(statements().empty()) << "then nothing while paused";

    // Each pass moves both the engine and the wall clock: 7,000 is stamped 1700000002000 and 9,000
    // is stamped 1700000004000. The queue is unchanged, so the short statement is enough.
    for (const std::uint64_t position : {7'000u, 9'000u}) {
        engine_at(10, position, domain::PlaybackStatus::Playing);
        wall_.store(wall_.load() + milliseconds(2'000));
        save_playback_session(*saver);
        EXPECT_EQ(statements(), std::vector<std::string>{"position"}) << "playing: one per tick";
        const auto stamp =
            std::chrono::duration_cast<milliseconds>(wall_.load().time_since_epoch()).count();
        EXPECT_EQ(row(), first + "|" + std::to_string(position) + "|" + std::to_string(stamp));
    }

    // An empty queue is stored as no row at all, so the save deletes it. A repeated save finds
    // that already done.
    clear_queue();
    save_playback_session(*saver);
    EXPECT_EQ(statements(), std::vector<std::string>{"delete"}) << "the queue cleared";
    EXPECT_EQ(row(), std::nullopt);
    save_playback_session(*saver);
    EXPECT_TRUE(statements().empty()) << "then nothing";
}

// The position a full write stores, by what the engine and the mark know, one row per reason.
TEST_F(SessionSaverTest, TheFullWritesPositionComesFromTheEngineOrTheMark) {
    struct Case {
        const char* reason;
        int current;                            // the queue's current index, -1 for none
        std::optional<std::int64_t> engine_on;  // the engine's track
        std::optional<SessionMark> mark;        // set before the save; else the restored one
        std::string expected;                   // current_entry|position_ms
    };
    set_queue({20, 21}, 0);
    const auto e0 = entry(0);
    // Track 20 is the current entry and the engine always reports 6,000, so 6,000 may appear only
    // where the engine is on track 20 and that entry is current. Track 99 is not in the queue.
    // With no current index the entry column is NULL, and only a mark without an entry still
    // supplies a position.
    const std::vector<Case> cases = {
        {"the engine plays the current track", 0, 20, std::nullopt, e0.to_string() + "|6000"},
        {"the engine is on another track: the mark's position for the same entry", 0, 99,
         EntryPosition{e0, 4'000}, e0.to_string() + "|4000"},
        {"the engine is on another track and the mark names another entry", 0, 99,
         EntryPosition{domain::EntryId::generate(), 4'000}, e0.to_string() + "|0"},
        {"no current index, the mark names an entry", -1, 20, EntryPosition{e0, 4'000}, "NULL|0"},
        {"no current index, the mark is a position alone", -1, 20, PositionOnly{3'000},
         "NULL|3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        {
            const std::lock_guard lock(queue_->mutex);
            queue_->model.current =
                c.current < 0 ? std::nullopt : std::optional<std::size_t>(c.current);
            ++queue_->model.revision;
        }
        engine_at(c.engine_on, 6'000);
        // The `true` makes the saver treat the stored session as out of date, so every case ends
        // in a full write even where the engine gives no usable position.
        auto saver = make_saver({std::nullopt, 0, true});
        if (c.mark) {
            // Replaces the mark the constructor took from the restored session, so it has to
            // happen between construction and the save.
            saver->last_save().mark = *c.mark;
        }
        save_playback_session(*saver);
        EXPECT_EQ(statements(), std::vector<std::string>{"full"});
        // Cuts at the last bar to drop `updated_at`: "id|6000|1700000000000" becomes "id|6000".
        EXPECT_EQ(row()->substr(0, row()->rfind('|')), c.expected);
    }
}

// Track 31 is in the queue, but the current entry is the one for track 30. Writing 8,000 would
// attach one track's position to another's entry, so the save sends nothing and the restored 4,000
// stands.
TEST_F(SessionSaverTest, TheEngineOnAnotherTrackGivesNoPosition) {
    set_queue({30, 31}, 0);
    auto saver = make_saver({entry(0), 4'000, false});
    engine_at(31, 8'000, domain::PlaybackStatus::Playing);
    save_playback_session(*saver);
    EXPECT_TRUE(statements().empty());
}

// A restored position of 90 s while the engine still reports 0 for that entry.
TEST_F(SessionSaverTest, TheRestoredPositionIsGuardedUntilTheEngineCatchesUp) {
    set_queue({40, 41}, 0);
    const auto first = entry(0).to_string();
    auto saver = make_saver({entry(0), 90'000, false});

    engine_at(40, 0, domain::PlaybackStatus::Playing);
    save_playback_session(*saver);
    EXPECT_TRUE(statements().empty()) << "the position path stays silent";

    // The added entry forces a full write while the guard still holds. That write must carry a
    // position, and it takes the restored 90,000 instead of the engine's 0.
    add_entry(42);
    save_playback_session(*saver);
    EXPECT_EQ(statements(), std::vector<std::string>{"full"});
    EXPECT_EQ(row()->substr(0, row()->rfind('|')), first + "|90000") << "the guarded position";

    engine_at(40, 90'000, domain::PlaybackStatus::Playing);
    save_playback_session(*saver);
    EXPECT_TRUE(statements().empty()) << "at 90,000: the guard goes, the mark already holds it";
    // With the guard gone the engine is followed again, and 91,000 differs from the marked 90,000,
    // so one position update goes out.
    engine_at(40, 91'000, domain::PlaybackStatus::Playing);
    save_playback_session(*saver);
    EXPECT_EQ(statements(), std::vector<std::string>{"position"});
    EXPECT_EQ(row()->substr(0, row()->rfind('|')), first + "|91000");

    // A second saver whose guard runs out: after 10 s the engine's own value is written.
    auto later = make_saver({entry(0), 90'000, false});
    engine_at(40, 2'000, domain::PlaybackStatus::Playing);
    // The guard's time runs on the manual clock from the creation of this saver. The clock goes
    // from 1,000,000 to 1,009,999 here, and the 1 ms added below reaches exactly 10 s, which
    // already counts as expired.
    clock_->advance(milliseconds(9'999));
    save_playback_session(*later);
    EXPECT_TRUE(statements().empty()) << "still inside the 10 s";
    clock_->advance(milliseconds(1));
    save_playback_session(*later);
    EXPECT_EQ(statements(), std::vector<std::string>{"position"});
    EXPECT_EQ(row()->substr(0, row()->rfind('|')), first + "|2000");
}

TEST_F(SessionSaverTest, AFailedWriteIsLoggedAndTriedAgainWhole) {
    set_queue({50}, 0);
    auto saver = make_saver({std::nullopt, 0, true});
    engine_at(50, 1'000);
    {
        // Lives until the end of this block, so the save inside it cannot get a connection and the
        // one after it can.
        auto held = store_.writer->acquire();  // the one writer connection, held
        ASSERT_TRUE(held.has_value());
        zuno::testing::ScopedRecordingSink sink;
        save_playback_session(*saver);
        std::size_t warnings = 0;
        for (const auto& record : sink->records()) {
            if (record.message == "Saving the playback session failed") {
                ++warnings;
                EXPECT_EQ(record.level, domain::log::Level::Warn);
                EXPECT_EQ(record.target, kSessionTarget);
            }
        }
        EXPECT_EQ(warnings, 1u);
    }
    EXPECT_EQ(row(), std::nullopt);
    // The failed save must not count as done. Nothing changed in between, yet this one still sends
    // the full statement. The list holds just that one because the failed save never got as far as
    // sending any.
    save_playback_session(*saver);
    EXPECT_EQ(statements(), std::vector<std::string>{"full"}) << "the next tick writes it all";
    EXPECT_EQ(row()->substr(0, row()->rfind('|')), entry(0).to_string() + "|1000");
}

TEST_F(SessionSaverTest, LargeValuesAreStoredWithinTheirColumns) {
    set_queue({60}, 0);
    // This is 18446744073709551615, beyond SQLite's signed 64-bit integers, so the saver has to
    // cap it at 9223372036854775807. A plain conversion would store a negative position.
    engine_at(60, std::numeric_limits<std::uint64_t>::max());
    wall_.store(std::chrono::system_clock::time_point(milliseconds(-5'000)));
    auto saver = make_saver({std::nullopt, 0, true});
    save_playback_session(*saver);
    EXPECT_EQ(row(), entry(0).to_string() + "|9223372036854775807|0")
        << "the largest signed position; a clock before 1970 stamps 0";
}

// The autosave's first tick saves at once; a shutdown while that save runs waits for it, and its
// own save then finds nothing to write.
TEST_F(SessionSaverTest, AShutdownDuringATicksSaveWaitsAndWritesNothing) {
    set_queue({70}, 0);
    engine_at(70, 1'500);
    std::mutex mutex;
    std::condition_variable changed;
    bool in_save = false;
    bool release = false;
    // Built by hand because it needs a blocking wall clock. A save reads that clock for its stamp,
    // so the function below can park the saving thread in the middle of a save.
    auto saver =
        std::make_shared<SessionSaver>(SessionSaver::Links{store_, queue_, engine_.handle, nullptr},
                                       RestoredSession{std::nullopt, 0, true}, clock_, [&] {
                                           std::unique_lock lock(mutex);
                                           in_save = true;
                                           changed.notify_all();
                                           // Waiting releases the mutex, which lets the test
                                           // thread set `release`. The flag stays true, so a later
                                           // read of the clock would pass straight through.
                                           changed.wait(lock, [&] { return release; });
                                           return wall_.load();
                                       });
    std::thread autosave([&] { session_autosave_task(saver); });
    {
        std::unique_lock lock(mutex);
        // Confirms that the tick's save has begun and is parked before the shutdown is started.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return in_save; }));
    }
    // Needs its own thread: the flush blocks until the running save ends, and that save ends only
    // when the test thread releases it.
    std::thread shutdown([&] { flush_session_on_exit(*saver); });
    // The stop flag shows that the flush has begun while the save is still held. Releasing earlier
    // could let the save finish first, and the overlap would go untested.
    while (!saver->stopped().load()) {
        std::this_thread::sleep_for(milliseconds(1));
    }
    {
        const std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    }
    shutdown.join();
    autosave.join();  // ended at its next check
    // Reads the list directly because the thread ids are needed, and `statements()` returns only
    // the kinds.
    const std::lock_guard lock(seen_mutex_);
    ASSERT_EQ(seen_.size(), 1u) << "the tick's save alone";
    EXPECT_EQ(seen_[0].first, "full");
    EXPECT_NE(seen_[0].second, std::this_thread::get_id());
}

// Woken without being stopped, a waiting autosave saves at once, before its next tick.
TEST_F(SessionSaverTest, TheAutosaveSavesOnEachTickAndWhenWoken) {
    set_queue({80}, 0);
    engine_at(80, 1'000);
    auto saver = make_saver({});
    std::thread autosave([&] { session_autosave_task(saver); });
    // Polls for up to 1000 times 5 ms, about 5 s, and counts without clearing, so the count covers
    // what was sent since the last `statements()` call.
    auto wait_for_statements = [&](std::size_t count) {
        for (int i = 0; i < 1000; ++i) {
            {
                const std::lock_guard lock(seen_mutex_);
                if (seen_.size() >= count) {
                    return true;
                }
            }
            std::this_thread::sleep_for(milliseconds(5));
        }
        return false;
    };
    ASSERT_TRUE(wait_for_statements(1)) << "the first tick is due at once";
    // Gives the woken save something to write. Paused at the old 1,000 it would send nothing, and
    // the wake could not be observed.
    engine_at(80, 2'000);
    ASSERT_TRUE(zuno::testing::eventually([&] { return saver->stop_signal().waiting() == 1; }))
        << "saved, the task waits for its next tick";
    // This call also empties the list, so the counts below start again from zero: 1 is the woken
    // save, 2 is that save plus the next tick.
    EXPECT_EQ(statements().size(), 1u) << "the next tick is 2 s away on the test clock";
    wake_session_autosave(*saver);
    EXPECT_TRUE(wait_for_statements(1)) << "woken: the paused position saved at once";
    engine_at(80, 3'000);
    // The test clock has not moved since the first tick, so one interval reaches the second tick
    // exactly. The early save did not push that tick back.
    clock_->advance(kAutosaveInterval);
    EXPECT_TRUE(wait_for_statements(2)) << "the tick 2 s after the first";
    // Stops the autosave as well as flushing, and without that the join below would never return.
    flush_session_on_exit(*saver);
    autosave.join();
}

}  // namespace
}  // namespace zuno::core::session
