/*
 * Describes the commands for playlists whose tracks are stored as items: listing, creating,
 * editing, deleting and reading them in windows. Three kinds of number share the type
 * std::int64_t: playlist ids, track ids and item ids, where an item is one row of a playlist.
 * Adding and checking work with track ids, while removing and moving work with item ids, so the
 * argument name is the only guard against confusing them. Rows are read through playlist_items, or
 * as bare track ids through playlist_track_ids.
 */
#pragma once
// Manual playlists.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/playlist_dto.hpp"

namespace zuno::core::ipc::cmd {

// Takes no window arguments, so one answer holds the whole list; the rows of a playlist are
// fetched separately through playlist_items.
struct playlist_list : Command<"playlist_list", Registered::Async, RunsOn::Async,
                               AnswersOrError<std::vector<domain::PlaylistDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Every playlist, in sidebar order, with its counts and cover tiles.",
    };
};

// A deleted playlist is reported through the error side of AnswersOrError, not as an empty value,
// so the success type needs no optional.
struct playlist_get : Command<"playlist_get", Registered::Async, RunsOn::Async,
                              AnswersOrError<domain::PlaylistDto>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "One playlist's header data. `PLAYLIST_NOT_FOUND` when it was deleted.",
    };
};

struct playlist_create : Command<"playlist_create", Registered::Async, RunsOn::Async,
                                 AnswersOrError<domain::PlaylistDto>> {
    static constexpr Arg<std::string, "name"> name{};
    static constexpr Arg<std::optional<std::string>, "description"> description{};
    // Not optional, so a playlist without tracks is made by passing an empty list. If ids 1, 2 and
    // 99 are given and 99 is not in the library, the playlist starts with two tracks and the call
    // still succeeds.
    static constexpr Arg<std::vector<std::int64_t>, "track_ids"> track_ids{};
    using Args = ArgList<decltype(name), decltype(description), decltype(track_ids)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Create a playlist, optionally with tracks already in it (ids not in the library are",
        "skipped).",
    };
};

struct playlist_rename
    : Command<"playlist_rename", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::string, "name"> name{};
    using Args = ArgList<decltype(id), decltype(name)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Rename a playlist.",
    };
};

struct playlist_set_description
    : Command<"playlist_set_description", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    // An absent value and a blank string have the same effect, so a form can pass its text field
    // on without turning blank into null.
    static constexpr Arg<std::optional<std::string>, "description"> description{};
    using Args = ArgList<decltype(id), decltype(description)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Set a playlist's description; `null` or blank clears it.",
    };
};

// The deletion is a soft one, which is what lets playlist_restore work from the id alone. The
// caller has to keep that id for as long as it offers the undo.
struct playlist_delete
    : Command<"playlist_delete", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Delete a playlist. It is only hidden for a week: `playlist_restore` brings it back",
        "(the \"Undo\" toast). Tracks are never touched.",
    };
};

// Works only within the week for which playlist_delete keeps the playlist hidden.
struct playlist_restore
    : Command<"playlist_restore", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Undo `playlist_delete`.",
    };
};

struct playlist_duplicate : Command<"playlist_duplicate", Registered::Async, RunsOn::Async,
                                    AnswersOrError<domain::PlaylistDto>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::string, "name"> name{};
    using Args = ArgList<decltype(id), decltype(name)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Copy a playlist (same items, same order) under `name`.",
    };
};

// A question only, meant to be asked before playlist_add_tracks: its answer feeds the prompt, and
// the user's choice then travels in on_duplicate.
struct playlist_existing : Command<"playlist_existing", Registered::Async, RunsOn::Async,
                                   AnswersOrError<std::vector<std::int64_t>>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::vector<std::int64_t>, "track_ids"> track_ids{};
    using Args = ArgList<decltype(id), decltype(track_ids)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Which of `track_ids` the playlist already holds: what the \"already in this playlist\"",
        "prompt lists.",
    };
};

struct playlist_add_tracks : Command<"playlist_add_tracks", Registered::Async, RunsOn::Async,
                                     AnswersOrError<placeholder::AddResultDto>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::vector<std::int64_t>, "track_ids"> track_ids{};
    // Inserting X and Y at 1 into A, B gives A, X, Y, B. Being optional, it has an explicit value
    // for the end, so the caller does not need to know the length.
    static constexpr Arg<std::optional<std::uint32_t>, "at"> at{};
    static constexpr Arg<placeholder::OnDuplicateDto, "on_duplicate"> on_duplicate{};
    using Args = ArgList<decltype(id), decltype(track_ids), decltype(at), decltype(on_duplicate)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Add tracks at item index `at` (`null`: the end), in the order given. Ids that are",
        "not in the library are skipped; `on_duplicate` says what to do with tracks the",
        "playlist has.",
    };
};

// Rows are named by item id rather than track id, so the request points at places in the playlist,
// not at songs. The returned count lets a caller notice that fewer rows went than it asked for.
struct playlist_remove_items : Command<"playlist_remove_items", Registered::Async, RunsOn::Async,
                                       AnswersOrError<std::int64_t>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::vector<std::int64_t>, "item_ids"> item_ids{};
    using Args = ArgList<decltype(id), decltype(item_ids)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Remove items (by item id) from a playlist. Returns how many were removed.",
    };
};

struct playlist_move_items : Command<"playlist_move_items", Registered::Async, RunsOn::Async,
                                     AnswersOrError<std::int64_t>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::vector<std::int64_t>, "item_ids"> item_ids{};
    // Take the moved rows out first, then count. Moving A to 2 in A, B, C, D leaves B, C, D and
    // gives B, C, A, D. An index taken from the full list is too high when moved rows stood before
    // the target, so it has to be lowered by their number.
    static constexpr Arg<std::uint32_t, "to_index"> to_index{};
    using Args = ArgList<decltype(id), decltype(item_ids), decltype(to_index)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Move items to `to_index`, counted in the playlist without the moved items, in one",
        "transaction. Returns how many moved.",
    };
};

struct playlist_items : Command<"playlist_items", Registered::Async, RunsOn::Async,
                                AnswersOrError<placeholder::PlaylistItemsPageDto>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::int64_t, "offset"> offset{};
    // The answer is capped at 500 rows, so a playlist of 1200 takes at least three calls, with
    // offsets 0, 500 and 1000.
    static constexpr Arg<std::int64_t, "limit"> limit{};
    using Args = ArgList<decltype(id), decltype(offset), decltype(limit)>;
    static constexpr std::array<std::string_view, 1> docs{
        "One window of a playlist (at most 500 rows), with each item's track.",
    };
};

// Uses the same id, offset and limit as playlist_items but answers with track ids alone, which
// match the track_ids argument of play_queue.
struct playlist_track_ids : Command<"playlist_track_ids", Registered::Async, RunsOn::Async,
                                    AnswersOrError<std::vector<std::int64_t>>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::int64_t, "offset"> offset{};
    static constexpr Arg<std::int64_t, "limit"> limit{};
    using Args = ArgList<decltype(id), decltype(offset), decltype(limit)>;
    static constexpr std::array<std::string_view, 1> docs{
        "The track ids of a window of a playlist, in order: what \"play from here\" queues.",
    };
};

using PlaylistsCommands =
    CommandList<playlist_list, playlist_get, playlist_create, playlist_rename,
                playlist_set_description, playlist_delete, playlist_restore, playlist_duplicate,
                playlist_existing, playlist_add_tracks, playlist_remove_items, playlist_move_items,
                playlist_items, playlist_track_ids>;

}  // namespace zuno::core::ipc::cmd
