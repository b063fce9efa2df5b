/*
 * Declares the commands that manage the folders the library is built from. `root_add` takes its
 * folder from a dialog, and the id in the resulting `RootDto`, also found through `roots_list`, is
 * what the other commands use to name a root.
 */
#pragma once
// Library roots.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/domain/root_dto.hpp"

namespace zuno::core::ipc::cmd {

struct roots_list : Command<"roots_list", Registered::Async, RunsOn::Async,
                            AnswersOrError<std::vector<domain::RootDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// No path argument: the caller cannot name a folder itself. An empty optional is a cancelled
// dialog, not a failure.
struct root_add : Command<"root_add", Registered::Async, RunsOn::Async,
                          AnswersOrError<std::optional<domain::RootDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Ask for a folder and add it as a library root. `None` when the dialog was cancelled.",
    };
};

// The root is hidden rather than erased along with its data, so what the user built on its tracks
// outlives it.
struct root_remove : Command<"root_remove", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Hide a root and stop scanning it. Plays, favorites and playlists are kept.",
    };
};

// Sets the state given in `enabled` instead of flipping it, so sending the same value twice asks
// for the same state. The root comes back in the answer.
struct root_set_enabled : Command<"root_set_enabled", Registered::Async, RunsOn::Async,
                                  AnswersOrError<domain::RootDto>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<bool, "enabled"> enabled{};
    using Args = ArgList<decltype(id), decltype(enabled)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Success carries no value, so the outcome of the scan is not in this answer.
struct root_rescan : Command<"root_rescan", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct excludes_set
    : Command<"excludes_set", Registered::Async, RunsOn::Async, AnswersOrError<domain::RootDto>> {
    // The root whose list is replaced. Other roots keep their own excludes.
    static constexpr Arg<std::int64_t, "id"> id{};
    static constexpr Arg<std::vector<std::string>, "excludes"> excludes{};
    using Args = ArgList<decltype(id), decltype(excludes)>;
    // The list sent is the whole new list, not an addition. To add "b" to a root that excludes
    // "a", send both; an empty list clears the excludes.
    static constexpr std::array<std::string_view, 1> docs{
        "Replace the excluded folders (relative to the root) of one root.",
    };
};

using LibraryRootsCommands =
    CommandList<roots_list, root_add, root_remove, root_set_enabled, root_rescan, excludes_set>;

}  // namespace zuno::core::ipc::cmd
