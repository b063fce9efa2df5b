/*
 * Describes the commands that arrange the sidebar: the folder tree, where playlists sit in it, and
 * which of them are pinned. Folders form a tree through an optional parent id, limited to three
 * levels, and an empty parent stands for the top level. The tree is handed out as a flat ordered
 * list, and the changing commands refer to folders and playlists by their 64-bit ids.
 */
#pragma once
// Playlist folders and the order of playlists.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

// The answer is flat rather than nested. Because siblings arrive together and already in position
// order, the tree can be built by appending each folder to its parent without sorting.
struct playlist_folder_list : Command<"playlist_folder_list", Registered::Async, RunsOn::Async,
                                      AnswersOrError<std::vector<placeholder::PlaylistFolderDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Every folder, ordered by parent and then position; the sidebar builds the tree.",
    };
};

struct playlist_folder_create : Command<"playlist_folder_create", Registered::Async, RunsOn::Async,
                                        AnswersOrError<placeholder::PlaylistFolderDto>> {
    static constexpr Arg<std::string, "name"> name{};
    // With A holding B and B holding C, C is already on the third level, so a folder created under
    // C would break the depth limit.
    static constexpr Arg<std::optional<std::int64_t>, "parent_id"> parent_id{};
    using Args = ArgList<decltype(name), decltype(parent_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Create a folder at the end of `parent_id` (`null`: the top level). Folders nest",
        "three deep at most.",
    };
};

struct playlist_folder_rename
    : Command<"playlist_folder_rename", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::string, "name"> name{};
    using Args = ArgList<decltype(id), decltype(name)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Rename a folder.",
    };
};

struct playlist_folder_set_collapsed
    : Command<"playlist_folder_set_collapsed", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    // Carries the wanted state instead of flipping the current one, so sending the same value
    // twice asks for the same result.
    static constexpr Arg<bool, "collapsed"> collapsed{};
    using Args = ArgList<decltype(id), decltype(collapsed)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Open or close a folder in the sidebar; the state is kept across restarts.",
    };
};

// Only one level is dissolved. If A holds folder B and playlist P, and B holds playlist Q,
// deleting A moves B and P to the parent of A, while Q stays inside B.
struct playlist_folder_delete
    : Command<"playlist_folder_delete", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Delete a folder. Its subfolders and playlists move up to its parent: nothing else is",
        "lost.",
    };
};

struct playlist_folder_move
    : Command<"playlist_folder_move", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::optional<std::int64_t>, "parent_id"> parent_id{};
    // Counts folders only, while the index of playlist_move counts playlists only. Under a parent
    // with folders F1, F2 and playlists P1, P2, index 1 means the place after F1 here and the
    // place after P1 there.
    static constexpr Arg<std::uint32_t, "index"> index{};
    using Args = ArgList<decltype(id), decltype(parent_id), decltype(index)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Move a folder into `parent_id` (`null`: the top level) at `index` among that",
        "parent's folders. Refused into itself or deeper than three levels.",
    };
};

// The id belongs to a playlist, although playlist_folder_move takes the same integer type for a
// folder. The compiler cannot catch a mix-up of the two.
struct playlist_move : Command<"playlist_move", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::optional<std::int64_t>, "folder_id"> folder_id{};
    static constexpr Arg<std::uint32_t, "index"> index{};
    using Args = ArgList<decltype(id), decltype(folder_id), decltype(index)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Move a playlist into `folder_id` (`null`: the top level) at `index` among that",
        "folder's playlists.",
    };
};

struct playlist_set_pinned
    : Command<"playlist_set_pinned", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    // The target state, not a toggle: false unpins, whatever the caller believed the state to be.
    static constexpr Arg<bool, "pinned"> pinned{};
    using Args = ArgList<decltype(id), decltype(pinned)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Pin a playlist to the top of the sidebar, or unpin it.",
    };
};

using PlaylistFoldersCommands =
    CommandList<playlist_folder_list, playlist_folder_create, playlist_folder_rename,
                playlist_folder_set_collapsed, playlist_folder_delete, playlist_folder_move,
                playlist_move, playlist_set_pinned>;

}  // namespace zuno::core::ipc::cmd
