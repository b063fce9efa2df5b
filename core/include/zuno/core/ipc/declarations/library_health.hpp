/*
 * Declares the library health report and the commands that act on the missing tracks in it. Track
 * ids from the report can be hidden with `missing_forget`, brought back with `missing_unforget`,
 * or given a new file location one at a time with `missing_relink`.
 */
#pragma once
// Library health.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/health_report_dto.hpp"

namespace zuno::core::ipc::cmd {

struct library_health_report : Command<"library_health_report", Registered::Async, RunsOn::Async,
                                       AnswersOrError<domain::HealthReportDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "What is wrong with the library: missing files, duplicates, files that could not be",
        "read, incomplete tags, and how each folder and its last scan are doing.",
    };
};

// Changes only whether a track is listed, which is why it can be undone. The count can be lower
// than the number of ids: with three ids of which one is not missing, it is at most 2.
struct missing_forget
    : Command<"missing_forget", Registered::Async, RunsOn::Async, AnswersOrError<std::uint32_t>> {
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    using Args = ArgList<decltype(ids)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Stop listing these missing tracks. Nothing is deleted: their history, ratings,",
        "labels and playlist entries stay. Tracks that are not missing are left alone.",
        "Returns how many were forgotten.",
    };
};

// The inverse of `missing_forget`, taking the same kind of id list, so an undo can send back the
// ids that were forgotten.
struct missing_unforget
    : Command<"missing_unforget", Registered::Async, RunsOn::Async, AnswersOrError<std::uint32_t>> {
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    using Args = ArgList<decltype(ids)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Take back [`missing_forget`]: list these tracks as missing again (the \"Undo\" of",
        "forgetting). Tracks that are not forgotten are left alone. Returns how many were",
        "restored.",
    };
};

// Takes one id, not a list, since each call opens a folder dialog. An empty optional is reserved
// for a cancelled dialog, so a search that finds no file has to be told through the DTO or the
// error.
struct missing_relink : Command<"missing_relink", Registered::Async, RunsOn::Async,
                                AnswersOrError<std::optional<placeholder::RelinkResultDto>>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Ask for a folder inside a library folder and look in it for the file of missing",
        "track `id` (by content). `None`: the user cancelled. Only the track's own location",
        "changes.",
    };
};

using LibraryHealthCommands =
    CommandList<library_health_report, missing_forget, missing_unforget, missing_relink>;

}  // namespace zuno::core::ipc::cmd
