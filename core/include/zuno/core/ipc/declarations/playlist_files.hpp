/*
 * Describes the commands that read playlist files into the library and write playlists out. An
 * import takes two steps: playlist_import_open matches a file and keeps the result waiting, then
 * playlist_import_confirm turns it into a playlist or playlist_import_discard drops it. Export
 * stands apart and needs neither step.
 */
#pragma once
// Importing and exporting playlist files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

// Cancelling is not a failure: it arrives as an empty optional inside a successful answer, so a
// caller has to test for it before using the preview.
struct playlist_import_open
    : Command<"playlist_import_open", Registered::Async, RunsOn::Async,
              AnswersOrError<std::optional<placeholder::PlaylistImportPreviewDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask for a playlist file, read it and match its entries, and keep the result waiting.",
        "`None`: the user cancelled. Writes nothing.",
    };
};

// Takes no token, unlike playlist_import_confirm, so it cannot pick out one particular import.
struct playlist_import_discard
    : Command<"playlist_import_discard", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Forget the import that `playlist_import_open` kept waiting (the dialog was closed).",
    };
};

struct playlist_import_confirm
    : Command<"playlist_import_confirm", Registered::Async, RunsOn::Async,
              AnswersOrError<placeholder::PlaylistImportResultDto>> {
    // Ties the confirmation to one waiting import, so playlist_import_open has to have run first.
    static constexpr Arg<std::uint32_t, "token"> token{};
    static constexpr Arg<std::string, "name"> name{};
    using Args = ArgList<decltype(token), decltype(name)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Create the playlist the import `token` names, holding the tracks that matched, in",
        "the file's order. `name` is what the user settled on.",
    };
};

// The bool separates a cancelled dialog from a written file; a failed export takes the error path
// of AnswersOrError instead.
struct playlist_export
    : Command<"playlist_export", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<bool, "relative"> relative{};
    using Args = ArgList<decltype(id), decltype(relative)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask where to save, then write playlist `id` there as an M3U8 file. `relative`: paths",
        "relative to the folder chosen. Returns `false` when the user cancelled.",
    };
};

using PlaylistFilesCommands = CommandList<playlist_import_open, playlist_import_discard,
                                          playlist_import_confirm, playlist_export>;

}  // namespace zuno::core::ipc::cmd
