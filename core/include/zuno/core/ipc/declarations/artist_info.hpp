/*
 * Three tasks around one state: reading what is stored, refreshing it from the services, and
 * hiding or showing it. Each answers with the same `ArtistInfoDto`, so the page can replace what
 * it shows with the latest answer, whichever command gave it. The usual path is to get first and
 * to fetch only when that answer calls for it.
 */
#pragma once
// Artist information.
#include <array>
#include <cstdint>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

struct artist_info_get : Command<"artist_info_get", Registered::Async, RunsOn::Async,
                                 AnswersOrError<placeholder::ArtistInfoDto>> {
    static constexpr Arg<std::int64_t, "artist_id"> artist_id{};
    using Args = ArgList<decltype(artist_id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "What is stored for the artist and what the page should do about it. Local only.",
    };
};

struct artist_info_fetch : Command<"artist_info_fetch", Registered::Async, RunsOn::Async,
                                   AnswersOrError<placeholder::ArtistInfoDto>> {
    static constexpr Arg<std::int64_t, "artist_id"> artist_id{};
    // With `false` the command decides by itself whether asking is needed; with `true` it asks
    // even when the stored answer would do.
    static constexpr Arg<bool, "force"> force{};
    using Args = ArgList<decltype(artist_id), decltype(force)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask the services about the artist when that is needed (or `force`), store the answer",
        "and return the state after. Needs online access and the Artist info switch.",
    };
};

struct artist_info_set_hidden : Command<"artist_info_set_hidden", Registered::Async, RunsOn::Async,
                                        AnswersOrError<placeholder::ArtistInfoDto>> {
    static constexpr Arg<std::int64_t, "artist_id"> artist_id{};
    // The wanted state, not a switch to flip: `true` hides and `false` shows again, so sending the
    // same value twice ends in the same state.
    static constexpr Arg<bool, "hidden"> hidden{};
    using Args = ArgList<decltype(artist_id), decltype(hidden)>;
    static constexpr std::array<std::string_view, 2> docs{
        "\"Hide the online information of this artist\" (or show it again). Returns the state",
        "after.",
    };
};

using ArtistInfoCommands = CommandList<artist_info_get, artist_info_fetch, artist_info_set_hidden>;

}  // namespace zuno::core::ipc::cmd
