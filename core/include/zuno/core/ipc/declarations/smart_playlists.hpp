/*
 * Describes the commands for playlists whose content is chosen by rules instead of stored rows.
 * The rules travel as one domain::SmartRules value through creating, reading, updating and
 * previewing, so an editor can load, try out and save the same object. Presets are a starting
 * point for that editor, and refresh matters only to playlists kept as a snapshot.
 */
#pragma once
// Smart playlists.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/domain/smart_rules.hpp"

namespace zuno::core::ipc::cmd {

// The answer carries a key instead of a finished title, so the caller has to look up the text to
// show.
struct playlist_smart_presets : Command<"playlist_smart_presets", Registered::Async, RunsOn::Async,
                                        AnswersOrError<std::vector<domain::Preset>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "The ready-made smart playlists (recently added, most played, …). `key` names the",
        "translated title; the rules are ordinary rules the user can edit after creating one.",
    };
};

struct playlist_smart_create : Command<"playlist_smart_create", Registered::Async, RunsOn::Async,
                                       AnswersOrError<domain::PlaylistDto>> {
    static constexpr Arg<std::string, "name"> name{};
    static constexpr Arg<std::optional<std::string>, "description"> description{};
    // Bad rules are refused as a whole with an error rather than trimmed to the valid part, so a
    // caller has to be ready for the call to fail.
    static constexpr Arg<domain::SmartRules, "rules"> rules{};
    using Args = ArgList<decltype(name), decltype(description), decltype(rules)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Create a smart playlist: tracks chosen by rules instead of stored items. The rules",
        "are validated here; a document with an unknown field, operator or a value out of",
        "range is refused with `SMART_RULES_INVALID`.",
    };
};

// Using the id of a manual playlist gives the same error as a missing one, so that error does not
// prove the playlist is gone.
struct playlist_smart_rules : Command<"playlist_smart_rules", Registered::Async, RunsOn::Async,
                                      AnswersOrError<domain::SmartRules>> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "The rules of a smart playlist. `PLAYLIST_NOT_FOUND` for a manual playlist.",
    };
};

struct playlist_smart_update
    : Command<"playlist_smart_update", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    // The full set, not a difference: a rule left out of this value is gone afterwards. To change
    // one rule, read the set with playlist_smart_rules, edit it and send all of it back.
    static constexpr Arg<domain::SmartRules, "rules"> rules{};
    using Args = ArgList<decltype(id), decltype(rules)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Replace the rules of a smart playlist.",
    };
};

// Needed only for a snapshot, which keeps its earlier matches until this is called.
struct playlist_smart_refresh
    : Command<"playlist_smart_refresh", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Match a snapshot smart playlist again (a live one always follows the library).",
    };
};

struct playlist_smart_preview : Command<"playlist_smart_preview", Registered::Async, RunsOn::Async,
                                        AnswersOrError<placeholder::SmartPreviewDto>> {
    static constexpr Arg<domain::SmartRules, "rules"> rules{};
    // Limits the rows returned, not the totals. If 1200 tracks match and the limit is 50, the
    // answer holds 50 matches but still gives 1200 as the count, with the playing time of all of
    // them.
    static constexpr Arg<std::int64_t, "limit"> limit{};
    using Args = ArgList<decltype(rules), decltype(limit)>;
    static constexpr std::array<std::string_view, 2> docs{
        "The first matches of a set of rules (at most 500), with how many there are in all",
        "and how long they play, without saving anything: the rule editor's preview.",
    };
};

using SmartPlaylistsCommands =
    CommandList<playlist_smart_presets, playlist_smart_create, playlist_smart_rules,
                playlist_smart_update, playlist_smart_refresh, playlist_smart_preview>;

}  // namespace zuno::core::ipc::cmd
