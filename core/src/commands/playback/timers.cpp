// get_timers_state, set_stop_after_current and set_sleep_timer. Each runs on the main thread
// and holds the timers mutex for its whole change, publication included; a setting command
// first applies the stop reports the timers task has not consumed yet, so that a stop that has
// already happened cannot end the setting about to be made.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>

#include "zuno/core/commands/playback/timer_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/shortcuts_timers.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/timers/timers.hpp"

namespace zuno::core::ipc {
namespace {

std::expected<std::shared_ptr<timers::Timers>, CommandFailure> timers_of(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->timers) {
        return std::unexpected(PlainRejection{missing_state_text("timers", call.command())});
    }
    return (*state)->timers;
}

CommandResult get_timers_state(CommandCall& call) {
    auto timers = timers_of(call);
    if (!timers) {
        return std::unexpected(timers.error());
    }
    domain::TimersState state;
    {
        const std::lock_guard lock((*timers)->mutex);
        state = timers::timers_state(**timers);
    }
    return JsonReply{timers::serialize_timers_state(state)};
}

CommandResult set_stop_after_current(CommandCall& call) {
    auto timers = timers_of(call);
    if (!timers) {
        return std::unexpected(timers.error());
    }
    auto enabled = call.arg(cmd::set_stop_after_current::enabled);
    if (!enabled) {
        return std::unexpected(enabled.error());
    }
    auto& shared = **timers;
    const std::lock_guard lock(shared.mutex);
    timers::apply_stop_reports(shared.held, timers::consume_stop_reports(shared));
    // An end-of-track sleep timer is a setting of its own and stays.
    shared.held.stop_after_current = *enabled;
    timers::emit_timers_changed(shared, {}, false);
    return json_null();
}

CommandResult set_sleep_timer(CommandCall& call) {
    auto timers = timers_of(call);
    if (!timers) {
        return std::unexpected(timers.error());
    }
    auto spec = call.arg(cmd::set_sleep_timer::timer);
    if (!spec) {
        return std::unexpected(spec.error());
    }
    if (*spec && !domain::sleep_timer_in_range(**spec)) {
        return std::unexpected(invalid_argument("sleep timer"));
    }
    auto& shared = **timers;
    const std::lock_guard lock(shared.mutex);
    timers::apply_stop_reports(shared.held, timers::consume_stop_reports(shared));
    const auto replaced = std::exchange(shared.held.sleep, std::nullopt);
    if (*spec) {
        timers::SleepTimer timer{**spec, std::nullopt, false};
        if (const auto* duration = std::get_if<domain::SleepDuration>(&timer.spec)) {
            const std::uint64_t now = shared.clock_ms();
            const std::uint64_t room = UINT64_MAX - now;
            timer.deadline_ms = now + std::min(duration->duration_ms, room);
        }
        shared.held.sleep = std::move(timer);
    }
    if (replaced && replaced->fading) {
        const auto cancel = timers::TimerAction::cancel_sleep_fade();
        timers::emit_timers_changed(shared, std::span(&cancel, 1), false);
    } else {
        timers::emit_timers_changed(shared, {}, false);
    }
    return json_null();
}

}  // namespace

void register_timer_commands(IpcRouter& router) {
    router.register_command("get_timers_state", &get_timers_state);
    router.register_command("set_stop_after_current", &set_stop_after_current);
    router.register_command("set_sleep_timer", &set_sleep_timer);
}

}  // namespace zuno::core::ipc
