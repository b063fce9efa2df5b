// The next-track feed over a real library and the test engine link: which entry follows, the
// same-album flag read from the catalogue, nothing fed while the engine plays another track,
// and exactly one SetNext per run.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::playback {
namespace {

namespace steps = playback::queue_steps;
namespace commands = zuno::audio::engine_commands;
using domain::RepeatMode;

// Puts the queue model and the engine's published state into a chosen position, runs the feed and
// inspects the SetNext that reaches the engine link. The table tests run the feed on the test's
// own thread through run_once; the last test schedules runs in the background and polls for their
// commands. A SetNext without a spec tells the engine that nothing follows. Queue and engine have
// to agree for a track to be fed: the engine must be on the current entry's track, so tests set
// both before a run.
class NextTrackFeed : public testing::QueuePlaybackFixture {
  protected:
    // One run; the one SetNext it sent.
    commands::SetNext run_once() {
        steps::preload_next_track(links());
        auto sent = engine_.take();
        EXPECT_EQ(sent.size(), 1u) << "exactly one command per run";
        // gtest's fatal assertions need a function returning void, so the failure is recorded by
        // hand and an empty SetNext returned; the caller then goes on with a value that has no
        // spec.
        if (sent.empty() || !std::holds_alternative<commands::SetNext>(sent.front())) {
            ADD_FAILURE() << "no SetNext";
            return {};
        }
        return std::get<commands::SetNext>(sent.front());
    }
    // The commands detached runs have sent, waiting up to 5 s for `count` of them.
    std::vector<zuno::audio::EngineCommand> wait_for_commands(std::size_t count) {
        std::vector<zuno::audio::EngineCommand> all;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // One take may bring several commands, so the result can exceed `count`; on a timeout it
        // is shorter. Callers check the size before they use the elements.
        while (all.size() < count && std::chrono::steady_clock::now() < until) {
            for (auto& command : engine_.take()) {
                all.push_back(std::move(command));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return all;
    }
};

TEST_F(NextTrackFeed, FollowingEntryTable) {
    const auto ids = add_tracks(10);
    const auto unplayable = add_track(false);
    struct Row {
        const char* why;
        std::size_t entries;
        int current;
        RepeatMode repeat;
        bool shuffle;
        bool stop_after_track;
        bool stop_at_queue_end;
        // An index into `ids`; empty when the SetNext must carry no spec.
        std::optional<std::size_t> fed;
    };
    using R = RepeatMode;
    // At the last entry, repeat all leads back to index 0 only with shuffle off: a wrap under
    // shuffle reorders the queue, so its first entry is not known beforehand. The queue-end stop
    // overrides repeat all at index 9 but has no effect at index 3.
    const Row rows[] = {
        {"entry 3 of 10, repeat none: entry 4", 10, 3, R::None, false, false, false, 4},
        {"last entry, repeat all, shuffle off: entry 0", 10, 9, R::All, false, false, false, 0},
        {"last entry, repeat all, shuffle on: nothing", 10, 9, R::All, true, false, false, {}},
        {"last entry, repeat none: nothing", 10, 9, R::None, false, false, false, {}},
        {"repeat one: the engine repeats, nothing follows", 10, 3, R::One, false, false, false, {}},
        {"stop after the current track: nothing", 10, 3, R::None, false, true, false, {}},
        {"queue-end stop at the last entry, repeat all: nothing",
         10,
         9,
         R::All,
         false,
         false,
         true,
         {}},
        {"queue-end stop before the last entry: the next one", 10, 3, R::None, false, false, true,
         4},
        {"one entry, repeat all: nothing", 1, 0, R::All, false, false, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The queue is a prefix of `ids`, so queue index and index into `ids` are the same and
        // `fed` can be looked up there.
        set_queue(std::vector<std::int64_t>(ids.begin(), ids.begin() + row.entries), row.current,
                  [&](queue::QueueModel& m) {
                      m.repeat_mode = row.repeat;
                      m.is_shuffle = row.shuffle;
                      m.stop_after_track = row.stop_after_track;
                      m.stop_at_queue_end = row.stop_at_queue_end;
                  });
        // The engine plays the current entry with gapless on, which leaves the queue's own
        // settings to decide the row.
        engine_plays(ids[row.current], 1000, true);
        const auto next = run_once();
        // Fatal on a mismatch, because the next step dereferences the spec.
        ASSERT_EQ(next.spec.has_value(), row.fed.has_value());
        if (row.fed) {
            EXPECT_EQ(next.spec->track_id, ids[*row.fed]);
        } else {
            EXPECT_FALSE(next.same_album);
        }
    }

    struct EngineRow {
        const char* why;
        std::optional<std::int64_t> playing;
        bool gapless;
        bool crossfade;
        bool fed;
    };
    // The queue stays at entry 3 and only the engine varies. Gapless or crossfade alone is enough,
    // but even both together feed nothing while the engine is on another track or on none.
    const EngineRow engine_rows[] = {
        {"gapless on", ids[3], true, false, true},
        {"crossfade on", ids[3], false, true, true},
        {"both off: nothing", ids[3], false, false, false},
        {"the engine plays another track than the current entry", ids[2], true, true, false},
        {"the engine plays nothing", std::nullopt, true, true, false},
    };
    set_queue(ids, 3);
    for (const auto& row : engine_rows) {
        SCOPED_TRACE(row.why);
        engine_plays(row.playing, 0, row.gapless, row.crossfade);
        EXPECT_EQ(run_once().spec.has_value(), row.fed);
    }

    // A following track that cannot be prepared: nothing follows.
    set_queue({ids[0], unplayable}, 0);
    engine_plays(ids[0], 0, true);
    // The run still sends its one SetNext, since run_once counts it; returning without a command
    // would fail here.
    EXPECT_FALSE(run_once().spec.has_value());
}

TEST_F(NextTrackFeed, SameAlbumFlagFromTheCatalogue) {
    struct Row {
        const char* why;
        std::string album_a, artist_a, album_b, artist_b;
        bool same;
    };
    // Title and album artist must both match, and two empty titles do not count as a match.
    const Row rows[] = {
        {"one title, one album artist", "Blue", "Ann", "Blue", "Ann", true},
        {"empty titles", "", "Ann", "", "Ann", false},
        {"one title, different album artists", "Blue", "Ann", "Blue", "Bob", false},
        {"different titles", "Blue", "Ann", "Red", "Ann", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const std::vector<std::int64_t> pair = {add_track(true, row.album_a, row.artist_a),
                                                add_track(true, row.album_b, row.artist_b)};
        set_queue(pair, 0);
        engine_plays(pair[0], 0, true);
        const auto next = run_once();
        // The flag is also false when nothing is fed, so without this check the rows expecting
        // false could pass for the wrong reason.
        ASSERT_TRUE(next.spec.has_value());
        EXPECT_EQ(next.same_album, row.same);
    }
}

TEST_F(NextTrackFeed, ScheduledRunsHoldTheFeedLockAndReadTheQueueAfresh) {
    const auto ids = add_tracks(4);
    set_queue(ids, 0);
    engine_plays(ids[0], 0, true);
    {
        auto held = context_->next_track_feed_lock.lock();
        steps::schedule_next_track_preload(links());
        steps::schedule_next_track_preload(links());
        // Two waiters show that both runs have started and reached the lock, which gives the
        // emptiness check below its meaning.
        EXPECT_TRUE(zuno::testing::eventually([&] {
            return context_->next_track_feed_lock.waiting() == 2;
        })) << "both runs wait for the lock";
        EXPECT_TRUE(engine_.take().empty()) << "no run sends while another holds the lock";
        // The queue moves on before either run got the lock: both feed what follows now.
        with_model([](queue::QueueModel& m) { return m.current = 1; });
        // The engine has to move along with the queue: left on ids[0] while entry 1 is current, it
        // would get a SetNext without a spec.
        engine_plays(ids[1], 0, true);
    }
    // The guard went out of scope at the brace above, so the two runs can now take the lock one
    // after the other.
    const auto sent = wait_for_commands(2);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& command : sent) {
        // With entry 1 current, ids[2] follows. A run that had read the queue when it was
        // scheduled would have sent ids[1].
        EXPECT_EQ(std::get<commands::SetNext>(command).spec->track_id, ids[2]);
    }
}

}  // namespace
}  // namespace zuno::core::playback
