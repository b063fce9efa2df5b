// The start-up restore over the test engine link and a real library.db: which engine commands
// each setting sends, in order, what comes back of a queue whose tracks or files went away, and
// which stored rows are refused, kept or deleted.
#include <gtest/gtest.h>

#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/playback/session_restore/restore_playback_session.hpp"
#include "zuno/core/session/saved_queue.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/session_rows.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::session {
namespace {

using domain::ResumeOnStart;
using std::string;
using std::vector;

// Each test stores a row with `save_session`, runs `restore` on the fixture's store, engine link
// and queue, and then compares the returned session, the queue model, the commands taken from the
// engine and the row left in the database.
class RestoreSessionTest : public playback::testing::QueuePlaybackFixture {
  protected:
    // Stores a queue of these tracks as the saved session, with `current` (-1: none).
    vector<domain::EntryId> save_session(
        const vector<std::int64_t>& tracks, int current, std::int64_t position_ms,
        const std::function<void(SessionQueueSnapshot&)>& edit = {}) {
        SessionQueueSnapshot snapshot;
        snapshot.entries =
            queue::make_queue_entries(tracks,
                                      std::make_shared<const domain::PlaySource>(domain::PlaySource{
                                          domain::PlaySourceKind::Album, 3, "An album"}),
                                      false);
        // The edit comes before encoding and before the ids are collected, so a changed entry id
        // shows up in the stored document, in the current entry and in the returned list alike.
        if (edit) {
            edit(snapshot);
        }
        // Passed without a move, because the snapshot's entries are still needed below for the
        // current id and the returned ids.
        auto encoded = encode_saved_queue(snapshot);
        EXPECT_TRUE(encoded.has_value());
        store::SessionWrite row;
        row.queue_json = encoded->queue_json;
        row.shuffle_json = encoded->shuffle_json;
        row.repeat = encoded->repeat;
        row.position_ms = position_ms;
        // `current` is an index from 0, stored as the text of that entry's id. A negative value
        // leaves the column unset, and an index past the end throws from `at` instead of storing a
        // wrong id.
        if (current >= 0) {
            row.current_entry = snapshot.entries.at(current).entry_id.to_string();
        }
        EXPECT_TRUE(store::write_playback_session(store_, row).has_value());
        // The ids come back in queue order, so `ids[n]` belongs to `tracks[n]` in the tests below.
        vector<domain::EntryId> ids;
        for (const auto& entry : snapshot.entries) {
            ids.push_back(entry.entry_id);
        }
        return ids;
    }

    // Whatever is not passed keeps the default of `domain::Settings`, so a test depends only on
    // the options it names, plus those defaults.
    domain::Settings settings(ResumeOnStart resume, bool gapless = false, bool fade = false) {
        domain::Settings s;
        s.playback.resume_on_start = resume;
        s.playback.gapless_enabled = gapless;
        s.playback.fade_enabled = fade;
        return s;
    }

    // Runs only the session step. The test for `Off` calls `restore_playback_session` instead,
    // which also sends the settings and the volume.
    std::expected<RestoredSession, domain::AppError> restore(const domain::Settings& s) {
        return restore_session(s, store_, engine_.handle.get(), *queue_, *context_);
    }

    // The ids are copied out inside the callback, so the result holds no reference into the model.
    vector<std::int64_t> queue_tracks() {
        return with_model([](const queue::QueueModel& m) {
            vector<std::int64_t> ids;
            for (const auto& e : m.entries) {
                ids.push_back(e.track_id);
            }
            return ids;
        });
    }
    bool row_kept() { return !sql_->rows("SELECT id FROM playback_session").empty(); }
    static std::size_t count_messages(const zuno::testing::RecordingSink& sink,
                                      std::string_view message) {
        // The whole message has to match; a record that merely contains the text is not counted.
        std::size_t n = 0;
        for (const auto& record : sink.records()) {
            n += record.message == message ? 1 : 0;
        }
        return n;
    }
};

// What each setting sends after the queue is back, one row per reason.
TEST_F(RestoreSessionTest, TheEngineCommandsFollowTheSettings) {
    struct Case {
        const char* reason;
        ResumeOnStart resume;
        bool gapless;
        bool fade;
        std::int64_t position_ms;
        vector<string> commands;
    };
    // Two rules meet here. Gapless or fading, either one alone, brings `SetRepeat` ahead of
    // `Load`; `Pause` follows `Load` only for `RestorePaused`, and `Seek` comes last and only for
    // a position other than 0.
    const vector<Case> cases = {
        {"paused, gapless on: the repeat mode first",
         ResumeOnStart::RestorePaused,
         true,
         false,
         30'000,
         {"SetRepeat", "Load", "Pause", "Seek"}},
        {"autoplay, joins off: no repeat, no pause",
         ResumeOnStart::Autoplay,
         false,
         false,
         30'000,
         {"Load", "Seek"}},
        {"position 0: no seek", ResumeOnStart::RestorePaused, false, false, 0, {"Load", "Pause"}},
        {"fading on gates the repeat mode too",
         ResumeOnStart::Autoplay,
         false,
         true,
         0,
         {"SetRepeat", "Load"}},
    };
    const auto tracks = add_tracks(2);
    // The cases share one fixture, so each one stores its row again and restores over the queue
    // that the case before it left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto ids = save_session(tracks, 1, c.position_ms);
        auto restored = restore(settings(c.resume, c.gapless, c.fade));
        ASSERT_TRUE(restored.has_value()) << restored.error().message();
        // Takes the commands out of the link, so the next case compares only its own.
        const auto sent = engine_.take();
        EXPECT_EQ(zuno::testing::engine_command_names(sent), c.commands);
        // The loop checks contents only for commands that are there; that they are there at all,
        // and in this order, is settled by the comparison of names above.
        for (const auto& command : sent) {
            if (const auto* load = std::get_if<zuno::audio::engine_commands::Load>(&command)) {
                EXPECT_EQ(load->spec.track_id, tracks[1]);
                EXPECT_EQ(load->spec.auto_gain_flag, 1) << "an album entry";
            }
            if (const auto* seek = std::get_if<zuno::audio::engine_commands::Seek>(&command)) {
                EXPECT_EQ(seek->position_ms, static_cast<std::uint64_t>(c.position_ms));
            }
        }
        // The last member is false because no entry was dropped or stepped over; the tests with
        // deleted tracks or missing files expect true.
        EXPECT_EQ(*restored, (RestoredSession{ids[1], c.position_ms, false}));
        EXPECT_EQ(current(), 1u);
    }
}

TEST_F(RestoreSessionTest, OffSendsOnlyTheSettingsAndTheVolumeAndKeepsTheRow) {
    const auto tracks = add_tracks(2);
    save_session(tracks, 0, 1'000);
    const store::SettingsUpsert volume{"volume", "0.7500"};
    ASSERT_TRUE(store::write_settings_row(store_, std::span(&volume, 1), {}).has_value());
    // The service is built after the volume row is written, so a volume is stored by the time the
    // start-up restore runs.
    SettingsService service(store_, settings(ResumeOnStart::Off));
    auto outcome =
        restore_playback_session(engine_.handle.get(), *queue_, service, store_, *context_);
    EXPECT_EQ(outcome.session, RestoredSession{});
    EXPECT_NE(outcome.volume_saver, nullptr);
    // The list is exact, so it also shows that no `Load`, `Pause` or `Seek` is sent although a
    // session with a position is stored.
    EXPECT_EQ(zuno::testing::engine_command_names(engine_.take()),
              (vector<string>{"SetCrossfade", "SetGapless", "SetPauseFade", "SetRepeat",
                              "SetOutputDevice", "SetOutputOptions", "SetResamplerQuality",
                              "SetReplayGain", "SetEqualizer", "SetVolume"}));
    EXPECT_TRUE(queue_tracks().empty());
    EXPECT_TRUE(row_kept()) << "for a later start with another setting";
}

TEST_F(RestoreSessionTest, DeletedTracksAreDroppedAndCountedOnce) {
    auto tracks = add_tracks(5);
    const auto ids = save_session(tracks, 4, 12'000);
    // Removes the second and fourth of five tracks. The saved current entry was at index 4, and
    // with two entries gone before it, it ends at index 2.
    sql_->exec("DELETE FROM tracks WHERE id IN (" + std::to_string(tracks[1]) + "," +
               std::to_string(tracks[3]) + ")");
    zuno::testing::ScopedRecordingSink sink;
    auto restored = restore(settings(ResumeOnStart::RestorePaused));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(queue_tracks(), (vector<std::int64_t>{tracks[0], tracks[2], tracks[4]}));
    // The entry is still the same one, so its position of 12,000 ms stays; only its index has
    // changed.
    EXPECT_EQ(*restored, (RestoredSession{ids[4], 12'000, true}));
    EXPECT_EQ(current(), 2u);
    // Reading with `exchange` also resets the notice, so the second read shows that the count is
    // handed out once and not raised again in between.
    EXPECT_EQ(queue_->restore_notice.exchange(0), 2u);
    EXPECT_EQ(queue_->restore_notice.exchange(0), 0u) << "reported once";
    // `std::get` and `at` throw when a field is missing or has another type, so the order and the
    // types of the fields are checked along with their values.
    for (const auto& record : sink->records()) {
        if (record.message == "restored the last playback session") {
            EXPECT_EQ(std::get<std::uint64_t>(record.fields.at(0).value), 2u);
            EXPECT_EQ(std::get<bool>(record.fields.at(2).value), true);
        }
    }
    // Needed besides the loop above, which would pass without checking anything if the message
    // were never logged.
    EXPECT_EQ(count_messages(*sink, "restored the last playback session"), 1u);
}

TEST_F(RestoreSessionTest, MissingFilesAreSteppedOverUpToAHundred) {
    {
        SCOPED_TRACE("the current file is missing, the next one plays");
        // The middle track has a library row but no file. It is therefore not dropped from the
        // queue the way a deleted track is, and is noticed only when it is to be loaded.
        const vector<std::int64_t> tracks = {add_track(), add_track(false), add_track()};
        const auto ids = save_session(tracks, 1, 50'000);
        zuno::testing::ScopedRecordingSink sink;
        auto restored = restore(settings(ResumeOnStart::RestorePaused));
        ASSERT_TRUE(restored.has_value());
        EXPECT_EQ(count_messages(*sink, "Saved track cannot be played; stepping over it"), 1u);
        // The saved 50,000 ms belonged to the missing track, so the one that takes over starts at
        // 0. That is also why no `Seek` follows below.
        EXPECT_EQ(*restored, (RestoredSession{ids[2], 0, true}));
        EXPECT_EQ(current(), 2u);
        EXPECT_EQ(zuno::testing::engine_command_names(engine_.take()),
                  (vector<string>{"Load", "Pause"}));
    }
    {
        SCOPED_TRACE("150 missing from the current one on");
        // One playable track, then 150 without a file, with the saved current entry at index 1.
        // The 100 attempts cover indexes 1 to 100 and end there, although 50 more entries follow.
        vector<std::int64_t> tracks = {add_track()};
        for (int i = 0; i < 150; ++i) {
            tracks.push_back(add_track(false));
        }
        const auto ids = save_session(tracks, 1, 5'000);
        zuno::testing::ScopedRecordingSink sink(domain::log::Level::Trace);
        auto restored = restore(settings(ResumeOnStart::Autoplay));
        ASSERT_TRUE(restored.has_value());
        EXPECT_EQ(count_messages(*sink, "Saved track cannot be played; stepping over it"), 100u);
        EXPECT_TRUE(engine_.take().empty()) << "nothing loaded";
        EXPECT_EQ(queue_tracks().size(), 151u) << "the queue is still restored";
        EXPECT_EQ(current(), 1u) << "its current entry unchanged";
        // As nothing could be loaded, the result still names the saved entry and its position
        // instead of the last one tried.
        EXPECT_EQ(*restored, (RestoredSession{ids[1], 5'000, true}));
        EXPECT_EQ(queue_->restore_notice.load(), 100u);
    }
}

// Rows that give no queue: which are refused, kept or deleted, and what is logged.
TEST_F(RestoreSessionTest, RefusedAndUnreadableRows) {
    const auto tracks = add_tracks(2);
    // A queue is put in place first, so that an unchanged revision shows it was neither replaced
    // nor cleared. The three blocks below must stay in this order: the second and third rewrite
    // the row saved by the first, and the third ends with that row deleted.
    set_queue({tracks[0]}, 0);
    const auto before = revision();
    {
        SCOPED_TRACE("a repeated entry id");
        // Encoding accepts the repeated id, so the row is well formed and the refusal comes from
        // the restore.
        save_session(tracks, 0, 0, [](SessionQueueSnapshot& s) {
            s.entries[1].entry_id = s.entries[0].entry_id;
        });
        auto restored = restore(settings(ResumeOnStart::RestorePaused));
        ASSERT_FALSE(restored.has_value());
        EXPECT_EQ(restored.error().message(), "The saved queue repeats an entry");
        EXPECT_EQ(restored.error().code(), "QUEUE_ENTRY_NOT_FOUND");
        EXPECT_TRUE(row_kept());
        EXPECT_EQ(revision(), before) << "the queue untouched";
        EXPECT_TRUE(engine_.take().empty());
    }
    {
        SCOPED_TRACE("another format version: kept");
        // Only the queue document changes; the other columns keep what the first block stored.
        sql_->exec(R"(UPDATE playback_session SET queue_json = '{"v":2,"entries":[]}')");
        zuno::testing::ScopedRecordingSink sink;
        auto restored = restore(settings(ResumeOnStart::RestorePaused));
        // A row from another version gives a successful but empty result, unlike the repeated id
        // above, which gives an error.
        EXPECT_EQ(restored, (RestoredSession{}));
        EXPECT_TRUE(sink->has_message("Ignoring a saved session from another version"));
        EXPECT_FALSE(sink->has_message("restored the last playback session"));
        EXPECT_TRUE(row_kept());
    }
    {
        SCOPED_TRACE("an undecodable document: deleted");
        sql_->exec(R"(UPDATE playback_session SET queue_json = 'not json')");
        zuno::testing::ScopedRecordingSink sink;
        auto restored = restore(settings(ResumeOnStart::RestorePaused));
        EXPECT_EQ(restored, (RestoredSession{}));
        EXPECT_TRUE(sink->has_message("Discarding an unreadable saved session"));
        EXPECT_FALSE(row_kept());
    }
    // Holds across all three blocks: a row that yields no queue touches neither the live queue nor
    // the count of lost entries.
    EXPECT_EQ(revision(), before);
    EXPECT_EQ(queue_->restore_notice.load(), 0u);
}

TEST_F(RestoreSessionTest, AnEmptySavedQueueLeavesTheModesAlone) {
    // The row asks for repeat all and shuffle, and since it has no entries neither may reach the
    // model, which keeps none and off.
    save_session({}, -1, 0, [](SessionQueueSnapshot& s) {
        s.repeat_mode = domain::RepeatMode::All;
        s.is_shuffle = true;
    });
    auto restored = restore(settings(ResumeOnStart::RestorePaused));
    EXPECT_EQ(restored, (RestoredSession{}));
    with_model([](const queue::QueueModel& m) {
        EXPECT_EQ(m.repeat_mode, domain::RepeatMode::None);
        EXPECT_FALSE(m.is_shuffle);
        return 0;
    });
}

// The unshuffled order a shuffled queue comes back with, one row per rule.
TEST_F(RestoreSessionTest, TheUnshuffledOrderRules) {
    const auto tracks = add_tracks(3);
    // `saved` is a function because the entry ids are known only once `save_session` has made the
    // entries; the expected order uses indexes for the same reason.
    struct Case {
        const char* reason;
        bool shuffle;
        std::function<std::optional<vector<domain::EntryId>>(const vector<domain::EntryId>&)> saved;
        // Indexes into the entries of the expected order; absent for none.
        std::optional<vector<std::size_t>> expected;
    };
    const auto stranger = domain::EntryId::generate();
    // In the first case the order e2, stranger, e2, e0 is cut down to e2, e0, and then e1, which
    // it lacks, is added at the end: 2, 0, 1. `reconcile_saved_queue` on its own keeps repeats,
    // but the restored order holds each entry once. With shuffle off, a stored order is ignored.
    const vector<Case> cases = {
        {"entries it lacks follow in queue order, strangers and repeats left out", true,
         [&](const vector<domain::EntryId>& e) {
             return vector<domain::EntryId>{e[2], stranger, e[2], e[0]};
         },
         vector<std::size_t>{2, 0, 1}},
        {"shuffle on without an order: the queue order", true,
         [](const vector<domain::EntryId>&) { return std::nullopt; }, vector<std::size_t>{0, 1, 2}},
        {"shuffle off: none", false,
         [](const vector<domain::EntryId>& e) { return vector<domain::EntryId>{e[1]}; },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto ids = save_session(tracks, 0, 0, [&](SessionQueueSnapshot& s) {
            vector<domain::EntryId> e;
            for (const auto& entry : s.entries) {
                e.push_back(entry.entry_id);
            }
            s.is_shuffle = c.shuffle;
            s.original_order = c.saved(e);
        });
        ASSERT_TRUE(restore(settings(ResumeOnStart::RestorePaused)).has_value());
        // The commands are of no interest here and are only cleared away.
        engine_.take();
        const auto order = with_model([](const queue::QueueModel& m) { return m.original_order; });
        if (!c.expected) {
            EXPECT_EQ(order, std::nullopt);
            // The case without an order is finished; going on would dereference an absent list.
            continue;
        }
        vector<domain::EntryId> expected;
        for (const auto index : *c.expected) {
            expected.push_back(ids[index]);
        }
        EXPECT_EQ(order, expected);
    }
}

// Distinct track ids are looked up at most 10,000 to a statement.
TEST_F(RestoreSessionTest, ManyTracksAreLookedUpInChunks) {
    // Atomic, so the count also holds if statements run on another thread.
    std::atomic<int> lookups{0};
    store::OpenOptions options;
    options.hooks.statement_observer = [&](std::string_view sql) {
        // Counts only the statement that joins the id list to the tracks table, recognised by part
        // of its text; rewording that query means changing this text too, or the count stays 0.
        if (sql.find("json_each(?1) j JOIN tracks") != std::string_view::npos) {
            ++lookups;
        }
    };
    // A second store on the same file, since the observer is given when a store is opened. The row
    // is saved through the fixture's own store and read through this one.
    auto observed = store::open_store(folder_.path() / "library.db", options);
    ASSERT_TRUE(observed.has_value());
    vector<std::int64_t> tracks;
    // 25,000 different ids. They have to differ, because the limit applies to distinct ids, and a
    // repeated one would not add to a chunk.
    for (std::int64_t id = 1'000'000; id < 1'025'000; ++id) {
        tracks.push_back(id);
    }
    save_session(tracks, 0, 0);
    // Called directly, because the `restore` helper is tied to the fixture's store, whose
    // statements are not counted.
    auto restored = restore_session(settings(ResumeOnStart::RestorePaused), observed->store,
                                    engine_.handle.get(), *queue_, *context_);
    EXPECT_EQ(lookups.load(), 3) << "10,000, 10,000 and 5,000 ids";
    // Closed while `lookups` still exists, as the observer refers to it.
    store::close_store_pools(observed->store);
}

}  // namespace
}  // namespace zuno::core::session
