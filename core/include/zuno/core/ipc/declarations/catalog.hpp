/*
 * Declares the reading side of the library: windows of long lists, single items by id, whole short
 * lists, folders and search. Every command here runs as a task and can fail. For songs the calls
 * build on each other: `tracks_page` shows a window, `tracks_ids` gives the ids of the same list
 * for queueing, and `tracks_by_ids` turns ids back into rows. The alias at the end gives the
 * registry order; the router lists the three folder and file manager commands with library health
 * instead.
 */
#pragma once
// The catalogue pages, the folder tree and search.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/genre_year_rows.hpp"
#include "zuno/domain/home_sections.hpp"
#include "zuno/domain/search_results.hpp"
#include "zuno/domain/track_details.hpp"
#include "zuno/domain/track_page.hpp"
#include "zuno/domain/track_page_args.hpp"
#include "zuno/domain/track_row.hpp"

namespace zuno::core::ipc::cmd {

struct tracks_page : Command<"tracks_page", Registered::Async, RunsOn::Async,
                             AnswersOrError<domain::TrackPageDto>> {
    // Sort, filter and window travel as one struct under the single key `args`, so a new option is
    // a new field of `TrackPageArgs` and leaves this argument list alone.
    static constexpr Arg<domain::TrackPageArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 1> docs{
        "One window of the track list for a sort and filter, plus the list's total.",
    };
};

// Takes the same argument type as `tracks_page`, and has to keep doing so: the page can then pass
// on the sort and filter it is showing, and the queue follows the visible order.
struct tracks_ids : Command<"tracks_ids", Registered::Async, RunsOn::Async,
                            AnswersOrError<std::vector<std::int64_t>>> {
    static constexpr Arg<domain::TrackPageArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 1> docs{
        "The ids of the list a page shows, from `offset`: what \"play from here\" queues.",
    };
};

struct tracks_by_ids : Command<"tracks_by_ids", Registered::Async, RunsOn::Async,
                               AnswersOrError<std::vector<domain::TrackRowDto>>> {
    // A whole batch in one call. The order of this list decides the order of the rows, so the
    // queue can be passed as it stands and needs no sorting afterwards.
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    using Args = ArgList<decltype(ids)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Rows for a few ids (the playing track, the visible part of the queue), in the order",
        "given.",
    };
};

// A missing accent is a normal answer, not a failure: the optional is inside the fallible result,
// so a grey cover and an error reach the page as different things.
struct cover_accent : Command<"cover_accent", Registered::Async, RunsOn::Async,
                              AnswersOrError<std::optional<domain::CoverAccentDto>>> {
    // The cover is named by its hash and not by a track, so songs that share a cover can share one
    // answer.
    static constexpr Arg<std::string, "cover_hash"> cover_hash{};
    using Args = ArgList<decltype(cover_hash)>;
    static constexpr std::array<std::string_view, 2> docs{
        "The accent colour of a cover for the dynamic artwork accent (`None` for a grey",
        "cover).",
    };
};

struct track_details : Command<"track_details", Registered::Async, RunsOn::Async,
                               AnswersOrError<domain::TrackDetailsDto>> {
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "One track in full for the inspector (tags, stream data, file, stats, lyrics",
        "sources).",
    };
};

// The plural is the list and `album_page` is the single album; their result types, `AlbumPageDto`
// and `AlbumPageDetailDto`, are just as close in name and not interchangeable.
struct albums_page : Command<"albums_page", Registered::Async, RunsOn::Async,
                             AnswersOrError<domain::AlbumPageDto>> {
    static constexpr Arg<domain::AlbumPageArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Takes no arguments, so the page cannot ask for one shelf alone; refreshing any part means asking
// for the whole screen again.
struct home_sections : Command<"home_sections", Registered::Async, RunsOn::Async,
                               AnswersOrError<domain::HomeSectionsDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "The Home screen: where listening left off and the shelves of albums, in one call.",
    };
};

struct album_page : Command<"album_page", Registered::Async, RunsOn::Async,
                            AnswersOrError<domain::AlbumPageDetailDto>> {
    static constexpr Arg<std::int64_t, "album_id"> album_id{};
    using Args = ArgList<decltype(album_id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "One album by id: header facts, its songs in album order and more by the artist.",
    };
};

// Looks the artist up by id and answers `ArtistPageDetailDto`, whereas `get_artist_detail` takes a
// string and answers `ArtistDetail`.
struct artist_page : Command<"artist_page", Registered::Async, RunsOn::Async,
                             AnswersOrError<domain::ArtistPageDetailDto>> {
    static constexpr Arg<std::int64_t, "artist_id"> artist_id{};
    using Args = ArgList<decltype(artist_id)>;
    static constexpr std::array<std::string_view, 2> docs{
        "One artist by id: header facts, most played songs, the albums they own, the ones",
        "they appear on and the ids to play them all.",
    };
};

// Follows the pattern of `albums_page`, with its own argument type: sort and filter options for
// artists are separate from those for albums and tracks.
struct artists_page : Command<"artists_page", Registered::Async, RunsOn::Async,
                              AnswersOrError<domain::ArtistPageDto>> {
    static constexpr Arg<domain::ArtistPageArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

// Comes whole: there is no window to ask for and no total in the answer, unlike the paged lists
// above. A library without genres can be answered with an empty list.
struct genres_list : Command<"genres_list", Registered::Async, RunsOn::Async,
                             AnswersOrError<std::vector<domain::GenreRowDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Every genre of the library with its counts and a few covers, by name.",
    };
};

struct years_list : Command<"years_list", Registered::Async, RunsOn::Async,
                            AnswersOrError<std::vector<domain::YearRowDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Every year of the library with its counts, newest first.",
    };
};

// Answers one level at a time, so the page builds the tree by calling again for each folder it
// opens and does not receive the full depth at once.
struct folders_tree : Command<"folders_tree", Registered::Async, RunsOn::Async,
                              AnswersOrError<placeholder::FolderLevelDto>> {
    static constexpr Arg<placeholder::FolderTreeArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 2> docs{
        "The subfolders of a folder of a library root, with song counts, and how many songs",
        "sit directly in it.",
    };
};

struct folder_reveal : Command<"folder_reveal", Registered::Async, RunsOn::Async, FallibleNothing> {
    // The same type as for `folders_tree`, so the arguments that listed a folder can be reused to
    // show it.
    static constexpr Arg<placeholder::FolderTreeArgs, "args"> args{};
    using Args = ArgList<decltype(args)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Show a folder of a library root in the system file manager.",
    };
};

struct track_reveal : Command<"track_reveal", Registered::Async, RunsOn::Async, FallibleNothing> {
    // The page names the song by id and does not send a path; finding the file belongs to the
    // command's side.
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Show a song's file in the system file manager.",
    };
};

// In the router's table this one stands with the catalogue pages, right after `years_list`,
// although the folder commands come between them here.
struct get_artist_detail : Command<"get_artist_detail", Registered::Async, RunsOn::Async,
                                   AnswersOrError<domain::ArtistDetail>> {
    static constexpr Arg<std::string, "artist"> artist{};
    using Args = ArgList<decltype(artist)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

struct search
    : Command<"search", Registered::Async, RunsOn::Async, AnswersOrError<domain::SearchResults>> {
    // One plain string: the declaration has no limit, window or filter, so narrowing the results
    // would need a further argument.
    static constexpr Arg<std::string, "query"> query{};
    using Args = ArgList<decltype(query)>;
    static constexpr std::array<std::string_view, 0> docs{};
};

using CatalogCommands =
    CommandList<tracks_page, tracks_ids, tracks_by_ids, cover_accent, track_details, albums_page,
                home_sections, album_page, artist_page, artists_page, genres_list, years_list,
                folders_tree, folder_reveal, track_reveal, get_artist_detail, search>;

}  // namespace zuno::core::ipc::cmd
