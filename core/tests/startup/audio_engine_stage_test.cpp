// Starting the engine at start-up, and stopping it in the shutdown's "engine" step, with real
// audio threads standing in for the engine and the device watcher.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/bootstrap/audio_engine_stage.hpp"
#include "zuno/core/app/engine_shutdown.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::app {
namespace {

using zuno::audio::AudioError;
using zuno::audio::EngineCommand;
using zuno::audio::EngineHandle;

// What the threads saw, in order.
struct Journal {
    // The engine and watcher threads both add lines, so appends are guarded. The test reads lines
    // directly, after shutdown_engine_handle has returned.
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
};

// An engine thread that runs until Shutdown (or until its channel closes).
std::shared_ptr<EngineHandle> running_engine(Journal& journal) {
    // The sender goes into the handle and a copy of the receiver into the thread. The journal is
    // captured by reference, so it has to outlive the thread: tests declare it before the engine
    // and shut the engine down before it leaves scope.
    auto [tx, rx] = zuno::audio::make_channel<EngineCommand>();
    auto engine = std::make_shared<EngineHandle>();
    engine->commands = std::move(tx);
    engine->shared = std::make_shared<zuno::audio::EngineShared>();
    auto worker = zuno::audio::spawn_audio_thread("zuno-engine", [rx, &journal] {
        // recv yields nothing once the channel is closed, which ends the loop without a journal
        // line. Commands other than Shutdown are taken off the channel and ignored.
        while (auto command = rx.recv()) {
            if (std::holds_alternative<zuno::audio::engine_commands::Shutdown>(*command)) {
                journal.add("engine: Shutdown");
                return;
            }
        }
    });
    engine->engine_thread.emplace(std::move(*worker));
    return engine;
}

// A watcher thread that ends once its stop channel is closed.
zuno::audio::DevicePoll running_watcher(Journal& journal) {
    // No value is sent on this channel; closing it is the signal, so the result of recv is
    // dropped. The sender moves into the DevicePoll, and letting go of it there wakes the thread.
    auto [stop_tx, stop_rx] = zuno::audio::make_channel<std::monostate>();
    auto worker = zuno::audio::spawn_audio_thread("zuno-devices", [stop_rx, &journal] {
        (void)stop_rx.recv();
        journal.add("watcher: stopped");
    });
    return zuno::audio::DevicePoll{std::move(stop_tx), std::move(*worker)};
}

TEST(AudioEngineStage, StartRequestFromTheAudioSettings) {
    domain::AudioSettings audio;
    audio.output_device = "USB DAC";
    audio.on_device_lost = domain::OnDeviceLost::FollowDefault;
    audio.buffer_ms = domain::BufferMs::Ms100;
    // The two enum choices become plain numbers in the request: FollowDefault is 1 and Ms100 is 3,
    // so a changed mapping shows up in the checks below.
    const auto request = engine_start_request(audio, nullptr);
    EXPECT_EQ(request.output_device, "USB DAC");
    EXPECT_EQ(request.on_device_lost, 1);
    EXPECT_EQ(request.buffer, 3);
    EXPECT_EQ(engine_start_request(domain::AudioSettings{}, nullptr).output_device, std::nullopt);
}

TEST(AudioEngineStage, AFailedStartIsKeptInTheHandleAndLoggedOnce) {
    testing::ScopedRecordingSink sink;
    int watcher_calls = 0;
    // The first callable starts the engine, the second the watcher for the engine it is given.
    // Passing them in lets the test force either outcome without audio hardware.
    AudioEngineStarters starters{
        [](EngineStartRequest) -> std::expected<std::shared_ptr<EngineHandle>, AudioError> {
            return std::unexpected(AudioError(zuno::audio::audio_errors::NoOutputDevice{}));
        },
        [&](EngineHandle&) -> std::expected<zuno::audio::DevicePoll, AudioError> {
            ++watcher_calls;
            return std::unexpected(AudioError(zuno::audio::audio_errors::NoOutputDevice{}));
        }};
    auto engine = start_audio_engine({}, starters);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(has_audio_output(*engine));
    EXPECT_EQ(watcher_calls, 0) << "no watcher without an engine";
    // commands holds either a sender or the error that prevented the start, so the reason for
    // missing output can still be read from the handle later.
    const auto* kept = std::get_if<zuno::audio::SharedAudioError>(&engine->commands);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE((*kept)->is<zuno::audio::audio_errors::NoOutputDevice>());

    std::vector<domain::log::Record> warnings;
    for (auto& record : sink->records()) {
        if (record.level == domain::log::Level::Warn) {
            warnings.push_back(record);
        }
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].message, "No usable audio output; playback is unavailable");
    ASSERT_EQ(warnings[0].fields.size(), 1u);
    EXPECT_EQ(warnings[0].fields[0].name, "error");
    // Compared with the text of the kept error, so the log and the handle must tell the same
    // cause.
    EXPECT_EQ(std::get<std::string>(warnings[0].fields[0].value),
              zuno::audio::audio_error_text(**kept));

    // Commands to it are dropped, and its shutdown does nothing.
    zuno::audio::send_engine_command(*engine, zuno::audio::engine_commands::Pause{});
    shutdown_engine_handle(*engine);
}

TEST(AudioEngineStage, TheWatcherJoinsARunningEngineUnlessItCannotStart) {
    for (bool watcher_starts : {true, false}) {
        SCOPED_TRACE(watcher_starts ? "watcher started" : "watcher refused");
        testing::ScopedRecordingSink sink;
        Journal journal;
        AudioEngineStarters starters{
            [&](EngineStartRequest) -> std::expected<std::shared_ptr<EngineHandle>, AudioError> {
                return running_engine(journal);
            },
            [&](EngineHandle&) -> std::expected<zuno::audio::DevicePoll, AudioError> {
                // The engine is already running when the watcher is asked for, so a refusal leaves
                // only device_poll empty and the audio output stays available.
                if (!watcher_starts) {
                    return std::unexpected(AudioError(
                        zuno::audio::audio_errors::SpawnThread{{"io", 11, "again", {}}}));
                }
                return running_watcher(journal);
            }};
        auto engine = start_audio_engine({}, starters);
        EXPECT_TRUE(has_audio_output(*engine));
        EXPECT_EQ(engine->device_poll.has_value(), watcher_starts);
        EXPECT_TRUE(sink->records().empty()) << "a watcher that cannot start is not logged";
        shutdown_engine_handle(*engine);
    }
}

TEST(EngineShutdown, StopsTheWatcherFirstThenTheEngineAndEmptiesBothSlots) {
    Journal journal;
    auto engine = running_engine(journal);
    engine->device_poll.emplace(running_watcher(journal));

    shutdown_engine_handle(*engine);

    // The two threads write on their own, so this order is dependable only if shutdown lets the
    // watcher end before it sends Shutdown.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"watcher: stopped", "engine: Shutdown"}));
    EXPECT_FALSE(engine->device_poll.has_value());
    EXPECT_FALSE(engine->engine_thread.has_value());
    // A second run finds nothing left to stop.
    shutdown_engine_handle(*engine);
}

TEST(EngineShutdown, AnEngineThatHasAlreadyEndedIsJoinedQuietly) {
    testing::ScopedRecordingSink sink;
    auto [tx, rx] = zuno::audio::make_channel<EngineCommand>();
    EngineHandle engine;
    engine.commands = std::move(tx);
    // The receiver is moved in, not copied as in running_engine, so the reset leaves none in the
    // test's hands. The lambda is mutable because it resets a captured value.
    auto worker = zuno::audio::spawn_audio_thread("zuno-engine", [rx = std::move(rx)]() mutable {
        rx.reset();  // gone before the shutdown: the Shutdown send fails
    });
    engine.engine_thread.emplace(std::move(*worker));
    shutdown_engine_handle(engine);
    EXPECT_FALSE(engine.engine_thread.has_value());
    // A failed send must not keep shutdown from joining the thread, nor be reported as a thread
    // that hangs.
    EXPECT_FALSE(sink->has_message("audio thread did not stop in time"));
}

}  // namespace
}  // namespace zuno::core::app
