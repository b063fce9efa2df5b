/*
 * Declares two commands around the log: one saves a diagnostics file where the user chooses, the
 * other lets the interface add its own errors and warnings to the log that ends up in that file.
 */
#pragma once
// The diagnostics file and the interface log.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/domain/ui_log_level.hpp"

namespace zuno::core::ipc::cmd {

struct export_diagnostics
    : Command<"export_diagnostics", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask where to save, then write the diagnostics file there. Returns `false` when the",
        "user cancelled the dialog.",
    };
};

// Unlike `export_diagnostics`, this is declared synchronous on both counts and with `NoResult`, so
// the caller gets no answer to act on.
struct log_ui_message : Command<"log_ui_message", Registered::Sync, RunsOn::Sync, NoResult> {
    static constexpr Arg<domain::UiLogLevel, "level"> level{};
    // Free text from the interface. What is logged can be shorter than what was sent, since the
    // text is capped and loses its control characters.
    static constexpr Arg<std::string, "message"> message{};
    using Args = ArgList<decltype(level), decltype(message)>;
    static constexpr std::array<std::string_view, 4> docs{
        "Write an error or warning of the interface into Zuno's log, so a problem in the",
        "interface is in the diagnostics file like one in the backend. The text is capped and",
        "stripped of control characters (the JSON log format escapes line breaks, so a line",
        "cannot forge another).",
    };
};

using DiagnosticsCommands = CommandList<export_diagnostics, log_ui_message>;

}  // namespace zuno::core::ipc::cmd
