// The failure-skip task over a real library and the test engine link, its one-second wait on a
// clock the test moves: which entry becomes current after the wait, what the engine is sent, the
// reshuffle on a wrap, the entries stepped over, what a user's action within the second leaves
// alone, and the one `queue:changed` it ends with. Each row with its reason.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "helpers/manual_clock.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/playback/steps/track_end_steps.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::playback {
namespace {

namespace commands = zuno::audio::engine_commands;
using domain::RepeatMode;
using Names = std::vector<std::string>;
using Tracks = std::vector<std::int64_t>;
using zuno::testing::engine_command_names;
using namespace std::chrono_literals;

class FailureSkip : public testing::QueuePlaybackFixture {
  protected:
    // Runs the task for `failed` as the handler starts it, and `meanwhile` while it waits; the
    // clock passes the second only after that.
    // `after_wait` runs once the clock has passed the second, before the task is awaited.
    void skip(std::int64_t failed, const std::function<void()>& meanwhile = {},
              const std::function<void()>& after_wait = {}) {
        const auto deadline = clock_.ms() + playback::queue_steps::kFailureSkipWait;
        std::thread task([&] {
            playback::queue_steps::advance_after_track_end(app(), links(), failed, clock_);
        });
        ASSERT_TRUE(clock_.wait_for_sleeper(deadline)) << "the task waits its second first";
        EXPECT_TRUE(queue_events().empty());
        EXPECT_TRUE(engine_.take().empty()) << "nothing before the second has passed";
        if (meanwhile) {
            meanwhile();
        }
        clock_.advance(playback::queue_steps::kFailureSkipWait);
        if (after_wait) {
            after_wait();
        }
        task.join();
    }
    std::int64_t loaded_track() {
        for (const auto& command : engine_.take()) {
            if (const auto* load = std::get_if<commands::Load>(&command)) {
                return load->spec.track_id;
            }
        }
        return 0;
    }
    std::int64_t track_at(std::size_t index) {
        return with_model([&](const queue::QueueModel& m) { return m.entries.at(index).track_id; });
    }

    zuno::testing::ManualClock clock_;
};

// After a failed load the engine stands stopped on no track: the queue moves on.
TEST_F(FailureSkip, AFailureInTheMiddleStartsTheNextEntry) {
    const auto ids = add_tracks(5);
    set_queue(ids, 2);
    engine_plays(std::nullopt);
    const auto before = revision();
    skip(ids[2]);
    EXPECT_EQ(current(), 3u);
    EXPECT_EQ(loaded_track(), ids[3]);
    EXPECT_EQ(revision(), before + 1);
    const auto events = queue_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["currentIndex"], 3);
}

TEST_F(FailureSkip, TheLastEntryUnderRepeatNoneOrOneStartsNothing) {
    const auto ids = add_tracks(3);
    for (const auto repeat : {RepeatMode::None, RepeatMode::One}) {
        SCOPED_TRACE(repeat == RepeatMode::None ? "repeat none: the queue has ended"
                                                : "repeat one: the failed track is not retried");
        set_queue(ids, 2, [&](queue::QueueModel& m) { m.repeat_mode = repeat; });
        engine_plays(std::nullopt);
        const auto before = revision();
        skip(ids[2]);
        EXPECT_EQ(current(), 2u);
        EXPECT_EQ(revision(), before);
        EXPECT_TRUE(engine_.take().empty());
        EXPECT_EQ(queue_events().size(), 1u) << "published all the same";
    }
}

// The wrap reshuffles the whole queue; the failed track, last before it, never comes first.
TEST_F(FailureSkip, AWrapUnderRepeatAllAndShuffleNeverStartsWithTheFailedTrack) {
    const auto ids = add_tracks(3);
    std::set<std::int64_t> firsts;
    for (int round = 0; round < 40; ++round) {
        set_queue(ids, 2, [](queue::QueueModel& m) {
            m.repeat_mode = RepeatMode::All;
            m.is_shuffle = true;
        });
        engine_plays(std::nullopt);
        skip(ids[2]);
        ASSERT_EQ(current(), 0u);
        EXPECT_NE(track_at(0), ids[2]);
        EXPECT_EQ(loaded_track(), track_at(0));
        EXPECT_EQ(queue_events().size(), 1u);
        firsts.insert(track_at(0));
    }
    EXPECT_EQ(firsts.size(), 2u) << "both other tracks come first in some round: it shuffles";
}

// Every entry after the failed one has lost its file: one attempt and one WARN line each, then
// the end of the queue, the last entry tried current and nothing sent.
TEST_F(FailureSkip, EntriesThatCannotStartAreSteppedOverWithOneWarningEach) {
    const Tracks ids = {add_track(), add_track(false), add_track(false), add_track(false)};
    set_queue(ids, 0);
    engine_plays(std::nullopt);
    zuno::testing::ScopedRecordingSink log;
    skip(ids[0]);
    Tracks warned;
    for (const auto& record : log->records()) {
        if (record.message == "Skipping a queue entry that cannot be played") {
            EXPECT_EQ(record.level, domain::log::Level::Warn);
            EXPECT_EQ(record.target, "zuno_lib::ipc::queue");
            for (const auto& field : record.fields) {
                if (field.name == "track_id") {
                    warned.push_back(std::get<std::int64_t>(field.value));
                }
            }
        }
    }
    EXPECT_EQ(warned, (Tracks{ids[1], ids[2], ids[3]}));
    EXPECT_FALSE(log->has_message("Queue skip failed")) << "the queue was not empty";
    EXPECT_EQ(current(), 3u) << "the last entry tried";
    EXPECT_TRUE(engine_.take().empty());
    EXPECT_EQ(queue_events().size(), 1u);
}

// What the user does within the second takes precedence: the task then changes nothing, sends
// nothing and publishes nothing.
TEST_F(FailureSkip, AUsersActionWithinTheSecondLeavesEverythingAlone) {
    const auto ids = add_tracks(4);
    struct Row {
        const char* why;
        std::function<void()> meanwhile;
    };
    const Row rows[] = {
        {"the user played another track: the engine plays", [&] { engine_plays(ids[3], 100); }},
        {"the engine is paused, on the failed track loaded again",
         [&] {
             zuno::audio::EngineState paused;
             paused.status = domain::PlaybackStatus::Paused;
             paused.track_id = ids[1];
             engine_.publish(paused);
         }},
        {"the engine stands stopped on another track",
         [&] {
             zuno::audio::EngineState stopped;
             stopped.track_id = ids[3];
             engine_.publish(stopped);
         }},
        {"the user jumped to another entry",
         [&] {
             with_model([](queue::QueueModel& m) {
                 m.select_entry(3);
                 return 0;
             });
         }},
        {"the user cleared the queue's current entry",
         [&] {
             with_model([](queue::QueueModel& m) {
                 m.current.reset();
                 return 0;
             });
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        set_queue(ids, 1);
        engine_plays(std::nullopt);
        std::uint64_t after_user = 0;
        skip(ids[1], [&] {
            row.meanwhile();
            after_user = revision();
        });
        EXPECT_TRUE(engine_.take().empty());
        EXPECT_TRUE(queue_events().empty());
        EXPECT_EQ(revision(), after_user);
    }
    // Stopped on the failed track itself, as after a track that failed while playing: it moves.
    set_queue(ids, 1);
    zuno::audio::EngineState on_failed;
    on_failed.track_id = ids[1];
    engine_.publish(on_failed);
    skip(ids[1]);
    EXPECT_EQ(current(), 2u);
    EXPECT_EQ(loaded_track(), ids[2]);
}

// The automatic advance loaded the failed track paused to obey a stop after the current track:
// the stop holds. The mark is used up and nothing else happens.
TEST_F(FailureSkip, TheMarkNamingTheFailedTrackIsClearedAndTheStopHolds) {
    const auto ids = add_tracks(3);
    set_queue(ids, 1, [&](queue::QueueModel& m) { m.paused_start = ids[1]; });
    engine_plays(std::nullopt);
    const auto before = revision();
    skip(ids[1]);
    EXPECT_FALSE(with_model([](const queue::QueueModel& m) { return m.paused_start; }));
    EXPECT_EQ(current(), 1u);
    EXPECT_EQ(revision(), before);
    EXPECT_TRUE(engine_.take().empty());
    EXPECT_TRUE(queue_events().empty());

    // A mark naming another track is no reason to stay: the queue moves, and the move clears it.
    set_queue(ids, 1, [&](queue::QueueModel& m) { m.paused_start = ids[0]; });
    skip(ids[1]);
    EXPECT_EQ(current(), 2u);
    EXPECT_FALSE(with_model([](const queue::QueueModel& m) { return m.paused_start; }));
}

// A report made just before the user's own play: the task's second passes while the user's step
// holds the playback lock and starts another track. The task reads the engine after it has the
// lock, finds it playing, and does nothing.
TEST_F(FailureSkip, TheEngineIsReadOnceThePlaybackLockIsHeld) {
    const auto ids = add_tracks(3);
    set_queue(ids, 0);
    engine_plays(std::nullopt);
    std::optional<runtime::FifoMutex::Guard> users_step;
    skip(
        ids[0], [&] { users_step.emplace(lock_playback_state(*context_)); },
        [&] {
            // The second has passed; the task now waits for the lock.
            EXPECT_TRUE(
                zuno::testing::eventually([&] { return context_->playback_lock.waiting() == 1; }));
            engine_plays(ids[2], 0);
            users_step.reset();
        });
    EXPECT_EQ(current(), 0u);
    EXPECT_TRUE(engine_.take().empty());
    EXPECT_TRUE(queue_events().empty());
}

}  // namespace
}  // namespace zuno::core::playback
