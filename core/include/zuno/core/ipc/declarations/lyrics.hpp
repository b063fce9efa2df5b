/*
 * Declares the commands for showing, searching, editing and fetching lyrics. A track can have
 * several stored texts, told apart by `LyricsSource`, and the commands differ in which one they
 * touch: saving, importing and deleting work on the user's text, while the online commands work on
 * the text from LRCLIB. `lyrics_get` picks among them. For online lyrics, a fetch works by itself,
 * whereas a manual choice goes from `lyrics_online_search` to `lyrics_online_apply` with the id of
 * the chosen record.
 */
#pragma once
// Stored, user and online lyrics and the lyrics search.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/lyrics_source.hpp"
#include "zuno/lyrics/track_lyrics.hpp"
#include "zuno/lyrics/user_lyrics_line.hpp"

namespace zuno::core::ipc::cmd {

// The leading `::` starts the lookup at the global namespace, so a nested namespace called `zuno`
// could not capture the name.
struct lyrics_get : Command<"lyrics_get", Registered::Async, RunsOn::Async,
                            AnswersOrError<::zuno::lyrics::TrackLyrics>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    // Left empty, the stored text with the highest priority wins. When set, that source is used
    // even if another ranks higher.
    static constexpr Arg<std::optional<domain::LyricsSource>, "source"> source{};
    using Args = ArgList<decltype(track_id), decltype(source)>;
    static constexpr std::array<std::string_view, 2> docs{
        "The lyrics of a track: the best stored text by priority (or the one of `source` when",
        "given), parsed, with the other sources it could show.",
    };
};

// Depends on a setting: without `Lyrics.indexForSearch` there is no index to search, so check it
// before offering the search.
struct lyrics_search : Command<"lyrics_search", Registered::Async, RunsOn::Async,
                               AnswersOrError<placeholder::LyricsSearchDto>> {
    static constexpr Arg<std::string, "query"> query{};
    // Optional, so a caller can leave the size of the result to the backend.
    static constexpr Arg<std::optional<std::uint32_t>, "limit"> limit{};
    using Args = ArgList<decltype(query), decltype(limit)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Songs whose lyrics contain the words of `query`, best first, with a snippet each.",
        "Needs `Lyrics.indexForSearch`.",
    };
};

// The correction belongs to a track and a source together, so changing it for the user's text
// leaves the online text of the same track as it was.
struct lyrics_set_offset
    : Command<"lyrics_set_offset", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    // Required here, unlike in `lyrics_get` and `lyrics_export`: there is no fallback to the text
    // on show, so the caller has to name the one it means.
    static constexpr Arg<domain::LyricsSource, "source"> source{};
    // Signed, with positive meaning sooner: a line timed at 12000 ms shows at 11500 with an offset
    // of 500, and at 12500 with -500.
    static constexpr Arg<std::int32_t, "offset_ms"> offset_ms{};
    using Args = ArgList<decltype(track_id), decltype(source), decltype(offset_ms)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Set the timing correction of one stored lyrics text of a track, in milliseconds",
        "(positive: lines appear sooner). The file is never touched: the value lives in the",
        "database.",
    };
};

// Replaces the user's text as a whole, so the editor has to send every line and not only the
// changed ones.
struct lyrics_save_user
    : Command<"lyrics_save_user", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    // The start times decide the form of the text. Give one to all lines or to none: three lines
    // of which two are timed fit neither the synced nor the plain case.
    static constexpr Arg<std::vector<::zuno::lyrics::UserLyricsLine>, "lines"> lines{};
    using Args = ArgList<decltype(track_id), decltype(lines)>;
    static constexpr std::array<std::string_view, 4> docs{
        "Save the user's own lyrics for a track from the editor's lines: synced when every",
        "line has a start time, plain when none has. Replaces the previous user text (its",
        "timing correction is kept). The audio file and any lyrics file beside it are never",
        "touched.",
    };
};

// `false` is a normal answer that says there was nothing to delete, so calling it for a track
// without user lyrics is not an error.
struct lyrics_delete_user
    : Command<"lyrics_delete_user", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Delete the user's own lyrics of a track (other sources stay). Returns whether there",
        "were any.",
    };
};

// Writes to the same place as `lyrics_save_user`, the user's text of the track, but takes the text
// from a file the user picks.
struct lyrics_import
    : Command<"lyrics_import", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Ask for a `.lrc` or `.txt` file and keep its text as the user's lyrics for the",
        "track. `false`: the user cancelled. Only reads the file, with a size limit.",
    };
};

// Since the timing correction is left out, a line stored at 12000 ms is written with that time
// even if an offset of 500 makes it show at 11500.
struct lyrics_export
    : Command<"lyrics_export", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    static constexpr Arg<std::optional<domain::LyricsSource>, "source"> source{};
    using Args = ArgList<decltype(track_id), decltype(source)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Ask where to save, then write the track's lyrics there as a `.lrc` file (`.txt` for",
        "text without timing). `source`: which stored text, else the one the view shows. The",
        "timing correction is not part of the file. `false`: the user cancelled.",
    };
};

// The automatic path: it takes only the track, and several conditions make it do nothing. One of
// them is an earlier `lyrics_online_remove`, which keeps a rejected text from coming back by
// itself.
struct lyrics_online_fetch : Command<"lyrics_online_fetch", Registered::Async, RunsOn::Async,
                                     AnswersOrError<placeholder::OnlineLyricsOutcome>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 4> docs{
        "Ask LRCLIB for the lyrics of a track that has no timed lyrics yet, and keep what it",
        "finds as the track's online text. Does nothing (and sends nothing) when online",
        "lyrics are off, the track already has lyrics that count, or the user turned the",
        "online text down.",
    };
};

// Only lists candidates. Nothing is kept for the track until one of them goes to
// `lyrics_online_apply`.
struct lyrics_online_search
    : Command<"lyrics_online_search", Registered::Async, RunsOn::Async,
              AnswersOrError<std::vector<placeholder::OnlineLyricsCandidate>>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    // Title and artist are separate optionals, so the user can correct one and leave the other to
    // the track's own tag.
    static constexpr Arg<std::optional<std::string>, "title"> title{};
    static constexpr Arg<std::optional<std::string>, "artist"> artist{};
    using Args = ArgList<decltype(track_id), decltype(title), decltype(artist)>;
    static constexpr std::array<std::string_view, 2> docs{
        "The manual \"Search lyrics online\" list. `title` and `artist` are what the user typed",
        "in the dialog; leave them out for the track's own. Needs online lyrics on.",
    };
};

// Works even after `lyrics_online_remove`, because that blocks only automatic fetching and not a
// choice the user makes.
struct lyrics_online_apply
    : Command<"lyrics_online_apply", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    // The id of a record at LRCLIB, not of a track here. Both arguments are 64-bit integers, so
    // swapping them would still compile.
    static constexpr Arg<std::int64_t, "lrclib_id"> lrclib_id{};
    using Args = ArgList<decltype(track_id), decltype(lrclib_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Keep the LRCLIB record the user picked as the track's online text. `false`: it is",
        "gone or holds no lyrics.",
    };
};

// Does two things: it drops the text and remembers the refusal. Without the second, the next
// `lyrics_online_fetch` could bring the same wrong text back.
struct lyrics_online_remove
    : Command<"lyrics_online_remove", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 3> docs{
        "\"Wrong lyrics\": drop the online text of a track and do not fetch one for it again on",
        "its own (the search dialog can still pick one). Returns whether there was an online",
        "text.",
    };
};

using LyricsCommands =
    CommandList<lyrics_get, lyrics_search, lyrics_set_offset, lyrics_save_user, lyrics_delete_user,
                lyrics_import, lyrics_export, lyrics_online_fetch, lyrics_online_search,
                lyrics_online_apply, lyrics_online_remove>;

}  // namespace zuno::core::ipc::cmd
