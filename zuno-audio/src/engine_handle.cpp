/*
 * The caller's side of a running engine: it sends commands, reads the state and waits for the
 * output to play out, all without a reply from the engine thread. A handle holds either a command
 * sender or the error that kept the engine from starting, and the functions that use the commands
 * check for both.
 */
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "zuno/audio/engine.hpp"

#include "log_targets.hpp"
#include "output_shared.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio {
namespace {

void log_ignored(const AudioError& error) {
    domain::log::debug(log_targets::kEngine, "audio command ignored",
                       {{"error", audio_error_debug(error)}});
}
}  // namespace

// The analysis channel is made together with the object, so both of its ends exist before the
// state is shared.
EngineShared::EngineShared()
    : output(std::make_shared<OutputShared>()), state(EngineState{}), devices({}) {
    auto [tx, rx] = make_channel<AnalysisCommand>();
    analysis_tx = std::move(tx);
    analysis_rx = std::move(rx);
}

// Time is counted from the first call in this process, so values can be compared only within one
// run. The origin is set before the second clock reading, which keeps the first result from being
// negative.
std::uint64_t monotonic_ms() {
    static const auto origin = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - origin;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    if (ms < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(ms);
}

void send_engine_command(const EngineHandle& handle, EngineCommand command) {
    if (const auto* failed = std::get_if<SharedAudioError>(&handle.commands)) {
        // Shutdown is dropped without a log line, because an engine that never started has nothing
        // to stop.
        if (!std::holds_alternative<engine_commands::Shutdown>(command)) {
            log_ignored(unavailable(*failed));
        }
        return;
    }
    const auto& sender = std::get<Sender<EngineCommand>>(handle.commands);
    if (!sender.send(std::move(command))) {
        log_ignored(audio_errors::EngineStopped{});
    }
}

// Works on a copy of the last published state, so the engine's own state stays as it was. A handle
// without an engine gives a default state.
EngineState engine_state_snapshot(const EngineHandle& handle) {
    if (std::holds_alternative<SharedAudioError>(handle.commands) || !handle.shared) {
        return EngineState{};
    }
    EngineState state = *handle.shared->state.load();
    state.at_monotonic_ms = monotonic_ms();
    // While the position is held, the published position stands and only the time stamp is
    // renewed.
    if (!handle.shared->position_held.load()) {
        const auto reading = audible_reading(*handle.shared->output,
                                             state.status == domain::PlaybackStatus::Playing);
        state.position_ms = reading.position_ms;
        // The stamp is moved to the moment the position starts to run: read at 1000 with 40 ms to
        // go, it becomes 1040.
        state.at_monotonic_ms += reading.runs_in_ms;  // at most the output's latency
    }
    return state;
}

// The earlier of the play-out time and the limit ends the wait, and a time already past returns at
// once.
void wait_until_output_played(const EngineHandle& handle, std::chrono::milliseconds limit) {
    if (!handle.shared) {
        return;
    }
    const auto played_out = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(
            handle.shared->output->played_out_at_ns.load(std::memory_order_relaxed))));
    const auto until = std::min(played_out, std::chrono::steady_clock::now() + limit);
    std::this_thread::sleep_until(until);
}

}  // namespace zuno::audio
