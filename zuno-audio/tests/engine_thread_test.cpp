// The `zuno-engine` thread: its start and failed start, the ways it ends, and the stream-error
// notifier's one command per error.
#include <gtest/gtest.h>

#include <thread>

#include "engine/start_engine.hpp"
#include "engine_rig.hpp"
#include "waiting_events.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio {
namespace {

using namespace testing;
using namespace std::chrono_literals;
namespace de = decode_events;

struct ThreadRig {
    std::shared_ptr<EngineShared> shared = std::make_shared<EngineShared>();
    std::shared_ptr<DeviceWorld> world = std::make_shared<DeviceWorld>();
    std::shared_ptr<WaitingEvents> events = std::make_shared<WaitingEvents>();
    std::shared_ptr<std::function<void()>> stream_errors =
        std::make_shared<std::function<void()>>();

    ThreadRig() {
        world->shared = shared;
        world->present = {"Speakers"};
        world->default_device = "Speakers";
    }
    std::expected<std::unique_ptr<EngineHandle>, AudioError> start() {
        EngineStartConfig config;
        config.sink = events;
        config.shared = shared;
        // The handler is kept as a real output keeps it, so its sender is alive while the
        // engine runs.
        config.outputs = [w = world, keep = stream_errors](std::function<void()> handler) {
            *keep = std::move(handler);
            return std::make_unique<FakeOpener>(w);
        };
        return start_engine(std::move(config));
    }
};

// Loads track 1 through the handle and answers it opened; returns once it has started.
void play_one(ThreadRig& rig, EngineHandle& handle) {
    send_engine_command(handle, engine_commands::Load{track(1)});
    auto side = rig.world->last();
    auto load = side->commands.recv_for(5s);
    ASSERT_TRUE(load.has_value());
    ASSERT_TRUE(
        side->events.send(de::Opened{std::get<decoder_commands::Load>(*load).load_id, 1000}));
    ASSERT_TRUE(rig.events->wait_for<engine_events::TrackStarted>());
}

AudioWorker take_engine_thread(EngineHandle& handle) {
    std::lock_guard lock(handle.threads_lock);
    return std::move(*handle.engine_thread);
}

TEST(EngineThread, AFailedStartReturnsTheOpenError) {
    ThreadRig rig;
    rig.world->present.clear();
    auto started = rig.start();
    ASSERT_FALSE(started.has_value());
    EXPECT_TRUE(started.error().is<audio_errors::NoOutputDevice>());
}

TEST(EngineThread, RunsNamedAndPublishesItsFirstState) {
    ThreadRig rig;
    auto started = rig.start();
    ASSERT_TRUE(started.has_value());
    auto& handle = **started;
    EXPECT_EQ(engine_state_snapshot(handle).output_device, "Speakers");
    EXPECT_FALSE(engine_state_snapshot(handle).output_lost);
    EXPECT_STREQ(handle.engine_thread->name, "zuno-engine");
    send_engine_command(handle, engine_commands::Shutdown{});
    stop_audio_thread(take_engine_thread(handle), 5);
    EXPECT_TRUE(rig.world->last()->closed);
    EXPECT_TRUE(engine_state_snapshot(handle).output_lost);
}

TEST(EngineThread, EndsAsOnShutdownWhenEveryCommandSenderIsGone) {
    ThreadRig rig;
    auto started = rig.start();
    ASSERT_TRUE(started.has_value());
    auto& handle = **started;
    play_one(rig, handle);
    handle.commands = Sender<EngineCommand>{};  // the last sender
    stop_audio_thread(take_engine_thread(handle), 5);
    const auto ended = rig.events->wait_for<engine_events::TrackEnded>(0ms);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->reason, EndReason::Stopped);
    EXPECT_TRUE(rig.world->last()->closed);
    EXPECT_EQ(engine_state_snapshot(handle).status, domain::PlaybackStatus::Stopped);
}

TEST(EngineThread, EndsWhenTheDecodeThreadIsGone) {
    ::zuno::testing::ScopedRecordingSink log;
    ThreadRig rig;
    auto started = rig.start();
    ASSERT_TRUE(started.has_value());
    auto& handle = **started;
    play_one(rig, handle);
    rig.world->last()->events.reset();  // the decode thread's end drops its sender
    stop_audio_thread(take_engine_thread(handle), 5);
    EXPECT_TRUE(log->has_message("the decode thread ended unexpectedly"));
    EXPECT_EQ(rig.events->wait_for<engine_events::TrackEnded>(0ms)->reason, EndReason::Stopped);
    // Commands to the ended engine are dropped.
    send_engine_command(handle, engine_commands::Resume{});
    EXPECT_TRUE(log->has_message("audio command ignored"));
}

TEST(EngineThread, AStreamErrorReachesTheEngineOnceUntilHandled) {
    ThreadRig rig;
    auto started = rig.start();
    ASSERT_TRUE(started.has_value());
    auto& handle = **started;
    (*rig.stream_errors)();
    // Without a device probe the engine only clears the flag; a later error is sent again.
    for (int i = 0; i < 500 && rig.shared->stream_error_reported.load(); ++i) {
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(rig.shared->stream_error_reported.load());
    send_engine_command(handle, engine_commands::Shutdown{});
    stop_audio_thread(take_engine_thread(handle), 5);
    // The ended engine's handler sends nothing and keeps nothing open.
    (*rig.stream_errors)();
    EXPECT_TRUE(rig.shared->stream_error_reported.load());
}

}  // namespace
}  // namespace zuno::audio
