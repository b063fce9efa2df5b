// The desktop's one dispatcher over a real library.db, the real play queue and the test engine
// link that records every engine command.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>

#include "playback/queue_playback_fixture.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/integration/media_controls/dispatch_media_request.hpp"
#include "zuno/core/integration/media_controls/media_controls_listener.hpp"
#include "zuno/core/integration/media_controls/request_mapping.hpp"
#include "zuno/core/ipc/app_exit.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::integration::media_controls {
namespace {

using Names = std::vector<std::string>;
using zuno::testing::engine_command_names;

// Puts one AppState into the app over the base fixture's own engine link, queue and playback
// context. A test dispatches through app() and then reads the effect on those same objects:
// commands with engine_.take(), the queue with current() and revision(), the streak on context_.
class MediaDispatch : public playback::testing::QueuePlaybackFixture {
  protected:
    MediaDispatch() {
        state_ = std::make_shared<ipc::AppState>();
        state_->engine = engine_.handle;
        state_->queue = queue_;
        state_->playback = context_;
        state_->volume_saver = std::make_shared<volume::VolumeSaver>(store_);
        // dispatch_media_request is given only app(), so it can reach the engine, the queue and
        // the volume saver only once the state is managed here. MediaDispatchBeforeStart shows the
        // other side: without this step a request does nothing.
        app().states().manage(state_);
    }

    // The engine at `position_ms` of a track of `duration_ms`.
    void engine_at(std::uint64_t position_ms, std::uint64_t duration_ms) {
        // A fresh state each time, so the fields not set here go back to their defaults and
        // nothing of the previous row stays. Publishing is no command: engine_.take() afterwards
        // lists just what the dispatcher sent.
        zuno::audio::EngineState state;
        state.track_id = 1;
        state.status = domain::PlaybackStatus::Playing;
        state.position_ms = position_ms;
        state.duration_ms = duration_ms;
        engine_.publish(state);
    }

    std::shared_ptr<ipc::AppState> state_;
};

// position_ms and duration_ms are what the engine reports before the request. expected_ms is
// absolute even for a relative request, as the Seek command carries the target and not the offset.
struct SeekCase {
    const char* why;
    MediaRequest request;
    std::uint64_t position_ms;
    std::uint64_t duration_ms;
    std::uint64_t expected_ms;
};

// The limit is the track's duration when it lies between 1 ms and just under a day, otherwise
// 86,400,000 ms. At 175,000 ms a seek of 10,000 ms gives 185,000, which is held at a duration of
// 180,000. At 4,000 ms a seek of -10,000 ms stops at 0.
TEST_F(MediaDispatch, SeeksStopAtTheTrackOrAtADayWithoutADuration) {
    // Used for a position so near the top that adding wraps: kMax - 5 plus 10 would come out as 4
    // in 64 bits. The sum therefore has to saturate before the limit is applied, or the seek would
    // go to 4 ms instead of 86,400,000. The most negative offset is the same trap downwards, as
    // its negation does not fit a signed 64-bit number.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const SeekCase cases[] = {
        {"fast forward 5 s before the end of 3 minutes: the end, not past it",
         MediaRequest::seek_by(10'000), 175'000, 180'000, 180'000},
        {"rewind at 4 s: the start", MediaRequest::seek_by(-10'000), 4'000, 180'000, 0},
        {"the most negative offset saturates at 0",
         MediaRequest::seek_by(std::numeric_limits<std::int64_t>::min()), 4'000, 180'000, 0},
        {"a forward seek past 2^64 saturates, then stops at the day", MediaRequest::seek_by(10),
         kMax - 5, 0, 86'400'000},
        {"2 h on a track of 0 ms: the day is the limit", MediaRequest::set_position(7'200'000), 0,
         0, 7'200'000},
        {"30 h on a track of 0 ms: held at 24 h", MediaRequest::set_position(108'000'000), 0, 0,
         86'400'000},
        {"a position past the end is held at the length", MediaRequest::set_position(500'000), 0,
         180'000, 180'000},
        {"a duration of a day or more counts as none", MediaRequest::set_position(90'000'000), 0,
         86'400'000, 86'400'000},
        {"a duration just under a day is the limit", MediaRequest::set_position(90'000'000), 0,
         86'399'999, 86'399'999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        engine_at(c.position_ms, c.duration_ms);
        dispatch_media_request(c.request, app());
        const auto sent = engine_.take();
        // Compares the whole list, so a second command fails too. It has to be an ASSERT, because
        // the next line reads sent[0] and expects it to hold a Seek.
        ASSERT_EQ(engine_command_names(sent), Names{"Seek"});
        EXPECT_EQ(std::get<zuno::audio::engine_commands::Seek>(sent[0]).position_ms, c.expected_ms);
    }
}

// sent is the complete list of commands the request may cause, so one command too many fails the
// row just like a missing one.
struct ActionCase {
    const char* why;
    MediaRequest request;
    Names sent;
    std::uint32_t streak_after;  // the unplayable streak was 2 before
};

// Play and Toggle set the unplayable streak back to 0, while Pause and Stop leave it at 2. Stop
// has no command of its own here: it sends Pause, and the current index and the revision stay as
// they were.
TEST_F(MediaDispatch, PlaybackRequestsSendTheirEngineCommands) {
    const auto ids = add_tracks(3);
    const ActionCase cases[] = {
        {"play resumes after resetting the streak",
         MediaRequest(MediaRequestKind::Play),
         {"Resume"},
         0},
        {"toggle resets the streak too", MediaRequest(MediaRequestKind::Toggle), {"Toggle"}, 0},
        {"pause leaves the streak", MediaRequest(MediaRequestKind::Pause), {"Pause"}, 2},
        {"stop pauses: the queue and the position stay",
         MediaRequest(MediaRequestKind::Stop),
         {"Pause"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Index 1 of three tracks has a neighbour on both sides, so a request that wrongly moved
        // either way would show in current(). The queue is set before the revision is read, so
        // only a change made by the request itself can make the two revisions differ.
        set_queue(ids, 1);
        engine_at(42'000, 180'000);
        const auto revision_before = revision();
        // A start value other than 0 is needed to tell a reset from a streak left alone.
        context_->unplayable_streak.store(2);
        dispatch_media_request(c.request, app());
        EXPECT_EQ(engine_command_names(engine_.take()), c.sent);
        EXPECT_EQ(context_->unplayable_streak.load(), c.streak_after);
        EXPECT_EQ(current(), std::optional<std::size_t>(1));
        EXPECT_EQ(revision(), revision_before) << "the queue is not touched";
    }
}

TEST_F(MediaDispatch, NextAndPreviousMoveThroughTheQueue) {
    const auto ids = add_tracks(3);
    set_queue(ids, 0);
    dispatch_media_request(MediaRequest(MediaRequestKind::Next), app());
    EXPECT_EQ(engine_command_names(engine_.take()), Names{"Load"});
    EXPECT_EQ(current(), std::optional<std::size_t>(1));
    dispatch_media_request(MediaRequest(MediaRequestKind::Previous), app());
    EXPECT_EQ(engine_command_names(engine_.take()), Names{"Load"});
    EXPECT_EQ(current(), std::optional<std::size_t>(0));

    // The sink starts after the two moves that succeed, so the failure line can come only from the
    // request on the empty queue.
    const zuno::testing::ScopedRecordingSink log;
    set_queue({}, -1);
    dispatch_media_request(MediaRequest(MediaRequestKind::Previous), app());
    EXPECT_TRUE(log->has_message("Previous from the system controls failed"))
        << "an empty queue refuses the previous track";
}

// given is the raw number from the system controls. set is the volume expected in the engine and
// in the saver, or empty when no request may come out of it.
struct VolumeCase {
    const char* why;
    double given;
    std::optional<double> set;
};

TEST_F(MediaDispatch, VolumesAreHeldToOneRangeAndSaved) {
    const VolumeCase cases[] = {
        {"above the range: full", 1.7, 1.0},
        {"below the range: silent", -0.2, 0.0},
        {"inside the range: as given", 0.5, 0.5},
        {"not a number: ignored", std::nan(""), std::nullopt},
        {"infinite: ignored", std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The saver is shared by all rows. Taking out what the previous row left pending makes the
        // check at the end of the loop speak for this row alone.
        state_->volume_saver->take_pending();
        const auto request = volume_request(c.given);
        ASSERT_EQ(request.has_value(), c.set.has_value());
        if (!request) {
            continue;
        }
        dispatch_media_request(*request, app());
        const auto sent = engine_.take();
        ASSERT_EQ(engine_command_names(sent), Names{"SetVolume"});
        // Exact equality is fine for these doubles, as 0.0, 0.5 and 1.0 have exact binary forms.
        EXPECT_EQ(std::get<zuno::audio::engine_commands::SetVolume>(sent[0]).volume, *c.set);
        EXPECT_EQ(state_->volume_saver->pending(), c.set) << "handed to the volume saver";
    }
}

TEST(MediaRequestMapping, BusTimesBecomeWholeMilliseconds) {
    EXPECT_EQ(seek_by_request_us(10'999'999).offset_ms(), 10'999) << "truncated";
    // -10,000,999 us is -10,000.999 ms. Cutting the fraction off gives -10,000, where rounding
    // down would give -10,001, so seeks in both directions lose their fraction in the same way.
    EXPECT_EQ(seek_by_request_us(-10'000'999).offset_ms(), -10'000) << "towards 0";
    EXPECT_EQ(position_request_us(30'000'000)->position_ms(), 30'000u);
    EXPECT_FALSE(position_request_us(-1).has_value()) << "a negative position is ignored";
}

// All three window calls are made to fail, yet the call list must still hold show, unminimize and
// focus in that order: a failed step is logged and does not end the rest. Quit is then checked
// through the exit function held in the app's states.
TEST_F(MediaDispatch, RaiseTriesEveryStepAndQuitAsksToExit) {
    auto window = std::make_shared<app::FakeWindow>();
    window->minimized = true;
    window->fail_show = true;
    window->fail_unminimize = true;
    window->fail_focus = true;
    auto slot = app().states().find_or_create<ipc::MainWindowSlot>();
    slot->set(window);
    const zuno::testing::ScopedRecordingSink log;
    dispatch_media_request(MediaRequest(MediaRequestKind::Raise), app());
    EXPECT_EQ(window->calls, (Names{"show", "unminimize", "focus"}));
    for (const char* line : {"Could not show the main window", "Could not restore the main window",
                             "Could not focus the main window"}) {
        EXPECT_TRUE(log->has_message(line)) << line;
    }

    int exits = 0;
    // Quit calls the function stored in AppExit, so a counter in its place lets the test see the
    // request without ending the test process. The lambda refers to the local exits, which lives
    // to the end of the test.
    app().states().manage(std::make_shared<ipc::AppExit>(ipc::AppExit{[&exits] { ++exits; }}));
    dispatch_media_request(MediaRequest(MediaRequestKind::Quit), app());
    EXPECT_EQ(exits, 1);
}

// A plain TEST with its own host, because the MediaDispatch fixture manages an AppState in its
// constructor and this case needs an app without one. Even Raise and Quit must leave the log
// entirely empty.
TEST(MediaDispatchBeforeStart, ARequestBeforeTheStateIsIgnoredSilently) {
    ipc::HeadlessHost host;
    zuno::testing::TestEngineLink engine;
    const zuno::testing::ScopedRecordingSink log;
    for (auto kind : {MediaRequestKind::Play, MediaRequestKind::Next, MediaRequestKind::Raise,
                      MediaRequestKind::Quit}) {
        dispatch_media_request(MediaRequest(kind), host.app());
    }
    EXPECT_TRUE(log->records().empty());
    EXPECT_TRUE(engine.take().empty());
}

// Seventeen presses while the listener is busy with a slow next track: the queue holds 16 and
// drops the seventeenth; the 16 then run in their order, one at a time.
TEST_F(MediaDispatch, ABurstDuringASlowNextKeepsSixteenInOrder) {
    const auto ids = add_tracks(3);
    set_queue(ids, 0);
    auto queue = make_media_request_queue();
    std::mutex seen_mutex;
    std::vector<MediaRequestKind> started;
    int running = 0;
    int overlaps = 0;
    auto* runtime = &host_.runtime();
    start_media_request_listener(
        std::move(queue.receiver),
        [&](MediaRequest request) {
            {
                // Guards the counters, which the pool threads write and the test thread reads. The
                // block ends before the dispatch on purpose: the first Next waits there for the
                // playback lock that the test holds, and count_started needs this mutex meanwhile.
                // Keeping it locked would leave the two waiting for each other.
                const std::lock_guard lock(seen_mutex);
                started.push_back(request.kind());
                // The old value of running counts. One handler alone sees 0 and adds nothing; a
                // second one starting before the first has ended sees 1 and adds an overlap.
                overlaps += running++ > 0 ? 1 : 0;
            }
            dispatch_media_request(request, app());
            const std::lock_guard lock(seen_mutex);
            --running;
        },
        [runtime](std::function<void()> task) {
            return runtime->blocking().post(std::move(task));
        });
    auto count_started = [&] {
        const std::lock_guard lock(seen_mutex);
        return started.size();
    };

    const zuno::testing::ScopedRecordingSink log;
    // Taking the playback lock here makes the Next hang inside its dispatch, which stands in for a
    // slow track change. The guard sits in an optional so that reset() can let go of it in the
    // middle of the test.
    std::optional<runtime::FifoMutex::Guard> slow = playback::lock_playback_state(*context_);
    ASSERT_TRUE(queue.sender.offer(MediaRequest(MediaRequestKind::Next)));
    // Waits until the Next has left the queue and is running. If it still took up one of the 16
    // places, the last press of the burst would be refused.
    ASSERT_TRUE(zuno::testing::eventually([&] { return count_started() == 1; }));
    std::vector<MediaRequestKind> burst;
    for (int i = 0; i < 16; ++i) {
        // Alternating kinds make two swapped neighbours visible in the order check. Neither kind
        // moves through the queue, so the only Load comes from the Next.
        burst.push_back(i % 2 == 0 ? MediaRequestKind::Play : MediaRequestKind::Pause);
        EXPECT_TRUE(queue.sender.offer(MediaRequest(burst.back()))) << "press " << i + 1;
    }
    EXPECT_FALSE(queue.sender.offer(MediaRequest(MediaRequestKind::Toggle))) << "the 17th";
    EXPECT_TRUE(log->has_message("System media request dropped: the queue is full"));
    EXPECT_EQ(count_started(), 1u) << "nothing runs beside the slow next";
    slow.reset();

    ASSERT_TRUE(zuno::testing::eventually([&] { return count_started() == 17; }));
    // The count reaches 17 when the last handler starts, not when it ends. Waiting for running to
    // be 0 makes sure that its engine command has been sent before the list is read.
    ASSERT_TRUE(zuno::testing::eventually([&] {
        const std::lock_guard lock(seen_mutex);
        return running == 0;
    }));
    const std::lock_guard lock(seen_mutex);
    EXPECT_EQ(overlaps, 0);
    std::vector<MediaRequestKind> expected{MediaRequestKind::Next};
    expected.insert(expected.end(), burst.begin(), burst.end());
    EXPECT_EQ(started, expected);
    // The engine must see the same order as the listener: one Load for the Next, then eight pairs
    // of Resume and Pause, 17 commands in all.
    Names sent{"Load"};
    for (auto kind : burst) {
        sent.push_back(kind == MediaRequestKind::Play ? "Resume" : "Pause");
    }
    EXPECT_EQ(engine_command_names(engine_.take()), sent);
}

TEST(MediaRequestQueue, AClosedQueueEndsItsListenerAndAGoneListenerDropsOffers) {
    std::vector<MediaRequestKind> ran;
    std::vector<std::function<void()>> tasks;
    auto run_tasks = [&tasks] {
        while (!tasks.empty()) {
            // The task is moved out and erased before it runs, since it may post a follow-up into
            // the same vector while running. The loop goes on until no task is left, so follow-ups
            // run as well.
            auto task = std::move(tasks.front());
            tasks.erase(tasks.begin());
            task();
        }
    };
    auto queue = make_media_request_queue();
    // The listener's tasks go into a list that run_tasks empties on the test's own thread. Nothing
    // runs between two calls of it, so no lock and no waiting is needed here.
    start_media_request_listener(
        std::move(queue.receiver), [&](MediaRequest request) { ran.push_back(request.kind()); },
        [&](std::function<void()> task) {
            tasks.push_back(std::move(task));
            return true;
        });
    EXPECT_TRUE(queue.sender.offer(MediaRequest(MediaRequestKind::Pause)));
    EXPECT_TRUE(queue.sender.offer(MediaRequest(MediaRequestKind::Play)));
    // One drain task at a time runs everything queued by then.
    run_tasks();
    EXPECT_EQ(ran, (std::vector{MediaRequestKind::Pause, MediaRequestKind::Play}));
    // Closing the queue wakes the listener once more, to end.
    { auto closing = std::move(queue.sender); }
    run_tasks();
    // The task that follows the closing ends the listener without calling the handler, so the
    // count stays at the two requests offered before.
    EXPECT_EQ(ran.size(), 2u);

    // A queue whose receiver is gone drops what is offered.
    auto orphan = make_media_request_queue();
    { auto gone = std::move(orphan.receiver); }
    EXPECT_FALSE(orphan.sender.offer(MediaRequest(MediaRequestKind::Play)));
}

}  // namespace
}  // namespace zuno::core::integration::media_controls
