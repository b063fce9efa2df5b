/*
 * Starts the engine thread, waits for its first answer and runs its message loop. start_engine
 * makes one channel for commands and one for the start reply, then hands their receiving and
 * sending ends to the thread. The core is built, started and finished on that thread, and the
 * caller only gets a handle with the command sender, the shared state and the worker. The loop
 * takes one message at a time from commands and decode events until one source closes or a command
 * ends it.
 */
#include "engine/start_engine.hpp"

#include <chrono>

#include "log_targets.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio {
namespace {
constexpr auto kStartReplyLimit = std::chrono::seconds(15);
constexpr std::uint64_t kFailedStartStopSeconds = 2;

using StartReply = std::expected<void, AudioError>;

// One message of the loop, taken out before it is handled so that no wait refers to an output
// the handling may close.
using LoopMessage = std::variant<std::monostate, EngineCommand, DecodeEvent>;
enum class LoopEnd { None, CommandsGone, DecodeGone };

// A closed channel is told through end, with an empty message; otherwise end is left untouched, so
// the caller must set it to None first. While the core has no decode events, only commands are
// waited for.
LoopMessage next_message(EngineCore& core, const Receiver<EngineCommand>& commands, LoopEnd& end) {
    const Receiver<DecodeEvent>* events = core.decode_events();
    if (!events) {
        auto command = commands.recv();
        if (!command) {
            end = LoopEnd::CommandsGone;
            return {};
        }
        // The index names the alternative outright, 1 for a command and 2 for a decode event, so
        // no conversion has to choose it.
        return LoopMessage(std::in_place_index<1>, std::move(*command));
    }
    Selector<EngineCommand, DecodeEvent> selector(commands, *events);
    auto selected = selector.wait();
    if (selected.index() == 0) {
        auto& command = std::get<0>(selected);
        if (!command) {
            end = LoopEnd::CommandsGone;
            return {};
        }
        return LoopMessage(std::in_place_index<1>, std::move(*command));
    }
    auto& event = std::get<1>(selected);
    if (!event) {
        end = LoopEnd::DecodeGone;
        return {};
    }
    return LoopMessage(std::in_place_index<2>, std::move(*event));
}

void engine_thread_main(EngineStartConfig config, Receiver<EngineCommand> commands,
                        WeakSender<EngineCommand> stream_error_sender, Sender<StartReply> reply) {
    EngineCoreConfig core_config;
    core_config.configured_device = std::move(config.configured_device);
    core_config.on_device_lost = config.on_device_lost;
    core_config.buffer = config.buffer;
    core_config.sink = std::move(config.sink);
    core_config.probe = std::move(config.probe);
    core_config.shared = config.shared;
    // The callback holds only a weak sender. A full one would keep the command channel open from
    // inside the engine, and the loop could not see that its outside senders are gone.
    core_config.opener =
        config.outputs([commands = std::move(stream_error_sender), shared = config.shared] {
            // exchange returns the earlier value, so repeated stream errors send one message for
            // as long as the flag stays set.
            if (!shared->stream_error_reported.exchange(true)) {
                (void)commands.send(engine_commands::StreamError{});
            }
        });
    core_config.clock = std::move(config.clock);
    EngineCore core(std::move(core_config));

    // A failed start answers with the error and leaves without entering the loop or calling
    // finish.
    if (auto started = core.start(); !started) {
        (void)reply.send(std::unexpected(std::move(started.error())));
        return;
    }
    (void)reply.send(StartReply{});
    // The reply channel has done its work after one answer, so its sender is not kept for the life
    // of the loop.
    reply.reset();
    engine_loop(core, commands);
    core.finish();
}
}  // namespace

// Returning is the only way this ends the engine; engine_thread_main then calls finish. A false
// result from handle_command ends the loop like a closed channel does.
void engine_loop(EngineCore& core, const Receiver<EngineCommand>& commands) {
    for (;;) {
        LoopEnd end = LoopEnd::None;
        LoopMessage message = next_message(core, commands, end);
        if (end == LoopEnd::CommandsGone) {
            return;
        }
        if (end == LoopEnd::DecodeGone) {
            domain::log::error(log_targets::kEngine, "the decode thread ended unexpectedly");
            return;
        }
        if (auto* command = std::get_if<EngineCommand>(&message)) {
            if (!core.handle_command(std::move(*command))) {
                return;
            }
        } else if (auto* event = std::get_if<DecodeEvent>(&message)) {
            core.handle_decode_event(std::move(*event));
        }
    }
}

std::expected<std::unique_ptr<EngineHandle>, AudioError> start_engine(EngineStartConfig config) {
    auto [command_tx, command_rx] = make_channel<EngineCommand>();
    auto [reply_tx, reply_rx] = make_channel<StartReply>();
    // Copied before config is moved into the thread's function, because the handle needs the same
    // shared state.
    auto shared = config.shared;
    WeakSender<EngineCommand> stream_error_sender(command_tx);
    // The deadline is fixed before the thread is spawned, so the time spent spawning counts
    // towards it.
    const auto deadline = std::chrono::steady_clock::now() + kStartReplyLimit;
    auto worker = spawn_audio_thread(
        "zuno-engine",
        [config = std::move(config), commands = std::move(command_rx),
         stream = std::move(stream_error_sender), reply = std::move(reply_tx)]() mutable {
            engine_thread_main(std::move(config), std::move(commands), std::move(stream),
                               std::move(reply));
        });
    if (!worker) {
        return std::unexpected(std::move(worker.error()));
    }
    auto answer = reply_rx.recv_until(deadline);
    if (!answer) {
        domain::log::error(log_targets::kEngine, "the audio engine thread did not report back");
        if (worker->thread.joinable()) {
            // Joining could block for as long as the thread hangs, so it is let go. It owns its
            // config and channel ends and uses nothing from this stack frame. The command sender
            // is destroyed on return, so a thread that starts late finds its command channel
            // closed and ends.
            worker->thread.detach();
        }
        return std::unexpected(audio_errors::NoOutputDevice{});
    }
    if (!*answer) {
        // The thread has already answered and is on its way out, so a short wait is enough before
        // the error is passed on.
        stop_audio_thread(std::move(*worker), kFailedStartStopSeconds);
        return std::unexpected(std::move(answer->error()));
    }
    auto handle = std::make_unique<EngineHandle>();
    handle->commands = std::move(command_tx);
    handle->shared = std::move(shared);
    handle->engine_thread = std::move(*worker);
    return handle;
}

}  // namespace zuno::audio
