/*
 * Declares the calls that drive the updater, from asking for its state to installing a new
 * version. The usual path is `update_check`, then `update_download`, then `update_install`, while
 * an install that cannot replace itself is sent to `update_open_page`. `update_status` and
 * `update_check` answer with the same status record, which the `update:changed` event also
 * carries, so a page can treat all three alike.
 */
#pragma once
// Updates.
#include <array>
#include <cstdint>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

// Uses `Answers` where `update_check` uses `AnswersOrError`: reading the present state has no
// error branch for the caller to handle.
struct update_status
    : Command<"update_status", Registered::Sync, RunsOn::Sync, Answers<update::UpdateStatusDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Where the updater is, and what this install can do.",
    };
};

struct update_enable : Command<"update_enable", Registered::Async, RunsOn::Async,
                               AnswersOrError<placeholder::EnableOutcome>> {
    using Args = ArgList<>;
    // Each literal is its own array element. Dropping a comma would join two lines into one and
    // still compile, leaving the fifth element empty.
    static constexpr std::array<std::string_view, 5> docs{
        "Switch update checks on, after a native confirmation that says what is contacted and",
        "what is sent. `update_settings` refuses to turn them on (a compromised webview must",
        "not make Zuno talk to the internet), so this is the only way in. Answers the",
        "one-time question either way. Says what happened, so the interface can tell the user",
        "why the switch stayed off.",
    };
};

struct update_check : Command<"update_check", Registered::Async, RunsOn::Async,
                              AnswersOrError<update::UpdateStatusDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "\"Check now\": the user asks, so it works with automatic checks off (the org rule for",
        "self-updaters: automatic checks wait for the permission, a manual check does not).",
    };
};

// Synchronous because the work goes on in the background: a successful answer does not mean that
// the download has finished, and its end has to be read from the event.
struct update_download
    : Command<"update_download", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 3> docs{
        "Download the offered version in the background; `update:changed` reports the",
        "progress and the end. Only for an install that can update itself (Windows installer,",
        "`.deb`).",
    };
};

// False is a successful answer, not an error, so a caller can offer the same downloaded update
// again without another `update_download`.
struct update_install
    : Command<"update_install", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 3> docs{
        "\"Restart to update\": run the downloaded installer and exit Zuno (it comes back on",
        "the new version). Returns `false` when the user dismissed the password dialog",
        "(Linux): nothing changed and the update stays ready.",
    };
};

struct update_open_page
    : Command<"update_open_page", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Open Zuno's download page in the browser: for an install that cannot update itself.",
    };
};

using UpdatesCommands = CommandList<update_status, update_enable, update_check, update_download,
                                    update_install, update_open_page>;

}  // namespace zuno::core::ipc::cmd
