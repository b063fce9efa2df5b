#pragma once
// An engine link with no engine thread, for tests of what playback control sends: the real
// command channel, whose receiving end the test reads, and an `EngineShared` whose state the
// test publishes. The snapshot's position is held at the published one (as the engine holds it
// while no output is open), so a test places it with `publish`.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zuno/audio/engine.hpp"

namespace zuno::testing {

class TestEngineLink {
  public:
    TestEngineLink() : handle(std::make_shared<audio::EngineHandle>()) {
        auto [tx, rx] = audio::make_channel<audio::EngineCommand>();
        handle->commands = std::move(tx);
        handle->shared = std::make_shared<audio::EngineShared>();
        handle->shared->position_held.store(true);
        commands_ = std::move(rx);
    }

    // What `engine_state_snapshot` answers from now on (its position included).
    void publish(const audio::EngineState& state) { handle->shared->state.store(state); }

    // Every command sent since the last call, in order.
    std::vector<audio::EngineCommand> take() {
        std::vector<audio::EngineCommand> out;
        while (auto command = commands_.try_recv()) {
            out.push_back(std::move(*command));
        }
        return out;
    }

    // The engine's channel closed, as after its thread ended.
    void close() { commands_.reset(); }

    std::shared_ptr<audio::EngineHandle> handle;

  private:
    audio::Receiver<audio::EngineCommand> commands_;
};

// The command's name, for tables that compare what was sent.
inline std::string engine_command_name(const audio::EngineCommand& command) {
    namespace c = audio::engine_commands;
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, c::Load>)
                return "Load";
            else if constexpr (std::is_same_v<T, c::Resume>)
                return "Resume";
            else if constexpr (std::is_same_v<T, c::Pause>)
                return "Pause";
            else if constexpr (std::is_same_v<T, c::Toggle>)
                return "Toggle";
            else if constexpr (std::is_same_v<T, c::Stop>)
                return "Stop";
            else if constexpr (std::is_same_v<T, c::Seek>)
                return "Seek";
            else if constexpr (std::is_same_v<T, c::SetVolume>)
                return "SetVolume";
            else if constexpr (std::is_same_v<T, c::SetCrossfade>)
                return "SetCrossfade";
            else if constexpr (std::is_same_v<T, c::SetGapless>)
                return "SetGapless";
            else if constexpr (std::is_same_v<T, c::SetPauseFade>)
                return "SetPauseFade";
            else if constexpr (std::is_same_v<T, c::SetNext>)
                return "SetNext";
            else if constexpr (std::is_same_v<T, c::SetRepeat>)
                return "SetRepeat";
            else if constexpr (std::is_same_v<T, c::SleepFade>)
                return "SleepFade";
            else if constexpr (std::is_same_v<T, c::SetResamplerQuality>)
                return "SetResamplerQuality";
            else if constexpr (std::is_same_v<T, c::SetReplayGain>)
                return "SetReplayGain";
            else if constexpr (std::is_same_v<T, c::SetEqualizer>)
                return "SetEqualizer";
            else if constexpr (std::is_same_v<T, c::SetOutputDevice>)
                return "SetOutputDevice";
            else if constexpr (std::is_same_v<T, c::SetOutputOptions>)
                return "SetOutputOptions";
            else if constexpr (std::is_same_v<T, c::DevicesPolled>)
                return "DevicesPolled";
            else if constexpr (std::is_same_v<T, c::StreamError>)
                return "StreamError";
            else
                return "Shutdown";
        },
        command);
}

inline std::vector<std::string> engine_command_names(
    const std::vector<audio::EngineCommand>& commands) {
    std::vector<std::string> names;
    names.reserve(commands.size());
    for (const auto& command : commands) {
        names.push_back(engine_command_name(command));
    }
    return names;
}

}  // namespace zuno::testing
