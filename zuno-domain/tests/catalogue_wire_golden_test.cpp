// Golden wire forms of the catalogue's answers: each row is a value, the exact compact JSON it is
// written as, and why. Rows that can travel back are read back, from the text and from the
// parsed value, to the same value.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "json_from_text.hpp"
#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/genre_year_rows.hpp"
#include "zuno/domain/home_sections.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/domain/search_results.hpp"
#include "zuno/domain/track_details.hpp"
#include "zuno/domain/track_page.hpp"

namespace zuno::domain {
namespace {

// Rows of different value types sit in one vector because the type is hidden behind two closures.
// Each closure holds its own copy of the value, so a row stays usable after the locals it was
// built from are gone.
struct GoldenRow {
    std::string reason;
    std::string expected;
    // Runs the writer when it is called, not when the row is built, so the text is produced inside
    // the test that compares it.
    std::function<std::string()> write;
    // Empty for a value that does not come back as it went (a non-finite float).
    std::function<bool(const std::string&)> reads_back;
};

// Builds a row that is checked in both directions. T must be copyable, have an equality operator,
// and be known to the writer and to both readers; a type that can be written but not read belongs
// in written_only.
template <class T>
GoldenRow row(std::string reason, T value, std::string expected) {
    // The value is captured by copy in each lambda and is not moved, since moving it into the
    // first would leave the second with an emptied one. The two strings are used once and can be
    // moved.
    return GoldenRow{
        std::move(reason), std::move(expected), [value] { return wire::write_json(value); },
        [value](const std::string& text) {
            // Two decoding paths are tried on the same text: one takes the text itself, the other
            // takes JSON that has already been parsed. A type whose two readers disagree fails
            // here even if one of them is right.
            auto from_text = wire::read_json_text<T>(text);
            auto from_value = wire::read_json<T>(json_from_text(text));
            // Each result is tested before it is dereferenced, and the chain stops at the first
            // false. A refused decoding therefore makes the row fail instead of reading a value
            // that is not there.
            return from_text && *from_text == value && from_value && *from_value == value;
        }};
}

// For values whose JSON cannot restore them, such as an infinity written as null. The exact text
// is still compared; the reading back is left out.
template <class T>
GoldenRow written_only(std::string reason, T value, std::string expected) {
    // The trailing empty braces make an empty std::function, which tests as false. That is the
    // signal the reading test uses to pass over the row.
    return GoldenRow{
        std::move(reason), std::move(expected), [value] { return wire::write_json(value); }, {}};
}

// Sets each of the 18 members to something other than an absent value, so that a swapped or
// dropped key shows in the text. Its JSON is spelled out in the row that uses it, not in a shared
// constant.
TrackRowDto full_row() {
    return TrackRowDto{.id = 42,
                       .title = "Dancing Queen",
                       .artist = "ABBA",
                       .album = "Arrival",
                       .album_artist = "ABBA",
                       .genre = "Pop",
                       .year = 1976,
                       .track_num = 2,
                       .track_total = 10,
                       .disc_num = 1,
                       .duration_ms = 230'000,
                       .cover_hash = "0123456789abcdef0123456789abcdef",
                       .codec = "flac",
                       .lossless = true,
                       .liked = true,
                       .rating = 10,
                       .added_at = 1'700'000'000'000,
                       .unavailable = false};
}

// Album artist, genre, year, the three numbers, codec and rating absent.
TrackRowDto bare_row() {
    // What is not assigned here keeps the default of the type: empty text for artist, album and
    // cover, false for lossless and liked, and no value for the optional members. kBareRow spells
    // out those defaults, so a changed default shows up as a failed row.
    TrackRowDto row;
    row.id = 7;
    row.title = "Intro";
    row.duration_ms = 61'000;
    row.added_at = 1'700'000'000'000;
    row.unavailable = true;
    return row;
}

// Shared by the plain album row, the album page, the album detail, the artist page and the Home
// album. Its JSON is kAlbumRow, and the two must be changed together, or those rows fail at once.
AlbumRowDto album_row() {
    return AlbumRowDto{.album_id = 3,
                       .album = "Arrival",
                       .artist = "ABBA",
                       .artist_id = 9,
                       .cover_hash = "",
                       .year = std::nullopt,
                       .track_count = 10,
                       .duration_ms = 2'000'000};
}

// Paired with kArtistRow in the same way. The counts differ from one another (12, 1 and 2), so a
// mix-up between two of the count keys changes the text.
ArtistRowDto artist_row() {
    return ArtistRowDto{.artist_id = 9,
                        .artist = "ABBA",
                        .cover_hash = "",
                        .track_count = 12,
                        .album_count = 1,
                        .appears_on_count = 2,
                        .duration_ms = 2'400'000};
}

// Leaves out the description and the folder, which are written as null, while the empty cover list
// is written as []. The two timestamps differ by one second, so createdAt and updatedAt cannot be
// exchanged unnoticed.
PlaylistDto top_level_playlist() {
    return PlaylistDto{.id = 5,
                       .name = "Road trip",
                       .description = std::nullopt,
                       .smart = false,
                       .snapshot = false,
                       .folder_id = std::nullopt,
                       .pinned = true,
                       .track_count = 3,
                       .unavailable_count = 1,
                       .duration_ms = 600'000,
                       .cover_hashes = {},
                       .created_at = 1'600'000'000'000,
                       .updated_at = 1'600'000'001'000};
}

// The JSON of bare_row(). Neighbouring raw literals are glued together by the compiler, so the
// comma that ends a piece is part of the JSON, and losing it at a break would spoil the text.
constexpr const char* kBareRow =
    R"({"id":7,"title":"Intro","artist":"","album":"","albumArtist":null,"genre":null,)"
    R"("year":null,"trackNum":null,"trackTotal":null,"discNum":null,"durationMs":61000,)"
    R"("coverHash":"","codec":null,"lossless":false,"liked":false,"rating":null,)"
    R"("addedAt":1700000000000,"unavailable":true})";
// A complete object, braces included. The Home row drops the first character with substr(1) and
// puts its own opening with the kind in front, which works because the constant starts with
// exactly one brace. kArtistRow is used the same way.
constexpr const char* kAlbumRow =
    R"({"albumId":3,"album":"Arrival","artist":"ABBA","artistId":9,"coverHash":"",)"
    R"("year":null,"trackCount":10,"durationMs":2000000})";
constexpr const char* kArtistRow =
    R"({"artistId":9,"artist":"ABBA","coverHash":"","trackCount":12,"albumCount":1,)"
    R"("appearsOnCount":2,"durationMs":2400000})";
// Has the closing brace but no opening one, so that it can follow either a bare "{" or an opening
// that already holds the kind key. Used by itself it is not valid JSON.
constexpr const char* kPlaylistFields =
    R"("id":5,"name":"Road trip","description":null,"smart":false,"snapshot":false,)"
    R"("folderId":null,"pinned":true,"trackCount":3,"unavailableCount":1,)"
    R"("durationMs":600000,"coverHashes":[],"createdAt":1600000000000,)"
    R"("updatedAt":1600000001000})";

// Glues constants and local strings into one expected text. The parts are views, so what they
// point to has to live until the call returns; the result owns its characters and can be kept in a
// row.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto part : parts) {
        out.append(part);
    }
    return out;
}

// Builds the whole table anew on each call, and the two tests that walk it each call it once, so
// neither depends on what the other did. Values that need several statements are prepared first,
// then the rows are listed.
std::vector<GoldenRow> golden_rows() {
    // The full track record of the search results, which has keys a TrackRowDto lacks, such as
    // path, composer and discTotal. Three members are set; the others show their defaults in
    // track_json.
    Track track;
    track.id = 7;
    track.path = "/m/x.mp3";
    track.title = "T";
    const std::string track_json =
        R"({"id":7,"path":"/m/x.mp3","title":"T","artist":"","album":"","albumArtist":null,)"
        R"("composer":null,"genre":null,"year":null,"trackNum":null,"trackTotal":null,)"
        R"("discNum":null,"discTotal":null,"comment":null,"durationMs":0,"coverHash":"",)"
        R"("createdAt":null})";
    // Filled by position: album, artist, cover, track count, as the expected texts show.
    // Reordering the members of the type would move these values to other keys, or stop the code
    // from compiling.
    const AlbumSummary album_hit{"Arrival", "ABBA", "", 10};
    const ArtistSummary artist_hit{"ABBA", "0123456789abcdef0123456789abcdef", 12, 1};
    // Gives a match with its kind set and its hits untouched. The caller then fills the hit that
    // belongs to the kind; nothing in this helper ties the two together.
    const auto hit = [](SearchResultType type) {
        BestMatch match;
        match.match_type = type;
        return match;
    };
    BestMatch album_match = hit(SearchResultType::Album);
    album_match.album = album_hit;
    BestMatch track_match = hit(SearchResultType::Track);
    track_match.track = track;
    BestMatch artist_match = hit(SearchResultType::Artist);
    artist_match.artist = artist_hit;
    // Its best match stays unset, and the expected text then has no bestMatch key. This differs
    // from the catalogue rows, where an absent value keeps its key and is written as null.
    SearchResults no_best;
    no_best.query = "abba";
    // The same album is both the best match and a member of the hit list, so the expected text
    // holds the album object twice, once nested under bestMatch and once in albums.
    SearchResults with_best;
    with_best.query = "arr";
    with_best.best_match = album_match;
    with_best.albums = {album_hit};
    // Sets the album and the liked flag. The zero play count, the null maxima and the empty lists
    // in the expected text come from the defaults of the type.
    AlbumPageDetailDto album_page;
    album_page.album = album_row();
    album_page.liked = true;

    TrackDetailsDto details;
    details.id = 7;
    details.title = "Intro";
    details.duration_ms = 61'000;
    details.added_at = 1'700'000'000'000;
    details.path = "/m/Intro.mp3";
    // JSON has no number for infinity, so the writer puts null. Reading null cannot bring the
    // infinity back, which is why this value goes through written_only.
    details.bpm = std::numeric_limits<double>::infinity();
    details.technical.size_bytes = 1'024;

    // Adding a row here is enough to have it checked by the writing test and, if made with row(),
    // by the reading test too. The list is copied into the vector, so what a row captures has to
    // be copyable.
    return {
        // track rows and pages
        row("every member set, keys in declaration order", full_row(),
            R"({"id":42,"title":"Dancing Queen","artist":"ABBA","album":"Arrival",)"
            R"("albumArtist":"ABBA","genre":"Pop","year":1976,"trackNum":2,"trackTotal":10,)"
            R"("discNum":1,"durationMs":230000,"coverHash":"0123456789abcdef0123456789abcdef",)"
            R"("codec":"flac","lossless":true,"liked":true,"rating":10,)"
            R"("addedAt":1700000000000,"unavailable":false})"),
        row("eight absent values are null, all 18 keys stay, no cover is the empty text",
            bare_row(), kBareRow),
        row("a page of one row and the whole list's total",
            TrackPageDto{.rows = {bare_row()}, .total = 1'234},
            joined({R"({"rows":[)", kBareRow, R"(],"total":1234})"})),
        row("a window past the end: rows [] with the total", TrackPageDto{.rows = {}, .total = 9},
            R"({"rows":[],"total":9})"),
        row("a failed page is the wire error under Err",
            TrackPageResult(std::unexpected(AppErrorWire{
                "IPC_INVALID_ARGUMENT", "Invalid argument: limit", Severity::Warning, {}})),
            R"({"Err":{"code":"IPC_INVALID_ARGUMENT","message":"Invalid argument: limit",)"
            R"("severity":"warning"}})"),
        row("track ids are a plain list", TrackIdsResult(std::vector<std::int64_t>{3, 1, 2}),
            R"({"Ok":[3,1,2]})"),
        // albums
        row("album keys in their table order; no cover is \"\" and no year null", album_row(),
            kAlbumRow),
        row("an album page", AlbumPageDto{.rows = {album_row()}, .total = 1},
            joined({R"({"rows":[)", kAlbumRow, R"(],"total":1})"})),
        row("the album page with empty lists and no sample rate or depth", album_page,
            joined({R"({"album":)", kAlbumRow,
                    R"(,"liked":true,"playCount":0,"maxSampleRateHz":null,"maxBitDepth":null,)"
                    R"("lossless":false,"hiRes":false,"tracks":[],"truncated":false,)"
                    R"("moreByArtist":[]})"})),
        row("the sort keys travel in camelCase", AlbumSortDto::LikedAt, R"("likedAt")"),
        // artists
        row("artist keys in their table order", artist_row(), kArtistRow),
        row("the artist page: a top track nests its row",
            ArtistPageDetailDto{.artist = artist_row(),
                                .liked = false,
                                .play_count = 4,
                                .top_tracks = {ArtistTopTrackDto{bare_row(), 4}},
                                .albums = {album_row()},
                                .appears_on = {},
                                .track_ids = {7, 8},
                                .ids_truncated = false},
            joined({R"({"artist":)", kArtistRow, R"(,"liked":false,"playCount":4,)",
                    R"("topTracks":[{"track":)", kBareRow, R"(,"plays":4}],"albums":[)", kAlbumRow,
                    R"(],"appearsOn":[],"trackIds":[7,8],"idsTruncated":false})"})),
        row("artist sort keys", ArtistSortDto::Tracks, R"("tracks")"),
        // genres and years
        row("a genre without artwork has coverHashes []",
            GenreRowDto{.genre_id = 1,
                        .genre = "Rock",
                        .track_count = 2,
                        .album_count = 1,
                        .duration_ms = 400'000,
                        .cover_hashes = {}},
            R"({"genreId":1,"genre":"Rock","trackCount":2,"albumCount":1,"durationMs":400000,)"
            R"("coverHashes":[]})"),
        row("a year row", YearRowDto{2001, 3, 2, 700'000},
            R"({"year":2001,"trackCount":3,"albumCount":2,"durationMs":700000})"),
        // search
        row("without a best match the key is left out; empty hit lists are []", no_best,
            R"({"query":"abba","tracks":[],"albums":[],"artists":[]})"),
        row("a best match writes its type and its one hit, nothing for the absent ones", with_best,
            R"({"query":"arr","bestMatch":{"type":"album","album":{"album":"Arrival",)"
            R"("artist":"ABBA","coverHash":"","trackCount":10}},"tracks":[],"albums":[)"
            R"({"album":"Arrival","artist":"ABBA","coverHash":"","trackCount":10}],)"
            R"("artists":[]})"),
        row("a track hit nests the full track record", track_match,
            joined({R"({"type":"track","track":)", track_json, "}"})),
        row("an artist hit", artist_match,
            R"({"type":"artist","artist":{"artist":"ABBA",)"
            R"("coverHash":"0123456789abcdef0123456789abcdef","trackCount":12,"albumCount":1}})"),
        row("the artist detail", ArtistDetail{"ABBA", "", 12, {album_hit}, {}},
            R"({"artist":"ABBA","coverHash":"","trackCount":12,"albums":[{"album":"Arrival",)"
            R"("artist":"ABBA","coverHash":"","trackCount":10}],"tracks":[]})"),
        // inspector and accent
        row("a cover without an accent answers null", std::optional<CoverAccentDto>{}, "null"),
        row("the accent result's Ok holds null", CoverAccentResult(std::nullopt), R"({"Ok":null})"),
        row("an accent", CoverAccentDto{"#336699", "#88aacc"},
            R"({"light":"#336699","dark":"#88aacc"})"),
        row("no ReplayGain tags: four nulls", ReplayGainDto{},
            R"({"trackGainDb":null,"trackPeak":null,"albumGainDb":null,"albumPeak":null})"),
        row("gains are written with a fraction", ReplayGainDto{-6.5, 0.98, -7.0, 1.0},
            R"({"trackGainDb":-6.5,"trackPeak":0.98,"albumGainDb":-7.0,"albumPeak":1.0})"),
        row("a track never played: zeros and two nulls", TrackStatsDto{},
            R"({"playCount":0,"skipCount":0,"totalPlayedMs":0,"firstPlayedAt":null,)"
            R"("lastPlayedAt":null})"),
        written_only(
            "a track without optional tags writes every nullable key as null; bpm +inf is null",
            details,
            R"({"id":7,"title":"Intro","artist":"","album":"","albumArtist":null,)"
            R"("composer":null,"genre":null,"year":null,"dateText":null,"trackNum":null,)"
            R"("trackTotal":null,"discNum":null,"discTotal":null,"bpm":null,)"
            R"("compilation":false,"isrc":null,"comment":null,"durationMs":61000,)"
            R"("coverHash":"","addedAt":1700000000000,"path":"/m/Intro.mp3",)"
            R"("unavailable":false,"technical":{"container":null,"codec":null,)"
            R"("bitrateKbps":null,"sampleRateHz":null,"bitDepth":null,"channels":null,)"
            R"("sizeBytes":1024,"replayGain":{"trackGainDb":null,"trackPeak":null,)"
            R"("albumGainDb":null,"albumPeak":null}},"stats":{"playCount":0,"skipCount":0,)"
            R"("totalPlayedMs":0,"firstPlayedAt":null,"lastPlayedAt":null},)"
            R"("lyricsSources":[],"hasMusicbrainzId":false})"),
        // Home
        row("a playlist to pick up again is one flat object, kind first",
            HomeContextDto(top_level_playlist()),
            joined({R"({"kind":"playlist",)", kPlaylistFields})),
        row("an album to pick up again", HomeContextDto(album_row()),
            joined({R"({"kind":"album",)", std::string_view(kAlbumRow).substr(1)})),
        row("an artist to pick up again", HomeContextDto(artist_row()),
            joined({R"({"kind":"artist",)", std::string_view(kArtistRow).substr(1)})),
        row("an empty library: every shelf [] and six zeros", HomeSectionsDto{},
            R"({"continueListening":[],"recentlyAdded":[],"favorites":[],"rediscover":[],)"
            R"("onThisDay":[],"stats":{"trackCount":0,"albumCount":0,"artistCount":0,)"
            R"("durationMs":0,"rootCount":0,"likedTracks":0}})"),
        // playlists
        row("a top-level playlist without description keeps both keys as null",
            top_level_playlist(), joined({"{", kPlaylistFields})),
    };
}

// Compares whole strings, so the key order, the absence of spaces and the form of the numbers
// count, not just the meaning of the JSON. EXPECT lets the loop go on, and one run reports each
// row that differs, with its reason.
TEST(CatalogueWireGolden, EveryRowWritesItsExactText) {
    for (const auto& r : golden_rows()) {
        EXPECT_EQ(r.write(), r.expected) << r.reason;
    }
}

// Decodes the hand-written text, not what the writer has just produced. A mistake made in the same
// way by writer and reader therefore cannot cancel itself out.
TEST(CatalogueWireGolden, EveryRowThatCanTravelBackReadsBack) {
    for (const auto& r : golden_rows()) {
        // Calling an empty std::function throws, so the rows from written_only have to be skipped
        // before the call.
        if (r.reads_back) {
            EXPECT_TRUE(r.reads_back(r.expected)) << r.reason << ": " << r.expected;
        }
    }
}

// Parses the written text again and counts the members of the object. If absent values were left
// out instead of written as null, the full row would still give 18 but the bare row, with eight
// absent values, would give 10.
TEST(CatalogueWireGolden, ATrackRowAlwaysHasItsEighteenKeys) {
    for (const auto& value : {full_row(), bare_row()}) {
        EXPECT_EQ(json_from_text(wire::write_json(value)).size(), 18u);
    }
}

// Covers the reading side of the hits: the writer leaves an absent hit out, yet a null in its
// place is accepted as well and gives an equal value.
TEST(CatalogueWireGolden, ABestMatchReadsAMissingHitAndANullHitAlike) {
    // The kind says album although no album hit is present, and the decoding is still expected to
    // succeed. Code that receives a BestMatch therefore has to test the hit itself and not rely on
    // the kind.
    auto missing = wire::read_json_text<BestMatch>(R"({"type":"album"})");
    auto null = wire::read_json_text<BestMatch>(R"({"type":"album","track":null})");
    // Must be an ASSERT, because the next lines dereference both results.
    ASSERT_TRUE(missing && null);
    EXPECT_EQ(*missing, *null);
    EXPECT_FALSE(missing->track.has_value());
    EXPECT_FALSE(wire::read_json_text<SearchResultType>(R"("Track")"))
        << "the kind is matched exactly, case included";
}

}  // namespace
}  // namespace zuno::domain
