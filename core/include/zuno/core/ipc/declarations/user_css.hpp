/*
 * Declares the calls that read, edit and locate the user's stylesheets, and the pair that switches
 * safe mode. `user_css_get` answers with what applies now, while `user_css_read` and
 * `user_css_save` work on one stylesheet chosen by scope. The stylesheet calls are asynchronous
 * and can fail; the safe mode calls are synchronous and return nothing.
 */
#pragma once
// The user stylesheet and safe mode.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/domain/user_css_dto.hpp"

namespace zuno::core::ipc::cmd {

struct user_css_get : Command<"user_css_get", Registered::Async, RunsOn::Async,
                              AnswersOrError<domain::UserCssSnapshot>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "The stylesheets to apply now, with the switches that explain why there may be none.",
    };
};

// The text read here can differ from what `user_css_get` reports, for instance when a stylesheet
// exists but is switched off, so an editor should load from this call.
struct user_css_read : Command<"user_css_read", Registered::Async, RunsOn::Async,
                               AnswersOrError<domain::UserCssFile>> {
    static constexpr Arg<domain::UserCssScope, "scope"> scope{};
    using Args = ArgList<decltype(scope)>;
    static constexpr std::array<std::string_view, 1> docs{
        "One stylesheet as the editor shows it, whether or not it is being applied.",
    };
};

// Saving also serves as deletion: there is no separate remove command, so a caller must not send
// empty text as a placeholder for content that has not loaded yet.
struct user_css_save : Command<"user_css_save", Registered::Async, RunsOn::Async, FallibleNothing> {
    // The key "scope" is the same as in `user_css_read`, so one value selects the same stylesheet
    // for reading and for writing.
    static constexpr Arg<domain::UserCssScope, "scope"> scope{};
    static constexpr Arg<std::string, "text"> text{};
    using Args = ArgList<decltype(scope), decltype(text)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Replace one stylesheet (empty text removes it) and tell the pages to reload.",
    };
};

struct user_css_open_folder
    : Command<"user_css_open_folder", Registered::Async, RunsOn::Async, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "Show the folder of the stylesheets in the file manager (made, with a starter file,",
        "if needed).",
    };
};

struct safe_mode_exit : Command<"safe_mode_exit", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Leave safe mode: the saved theme and the user's CSS apply again, without a restart.",
    };
};

// Counterpart of `safe_mode_exit`. Neither takes an argument, so the caller names the wanted state
// by its choice of command and does not toggle.
struct safe_mode_enter : Command<"safe_mode_enter", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 3> docs{
        "Enter safe mode now, without a restart: the crash prompt offers it after a crash",
        "that may have come from a stylesheet. The same switch a relaunch with `--safe-mode`",
        "flips.",
    };
};

using UserCssCommands = CommandList<user_css_get, user_css_read, user_css_save,
                                    user_css_open_folder, safe_mode_exit, safe_mode_enter>;

}  // namespace zuno::core::ipc::cmd
