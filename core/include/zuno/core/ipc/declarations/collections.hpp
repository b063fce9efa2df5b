/*
 * Declares what the listener adds to the library: likes, ratings, play history and metadata edits,
 * along with the smart shuffle and the reports drawn from listening. All of it runs as tasks that
 * can fail. The changing commands mostly take a list of ids, so a selection is handled in one
 * call. For metadata, `metadata_override_state` fills the dialog, then `metadata_override_set` or
 * `metadata_override_clear` is called for the same ids.
 */
#pragma once
// Smart shuffle, likes, the play history, the time machine, ratings and metadata edits.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/favorites.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/track.hpp"

namespace zuno::core::ipc::cmd {

// Answers full `domain::Track` values, not the `TrackRowDto` rows that `tracks_by_ids` gives. The
// router lists it with the catalogue.
struct get_smart_shuffle : Command<"get_smart_shuffle", Registered::Async, RunsOn::Async,
                                   AnswersOrError<std::vector<domain::Track>>> {
    static constexpr Arg<domain::ShuffleMode, "mode"> mode{};
    using Args = ArgList<decltype(mode)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct favorite_set : Command<"favorite_set", Registered::Async, RunsOn::Async, FallibleNothing> {
    // One kind holds for the whole list, and the ids are plain numbers without a kind of their
    // own. Liking an album and two tracks therefore takes two calls.
    static constexpr Arg<domain::FavoriteKindDto, "kind"> kind{};
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    // The state wanted for every id, not a flip. A selection where some are liked and some are not
    // ends up all the same.
    static constexpr Arg<bool, "liked"> liked{};
    using Args = ArgList<decltype(kind), decltype(ids), decltype(liked)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Like (`liked = true`) or unlike every id of `kind`. Ids that are not in the library",
        "are skipped. Announces `collections:changed` when something changed.",
    };
};

struct favorites_counts : Command<"favorites_counts", Registered::Async, RunsOn::Async,
                                  AnswersOrError<domain::FavoriteCountsDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "How many tracks, albums and artists are liked.",
    };
};

struct history_page : Command<"history_page", Registered::Async, RunsOn::Async,
                              AnswersOrError<placeholder::HistoryPageDto>> {
    // Passed as one struct, like the arguments of the catalogue pages, but of a type of its own.
    static constexpr Arg<placeholder::HistoryPageArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 1> docs{
        "A page of the history, newest first, with the rows of its tracks.",
    };
};

struct history_remove
    : Command<"history_remove", Registered::Async, RunsOn::Async, FallibleNothing> {
    // Ids of plays, not of tracks. A song played three times has three of them, and removing one
    // leaves the other two in the history.
    static constexpr Arg<std::vector<std::int64_t>, "event_ids"> event_ids{};
    using Args = ArgList<decltype(event_ids)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Forget these plays. Play counts and the statistics follow. Announces",
        "`collections:changed` when something went.",
    };
};

// Takes no arguments, so it cannot be limited to a period or a track; for single plays there is
// `history_remove`.
struct history_clear : Command<"history_clear", Registered::Async, RunsOn::Async, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Forget the whole listening history.",
    };
};

struct time_machine_report : Command<"time_machine_report", Registered::Async, RunsOn::Async,
                                     AnswersOrError<placeholder::TimeMachineReportDto>> {
    static constexpr Arg<placeholder::TimeMachineArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 1> docs{
        "What was listened to in a period, for the Time Machine screen.",
    };
};

struct rating_set : Command<"rating_set", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    // Counting in halves keeps the value whole: 4.5 stars is 9 and 5 stars is 10. The type itself
    // reaches 255, so the range is a rule about the value and not something the declaration
    // enforces.
    static constexpr Arg<std::uint8_t, "half_stars"> half_stars{};
    using Args = ArgList<decltype(ids), decltype(half_stars)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Give every track in `ids` `half_stars` (`0..=10`, so 3.5 stars is 7; `0` clears the",
        "rating). Ids that are not in the library are skipped. Announces",
        "`collections:changed` when something changed.",
    };
};

// The answer is a list of fields, not of tracks: selecting 40 songs makes no longer list than
// selecting one, because their values are combined per field.
struct metadata_override_state
    : Command<"metadata_override_state", Registered::Async, RunsOn::Async,
              AnswersOrError<std::vector<placeholder::MetadataFieldStateDto>>> {
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    using Args = ArgList<decltype(ids)>;
    static constexpr std::array<std::string_view, 2> docs{
        "What the edit dialog shows for `ids`: per field the shared value (or \"mixed\"), what",
        "the files say and how many tracks are already edited.",
    };
};

// The count can be lower than the number of ids: with five tracks of which two already have the
// given values, the answer is 3.
struct metadata_override_set : Command<"metadata_override_set", Registered::Async, RunsOn::Async,
                                       AnswersOrError<std::uint32_t>> {
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    // Holds only the fields to change. Leaving a field out does not remove an earlier edit; that
    // takes the file's own value here, or `metadata_override_clear`.
    static constexpr Arg<std::vector<placeholder::MetadataEditDto>, "edits"> edits{};
    using Args = ArgList<decltype(ids), decltype(edits)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Give every track in `ids` the values in `edits` (a field left out is kept as it is).",
        "A value equal to the file's tag removes that edit. Returns how many tracks changed.",
    };
};

struct metadata_override_clear : Command<"metadata_override_clear", Registered::Async,
                                         RunsOn::Async, AnswersOrError<std::uint32_t>> {
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    // Absent and empty are different values here: absent stands for every field, while an empty
    // list is present and names none. Code that builds this argument must not swap one for the
    // other.
    static constexpr Arg<std::optional<std::vector<placeholder::MetadataFieldDto>>, "fields">
        fields{};
    using Args = ArgList<decltype(ids), decltype(fields)>;
    static constexpr std::array<std::string_view, 2> docs{
        "\"Revert to file tags\": remove the edits of `fields` (every field when absent) from",
        "`ids`. Returns how many tracks changed.",
    };
};

using CollectionsCommands =
    CommandList<get_smart_shuffle, favorite_set, favorites_counts, history_page, history_remove,
                history_clear, time_machine_report, rating_set, metadata_override_state,
                metadata_override_set, metadata_override_clear>;

}  // namespace zuno::core::ipc::cmd
