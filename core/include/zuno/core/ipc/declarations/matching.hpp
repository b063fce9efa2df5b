/*
 * Declares the commands that match library tracks to MusicBrainz and report on background
 * enrichment. `online_match_start` begins a run that goes on after the call returns, so progress
 * is read through `online_match_status` and the run is ended early with `online_match_stop`. The
 * candidates it finds are paged through with `online_match_review`, then accepted or rejected one
 * by one.
 */
#pragma once
// Matching against MusicBrainz and background enrichment.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

struct online_match_status : Command<"online_match_status", Registered::Async, RunsOn::Async,
                                     AnswersOrError<placeholder::MatchStatusDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "Where matching stands: a run in progress and what it did, and the counts the Library",
        "Health card shows.",
    };
};

// The answer says whether a run was started, not how it went. `false` is harmless and means one is
// already going, while switched-off tag matching arrives as an error.
struct online_match_start
    : Command<"online_match_start", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 3> docs{
        "Look the library up on MusicBrainz in the background, one track at a time, and keep",
        "what is found as suggestions. `false`: a run is already going. Fails when tag",
        "matching is off.",
    };
};

// Takes effect between lookups, so one more result can still arrive after this call.
struct online_match_stop
    : Command<"online_match_stop", Registered::Async, RunsOn::Async, FallibleNothing> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Stop the run after the lookup in flight.",
    };
};

// The answer is a bare list of one page, without a total count.
struct online_match_review : Command<"online_match_review", Registered::Async, RunsOn::Async,
                                     AnswersOrError<std::vector<placeholder::MatchReviewDto>>> {
    // Selects which of the two lists is paged. An offset counts within that list, so start again
    // from the beginning when the kind changes.
    static constexpr Arg<placeholder::MatchReviewKind, "kind"> kind{};
    static constexpr Arg<std::int64_t, "offset"> offset{};
    static constexpr Arg<std::int64_t, "limit"> limit{};
    using Args = ArgList<decltype(kind), decltype(offset), decltype(limit)>;
    static constexpr std::array<std::string_view, 2> docs{
        "One page of tracks with candidates: the ones waiting for review, or the ones",
        "accepted on their own (to check them). Best first.",
    };
};

// A track can have several candidates, so it takes the track and the `mbid` together to name one.
// Only ids are recorded, and the tags in the file stay as they are.
struct online_match_accept
    : Command<"online_match_accept", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    static constexpr Arg<std::string, "mbid"> mbid{};
    using Args = ArgList<decltype(track_id), decltype(mbid)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Accept one candidate for a track. Records the MusicBrainz ids for it; changes no tag",
        "and no file. `false`: the candidate is gone.",
    };
};

// Also works on a match that was accepted automatically, which makes it the way back for the
// second list of `online_match_review`. The refusal is remembered for this track only.
struct online_match_reject
    : Command<"online_match_reject", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    static constexpr Arg<std::string, "mbid"> mbid{};
    using Args = ArgList<decltype(track_id), decltype(mbid)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Refuse one candidate (or undo an automatic accept): it is not offered for that track",
        "again. `false`: the candidate is gone.",
    };
};

// Reads local counts, so asking for it often causes no network traffic.
struct enrich_status : Command<"enrich_status", Registered::Async, RunsOn::Async,
                               AnswersOrError<placeholder::EnrichStatusDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "What the worker is doing, why it is not, and how far each queue has got. Local only:",
        "counts come from the database.",
    };
};

using MatchingCommands =
    CommandList<online_match_status, online_match_start, online_match_stop, online_match_review,
                online_match_accept, online_match_reject, enrich_status>;

}  // namespace zuno::core::ipc::cmd
