#pragma once
// The audio engine as the rest of the program sees it: a command channel in, a state
// snapshot readable by any thread without waiting, and reports out through one sink.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "zuno/audio/analysis_records.hpp"
#include "zuno/audio/channel.hpp"
#include "zuno/audio/engine_messages.hpp"
#include "zuno/audio/error.hpp"
#include "zuno/audio/swap_slot.hpp"
#include "zuno/audio/worker.hpp"

namespace zuno::audio {

struct OutputShared;  // the state shared with the output callback

// Receives the engine's reports on the engine thread, one at a time; must return promptly.
class EngineEventSink {
  public:
    virtual ~EngineEventSink() = default;
    virtual void handle_engine_event(const EngineEvent& event) = 0;
};

// One per engine, shared by the engine, its threads and the readers of its state.
struct EngineShared {
    EngineShared();

    Sender<AnalysisCommand> analysis_tx;
    Receiver<AnalysisCommand> analysis_rx;  // cloned into every analysis thread
    SubscriptionBook subscriptions;
    std::shared_ptr<OutputShared> output;
    std::atomic<bool> stream_error_reported{false};
    SwapSlot<EngineState> state;
    // True while the published position is held (no output, or a reopened output that has not
    // reached the track's position yet): a snapshot then keeps it instead of asking the output.
    std::atomic<bool> position_held{false};
    SwapSlot<std::vector<DeviceInfo>> devices;
};

struct DevicePoll {
    Sender<std::monostate> stop;
    AudioWorker worker;
};

struct EngineHandle {
    // The running engine's channel, or the error of its failed start.
    std::variant<Sender<EngineCommand>, SharedAudioError> commands;
    std::shared_ptr<EngineShared> shared;
    std::mutex threads_lock;
    std::optional<AudioWorker> engine_thread;  // under threads_lock
    std::optional<DevicePoll> device_poll;     // under threads_lock
};

// Milliseconds since the process's monotonic origin (taken on the first call), saturating.
std::uint64_t monotonic_ms();

// Fire and forget: a command that cannot be delivered is dropped with a DEBUG line "audio
// command ignored" (a Shutdown to an engine that never started is dropped silently).
void send_engine_command(const EngineHandle& handle, EngineCommand command);

// The published state with the position taken now; defaults when the engine never started.
EngineState engine_state_snapshot(const EngineHandle& handle);

// Waits, at most `limit`, until the device has played every frame the output has handed it so
// far (by the output library's own timing; at once when it gives none). For a program that
// ends after its last track: closing the output earlier cuts off what the device still holds.
void wait_until_output_played(const EngineHandle& handle, std::chrono::milliseconds limit);

}  // namespace zuno::audio
