/*
 * Covers two paths. Exporting is a single call, while restoring takes two: `backup_open` reads a
 * file and keeps it waiting, then either `backup_restore` uses it or `backup_discard` drops it.
 * Nothing reaches the library before the second step.
 */
#pragma once
// Backups.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

struct get_backup_info : Command<"get_backup_info", Registered::Async, RunsOn::Async,
                                 AnswersOrError<placeholder::BackupInfoDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "The automatic backups: how many, the newest, and the rules.",
    };
};

// Has three outcomes: `true` for a written backup, `false` for a cancelled dialog, and an error
// when it failed. Cancelling must not be shown as a failure.
struct export_backup
    : Command<"export_backup", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<bool, "include_history"> include_history{};
    using Args = ArgList<decltype(include_history)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask where to save, then write a backup there. Returns `false` when the user",
        "cancelled.",
    };
};

// The optional sits inside the fallible result, so an absent preview and an error stay apart, as
// with `export_backup`.
struct backup_open : Command<"backup_open", Registered::Async, RunsOn::Async,
                             AnswersOrError<std::optional<placeholder::BackupPreviewDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask for a backup file, read and check it, and keep it waiting. `None`: the user",
        "cancelled. Writes nothing.",
    };
};

// Takes no token, so the page need not remember which backup was waiting, and it has no error to
// handle when the dialog closes.
struct backup_discard : Command<"backup_discard", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Forget the backup that `backup_open` kept waiting (the dialog was closed).",
    };
};

struct backup_restore : Command<"backup_restore", Registered::Async, RunsOn::Async,
                                AnswersOrError<placeholder::RestoreReportDto>> {
    // Ties the restore to one particular opened backup, so the call cannot be made without saying
    // which one is meant.
    static constexpr Arg<std::uint32_t, "token"> token{};
    static constexpr Arg<placeholder::RestoreChoiceDto, "choice"> choice{};
    using Args = ArgList<decltype(token), decltype(choice)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Restore the backup `token` names, adding what is missing and removing nothing.",
    };
};

using BackupsCommands =
    CommandList<get_backup_info, export_backup, backup_open, backup_discard, backup_restore>;

}  // namespace zuno::core::ipc::cmd
