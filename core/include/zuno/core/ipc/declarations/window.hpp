/*
 * Declares the calls through which the page controls its own window: layout, fullscreen, and the
 * minimize, maximize, close and drag actions of a title bar. Every command here is registered and
 * run synchronously. Those that change a state the page has to display answer with the resulting
 * state, and the plain actions answer only with success or an error.
 */
#pragma once
// The window layout and the window commands.
#include <array>
#include <cstdint>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/domain/layout_dto.hpp"

namespace zuno::core::ipc::cmd {

struct get_layout_state
    : Command<"get_layout_state", Registered::Sync, RunsOn::Sync, Answers<domain::LayoutStateDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Which layout the window is in, and the compact one the toggle returns to.",
    };
};

// Answers with the same record as `get_layout_state`, so the page can update from the reply
// without a second call. Unlike that query, it can fail.
struct set_layout_mode : Command<"set_layout_mode", Registered::Sync, RunsOn::Sync,
                                 AnswersOrError<domain::LayoutStateDto>> {
    static constexpr Arg<domain::LayoutMode, "mode"> mode{};
    using Args = ArgList<decltype(mode)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Switch the window between the full app and a compact player. The geometry of the",
        "mode that is left is remembered and the new mode gets its own (see `app::layout`).",
    };
};

struct set_fullscreen : Command<"set_fullscreen", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    // The wanted state is sent, not a toggle, so repeating a call with the same value asks for the
    // same result.
    static constexpr Arg<bool, "enabled"> enabled{};
    using Args = ArgList<decltype(enabled)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Fullscreen for the Now Playing view. Only a flag crosses the boundary.",
    };
};

struct window_minimize
    : Command<"window_minimize", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// The boolean is the state after the call, not whether anything changed. A caller should show the
// returned value and not flip its own copy, since the call may leave the window as it was.
struct window_toggle_maximize
    : Command<"window_toggle_maximize", Registered::Sync, RunsOn::Sync, AnswersOrError<bool>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 3> docs{
        "Maximize, or restore a maximized window. Returns whether the window is maximized",
        "afterwards. A fullscreen window and the compact players (pinned on top, like",
        "`set_fullscreen` treats it) are left alone.",
    };
};

// Reads the same state that `window_toggle_maximize` returns, without changing it.
struct window_is_maximized
    : Command<"window_is_maximized", Registered::Sync, RunsOn::Sync, AnswersOrError<bool>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Success means that the request was made; it does not promise that the window is gone.
struct window_close : Command<"window_close", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Ask the window to close (the same request as the system's close button).",
    };
};

struct window_start_drag
    : Command<"window_start_drag", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Start moving the window with the pointer (called on a press in the title bar).",
    };
};

using WindowCommands =
    CommandList<get_layout_state, set_layout_mode, set_fullscreen, window_minimize,
                window_toggle_maximize, window_is_maximized, window_close, window_start_drag>;

}  // namespace zuno::core::ipc::cmd
