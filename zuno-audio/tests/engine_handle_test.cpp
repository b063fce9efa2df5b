// The engine's interface: command limits, the snapshot of an engine that never started, and
// delivery failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "output_shared.hpp"
#include "zuno/audio/engine.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio {
namespace {

using namespace engine_commands;

// Each row is run through clamp_engine_command, which edits the command in place and returns
// whether it should be kept at all. Out-of-range finite values are pulled to the nearest limit,
// while NaN and infinity are rejected.
TEST(EngineCommandLimits, ClampedOnReceipt) {
    struct Case {
        EngineCommand command;
        bool kept;
        // Not compared for rows with kept false, where it merely repeats the input.
        EngineCommand expected;
        const char* reason;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {SetVolume{nan}, false, SetVolume{nan}, "NaN volume is ignored"},
        {SetVolume{inf}, false, SetVolume{inf}, "infinite volume is ignored"},
        {SetVolume{-0.5}, true, SetVolume{0.0}, "negative volume clamps to 0"},
        {SetVolume{2.0}, true, SetVolume{1.0}, "volume above 1 clamps to 1"},
        {SetVolume{0.3}, true, SetVolume{0.3}, "in range stays"},
        {SetCrossfade{0, true, false}, true, SetCrossfade{500, true, false}, "0 ms rises to 500"},
        {SetCrossfade{500, false, true}, true, SetCrossfade{500, false, true}, "lower bound stays"},
        {SetCrossfade{501, true, true}, true, SetCrossfade{501, true, true}, "just above stays"},
        {SetCrossfade{20000, true, false}, true, SetCrossfade{12000, true, false},
         "capped at 12 s"},
        {SetPauseFade{5000}, true, SetPauseFade{1000}, "pause fade capped at 1 s"},
        {SleepFade{true, 300000}, true, SleepFade{true, 120000}, "sleep fade capped at 2 min"},
        {Seek{123}, true, Seek{123}, "other commands untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The table is const and the clamp writes to its argument, so each row works on a copy.
        EngineCommand command = c.command;
        EXPECT_EQ(clamp_engine_command(command), c.kept);
        // Nothing is compared after a rejection. The NaN row could not pass such a check anyway,
        // because NaN is unequal to itself.
        if (!c.kept) {
            continue;
        }
        // The alternatives must match before the branches below run, since std::get on the wrong
        // alternative of the expected command would throw.
        ASSERT_EQ(command.index(), c.expected.index());
        if (auto* v = std::get_if<SetVolume>(&command)) {
            EXPECT_EQ(v->volume, std::get<SetVolume>(c.expected).volume);
        } else if (auto* x = std::get_if<SetCrossfade>(&command)) {
            const auto& e = std::get<SetCrossfade>(c.expected);
            EXPECT_EQ(x->ms, e.ms);
            EXPECT_EQ(x->enabled, e.enabled);
            EXPECT_EQ(x->same_album, e.same_album);
        } else if (auto* p = std::get_if<SetPauseFade>(&command)) {
            EXPECT_EQ(p->ms, std::get<SetPauseFade>(c.expected).ms);
        } else if (auto* s = std::get_if<SleepFade>(&command)) {
            EXPECT_EQ(s->ms, std::get<SleepFade>(c.expected).ms);
            EXPECT_TRUE(s->active);
        }
    }
}

// Builds a handle in the state of a failed start: commands holds the AudioError instead of a
// sender. The shared state is still allocated, so a test can publish into it and see whether it is
// read.
void make_failed(EngineHandle& handle) {
    handle.commands = std::make_shared<const AudioError>(audio_errors::NoOutputDevice{});
    handle.shared = std::make_shared<EngineShared>();
}

TEST(EngineHandle, UnavailableEngineAnswersTheDefaults) {
    EngineHandle handle;
    make_failed(handle);
    // Even with something published, a failed start reads the defaults.
    EngineState published;
    // Differs from the default of 1.0, so a snapshot that read the published state would fail the
    // comparison below.
    published.volume = 0.2;
    handle.shared->state.store(published);
    const EngineState s = engine_state_snapshot(handle);
    // Equality with a fresh EngineState alone would still pass if a default changed, so the
    // literal values below pin the defaults themselves.
    EXPECT_EQ(s, EngineState{});
    EXPECT_EQ(s.volume, 1.0);
    EXPECT_EQ(s.crossfade_ms, 2500u);
    EXPECT_FALSE(s.output_lost);
    EXPECT_EQ(s.status, domain::PlaybackStatus::Stopped);
    EXPECT_EQ(s.repeat, domain::RepeatMode::None);
    EXPECT_EQ(s.at_monotonic_ms, 0u);
}

TEST(EngineHandle, CommandsToAnUnavailableEngineAreLoggedExceptShutdown) {
    zuno::testing::ScopedRecordingSink sink;
    EngineHandle handle;
    make_failed(handle);
    // Shutdown goes first and must leave no record, so the single record counted later can only
    // come from Pause.
    send_engine_command(handle, Shutdown{});
    EXPECT_TRUE(sink->records().empty());
    send_engine_command(handle, Pause{});
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Debug);
    EXPECT_EQ(records[0].message, "audio command ignored");
    ASSERT_EQ(records[0].fields.size(), 1u);
    EXPECT_EQ(records[0].fields[0].name, "error");
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "Unavailable(NoOutputDevice)");
}

TEST(EngineHandle, CommandsAfterTheEngineEndedAreLoggedAsStopped) {
    zuno::testing::ScopedRecordingSink sink;
    auto [tx, rx] = make_channel<EngineCommand>();
    EngineHandle handle;
    handle.commands = tx;
    handle.shared = std::make_shared<EngineShared>();
    send_engine_command(handle, Resume{});
    EXPECT_TRUE(sink->records().empty());
    // Taking the command back out shows that it was queued while the receiver was alive, which is
    // why the log stayed empty.
    EXPECT_TRUE(std::holds_alternative<Resume>(*rx.try_recv()));
    rx.reset();  // the engine thread ended
    send_engine_command(handle, Shutdown{});
    // Shutdown is logged here, unlike with an engine that never started: the exception depends on
    // the kind of failure, not on the command alone.
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(std::get<std::string>(sink->records()[0].fields[0].value), "EngineStopped");
}

// The state is published once, yet the position follows the output's frame counter. At 48000 Hz,
// 48000 frames read as 1000 ms, and 4800 more add 100 ms, giving 1100.
TEST(EngineHandle, SnapshotsAdvanceWithoutAPublish) {
    auto [tx, rx] = make_channel<EngineCommand>();
    EngineHandle handle;
    handle.commands = tx;
    handle.shared = std::make_shared<EngineShared>();
    EngineState published;
    published.track_id = 7;
    published.duration_ms = 180000;
    published.status = domain::PlaybackStatus::Playing;
    handle.shared->state.store(published);
    auto& out = *handle.shared->output;
    out.sample_rate = 48000;
    out.frames_played = 48000;
    const EngineState first = engine_state_snapshot(handle);
    // Lets the millisecond clock move on, because the second stamp must be strictly later than the
    // first.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    out.frames_played += 4800;  // the callback kept playing
    const EngineState second = engine_state_snapshot(handle);
    EXPECT_EQ(first.duration_ms, second.duration_ms);
    EXPECT_EQ(first.position_ms, 1000u);
    EXPECT_EQ(second.position_ms, 1100u);
    EXPECT_GT(second.at_monotonic_ms, first.at_monotonic_ms);
    EXPECT_EQ(second.track_id, 7);
}

// At 1000 Hz a frame is a millisecond. With 60020 frames handed over and 300 still in latency,
// 59720 is audible, which is below the floor of 60000. The snapshot therefore holds 60000 and
// stamps it 280 ms ahead, when the audible position reaches the floor.
TEST(EngineSnapshot, APositionThatWaitsForTheOutputIsStampedWithTheMomentItRunsOn) {
    auto [tx, rx] = make_channel<EngineCommand>();
    EngineHandle handle;
    handle.commands = tx;
    handle.shared = std::make_shared<EngineShared>();
    EngineState published;
    published.track_id = 7;
    published.status = domain::PlaybackStatus::Playing;
    handle.shared->state.store(published);
    auto& out = *handle.shared->output;
    out.sample_rate = 1000;
    out.frames_played = 60020;  // 20 ms handed since a seek to 60 s
    out.position_floor = 60000;
    out.latency_frames = 300;

    // Reading the clock on both sides of the snapshot brackets its own reading, so the check needs
    // no tolerance for a slow machine.
    const auto before = monotonic_ms();
    const EngineState held = engine_state_snapshot(handle);
    const auto after = monotonic_ms();
    EXPECT_EQ(held.position_ms, 60000u);
    EXPECT_GE(held.at_monotonic_ms, before + 280);
    EXPECT_LE(held.at_monotonic_ms, after + 280);

    // 60500 less 300 of latency is 60200, now above the floor, so the position is running and the
    // stamp is the moment of reading.
    out.frames_played = 60500;
    const auto running_before = monotonic_ms();
    const EngineState running = engine_state_snapshot(handle);
    EXPECT_EQ(running.position_ms, 60200u);
    EXPECT_GE(running.at_monotonic_ms, running_before);
    EXPECT_LE(running.at_monotonic_ms, monotonic_ms());

    // The frame count goes back to the held case, so the status is the one input that differs. The
    // position is still the floor, but a paused track will not run on, so no 280 ms are added.
    published.status = domain::PlaybackStatus::Paused;
    handle.shared->state.store(published);
    out.frames_played = 60020;
    const auto paused_before = monotonic_ms();
    const EngineState paused = engine_state_snapshot(handle);
    EXPECT_EQ(paused.position_ms, 60000u);
    EXPECT_GE(paused.at_monotonic_ms, paused_before);
    EXPECT_LE(paused.at_monotonic_ms, monotonic_ms()) << "paused: stamped when read";
}

}  // namespace
}  // namespace zuno::audio
