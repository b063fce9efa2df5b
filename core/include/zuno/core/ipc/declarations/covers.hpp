/*
 * Declares, as compile-time constants and types only, the commands with which the interface reads
 * and changes the cover of one album. Each struct hands its name, execution mode and result type
 * to the `Command` base, and adds its arguments and help text as static members.
 * `cover_online_find` lists pictures, and the `image_id` of one of them goes into
 * `cover_online_apply`. The alias at the end gathers the structs into one type list, and a command
 * missing there is not part of the group.
 */
#pragma once
// Album covers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

struct cover_options : Command<"cover_options", Registered::Async, RunsOn::Async,
                               AnswersOrError<placeholder::CoverOptionsDto>> {
    static constexpr Arg<std::int64_t, "album_id"> album_id{};
    using Args = ArgList<decltype(album_id)>;
    // The size is counted by hand: a fourth string would not compile, while dropping one would
    // leave an empty view at the end. A lost comma joins two literals into one line.
    static constexpr std::array<std::string_view, 3> docs{
        "What the \"Find cover\" dialog starts from: the cover now, whether the user chose it,",
        "whether the album has a MusicBrainz release, whether the archive may be asked. Local",
        "only.",
    };
};

struct cover_online_find : Command<"cover_online_find", Registered::Async, RunsOn::Async,
                                   AnswersOrError<placeholder::CoverFindDto>> {
    static constexpr Arg<std::int64_t, "album_id"> album_id{};
    using Args = ArgList<decltype(album_id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "The archive's pictures for the album, as small previews. Needs online covers on.",
    };
};

// The result has two layers: an error when the command fails, and an empty optional when it ran
// but the picture no longer exists.
struct cover_online_apply : Command<"cover_online_apply", Registered::Async, RunsOn::Async,
                                    AnswersOrError<std::optional<std::string>>> {
    static constexpr Arg<std::int64_t, "album_id"> album_id{};
    static constexpr Arg<std::string, "image_id"> image_id{};
    using Args = ArgList<decltype(album_id), decltype(image_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Use one of those pictures (`image_id` as listed) as the album's cover. Returns the",
        "cover the album has now, or `None` when the picture is gone.",
    };
};

// Takes no path, because the file comes from a dialog. An empty optional means "cancelled" here,
// unlike in `cover_online_apply`, so callers cannot treat the two alike.
struct cover_choose_file : Command<"cover_choose_file", Registered::Async, RunsOn::Async,
                                   AnswersOrError<std::optional<std::string>>> {
    static constexpr Arg<std::int64_t, "album_id"> album_id{};
    using Args = ArgList<decltype(album_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask for an image file and use it as the album's cover. `None`: the user cancelled.",
        "The file is only read; a copy goes to Zuno's cover cache.",
    };
};

struct cover_revert : Command<"cover_revert", Registered::Async, RunsOn::Async,
                              AnswersOrError<std::optional<std::string>>> {
    static constexpr Arg<std::int64_t, "album_id"> album_id{};
    using Args = ArgList<decltype(album_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "\"Use the artwork from the files again\": forget the chosen cover. Returns the cover",
        "the album has now.",
    };
};

using CoversCommands = CommandList<cover_options, cover_online_find, cover_online_apply,
                                   cover_choose_file, cover_revert>;

}  // namespace zuno::core::ipc::cmd
