/*
 * Declares the commands that describe the ledger, export it to a file the user picks, and open the
 * folder with its automatic snapshots. None of them takes anything that would change the ledger.
 */
#pragma once
// The ledger.
#include <array>
#include <cstdint>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/domain/ledger_export.hpp"
#include "zuno/domain/ledger_info_dto.hpp"

namespace zuno::core::ipc::cmd {

struct get_ledger_info : Command<"get_ledger_info", Registered::Async, RunsOn::Async,
                                 AnswersOrError<domain::LedgerInfoDto>> {
    using Args = ArgList<>;
    // An empty array rather than no member, so `docs` exists on this struct as on its neighbours
    // and can be read the same way.
    static constexpr std::array<std::string_view, 0> docs{};
};

// `false` means only that the user cancelled. A failed write belongs in the error side of the
// result, so callers have to check both.
struct export_ledger
    : Command<"export_ledger", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<domain::LedgerExportFormat, "format"> format{};
    static constexpr Arg<domain::LedgerExportFilter, "filter"> filter{};
    using Args = ArgList<decltype(format), decltype(filter)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask where to save, then write the ledger there. Returns `false` when the user",
        "cancelled.",
    };
};

// Synchronous, unlike the other two, and without a value: the caller learns only whether it
// failed.
struct open_ledger_backups_dir
    : Command<"open_ledger_backups_dir", Registered::Sync, RunsOn::Sync, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Show the folder of the automatic snapshots in the system file manager.",
    };
};

using LedgerCommands = CommandList<get_ledger_info, export_ledger, open_ledger_backups_dir>;

}  // namespace zuno::core::ipc::cmd
