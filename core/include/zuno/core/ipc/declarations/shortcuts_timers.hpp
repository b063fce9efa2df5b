/*
 * Describes the commands that report on system-wide shortcuts and that read and set the playback
 * timers. The shortcut command only reports, while the timer commands pair one read,
 * get_timers_state, with two setters.
 */
#pragma once
// Global shortcuts and the timers.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::ipc::cmd {

struct global_shortcuts_status : Command<"global_shortcuts_status", Registered::Sync, RunsOn::Sync,
                                         Answers<placeholder::GlobalShortcutsDto>> {
    using Args = ArgList<>;
    // Three literals make two strings: no comma follows the second literal, so the compiler joins
    // it to the third. Adding a comma there would give three initializers for an array of two,
    // which does not compile.
    static constexpr std::array<std::string_view, 2> docs{
        "Whether this session can register system-wide shortcuts at all, and for each configured",
        "accelerator whether it is live or why not (invalid, taken by another program, "
        "unsupported).",
    };
};

struct get_timers_state
    : Command<"get_timers_state", Registered::Sync, RunsOn::Sync, Answers<domain::TimersState>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Declares NoResult, so it hands back no new state; get_timers_state is the way to read it.
struct set_stop_after_current
    : Command<"set_stop_after_current", Registered::Sync, RunsOn::Inline, NoResult> {
    static constexpr Arg<bool, "enabled"> enabled{};
    using Args = ArgList<decltype(enabled)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Stop when the current track ends (it resets after use).",
    };
};

struct set_sleep_timer
    : Command<"set_sleep_timer", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    // One argument covers both start and cancel, so there is no separate cancel command.
    static constexpr Arg<std::optional<domain::SleepTimerSpec>, "timer"> timer{};
    using Args = ArgList<decltype(timer)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Start the sleep timer, replacing a running one; `None` cancels it.",
    };
};

using ShortcutsTimersCommands =
    CommandList<global_shortcuts_status, get_timers_state, set_stop_after_current, set_sleep_timer>;

}  // namespace zuno::core::ipc::cmd
