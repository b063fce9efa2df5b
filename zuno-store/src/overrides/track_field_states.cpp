// The nine field states of one track in six reads: its row (with the album and album artist),
// its main artists, its genres and its override rows, each read once for every field. Gives what
// `read_field_state` gives field by field.
#include <array>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "overrides/field_edits.hpp"
#include "overrides/override_store.hpp"
#include "overrides/track_reads.hpp"

namespace zuno::store::overrides {

namespace {

// Loads everything the fields need up front, then assembles the states in memory without touching
// the database again. `read_track_row` runs first and decides whether the track exists; the
// artists, genres and override rows are queried only when it does. A loop over the field numbers
// then takes each `current` from the catalogue rows and each `tag` from a stored override, or from
// the catalogue when none applies. An array slot's index is the numeric value of its
// `OverrideField`. No transaction is opened here, so whether the separate reads see one state
// depends on the caller.
template <class T>
using Result = std::expected<T, sqlite::Error>;

// The loop casts 0 to 8 to `OverrideField`, so the enum has to number its fields from 0 without
// gaps. The public signature spells out 9, so a new field changes both places and needs its own
// case in the switch.
constexpr std::size_t kFields = 9;

// `album` is empty when the track has no album row. `album_artist` comes from the album, not from
// the track's own artist links, and is null when there is no album or the album names nobody.
struct TrackRow {
    std::string title;
    std::optional<std::int64_t> year;
    std::optional<std::int64_t> track_no;
    std::optional<std::int64_t> disc_no;
    std::optional<std::int64_t> compilation;
    std::string album;
    std::optional<std::string> album_artist;
    bool album_artist_named = false;  // the track names its album artist itself
};

// The left joins keep a track that has no album, or whose album has no artist: it still yields a
// row, with an empty album title and a null artist. An empty optional therefore means just one
// thing, that no track has this id.
Result<std::optional<TrackRow>> read_track_row(sqlite::StatementCache& statements,
                                               std::int64_t track_id) {
    return sqlite::optional_row(
        statements,
        "SELECT t.title, t.year, t.track_no, t.disc_no, t.compilation, COALESCE(al.title, ''),\n"
        " ar.name, EXISTS (SELECT 1 FROM track_artists ta WHERE ta.track_id = t.id AND\n"
        "  ta.role = 'album_artist')\n"
        " FROM tracks t LEFT JOIN albums al ON al.id = t.album_id\n"
        " LEFT JOIN artists ar ON ar.id = al.album_artist_id WHERE t.id = ?1",
        [](const sqlite::Statement& row) -> Result<TrackRow> {
            // Types, bindings and the initialiser below all follow the order of the select list.
            // The four nullable numbers share a type, so swapping two of them would still compile
            // and put, say, the disc number in the year.
            auto values = sqlite::columns<std::string, std::optional<std::int64_t>,
                                          std::optional<std::int64_t>, std::optional<std::int64_t>,
                                          std::optional<std::int64_t>, std::string,
                                          std::optional<std::string>, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            auto& [title, year, track_no, disc_no, compilation, album, artist, named] = *values;
            return TrackRow{std::move(title),  year,        track_no,
                            disc_no,           compilation, std::move(album),
                            std::move(artist), named != 0};
        },
        track_id);
}

}  // namespace

Result<std::optional<std::array<FieldState, 9>>> read_track_field_states(
    sqlite::StatementCache& statements, std::int64_t track_id) {
    auto row = read_track_row(statements, track_id);
    if (!row)
        return std::unexpected(row.error());
    // An unknown track is a successful empty result, not an error, and it skips the remaining
    // queries.
    if (!*row)
        return std::optional<std::array<FieldState, 9>>{};
    auto artists = main_artist_names(statements, track_id);
    if (!artists)
        return std::unexpected(artists.error());
    // Ordering by genre id keeps the list in the same sequence from one read to the next. A track
    // without genres gives an empty list, which is a normal value.
    auto genres = sqlite::collect_rows(
        statements,
        "SELECT g.name FROM track_genres tg JOIN genres g ON g.id = tg.genre_id WHERE "
        "tg.track_id = ?1 ORDER BY g.id",
        sqlite::column<std::string>(0), track_id);
    if (!genres)
        return std::unexpected(genres.error());
    auto stored = sqlite::collect_rows(
        statements, "SELECT field, tag_value FROM metadata_overrides WHERE track_id = ?1",
        sqlite::columns<std::string, std::string>(), track_id);
    if (!stored)
        return std::unexpected(stored.error());

    // `r` points into `row`, and the loop copies from it, because `r.title` or `*artists` may be
    // needed for both `current` and the fallback `tag`.
    const TrackRow& r = **row;
    const std::string album_artist = r.album_artist.value_or(std::string{});
    std::array<FieldState, kFields> states;
    for (std::size_t f = 0; f < kFields; ++f) {
        const auto field = static_cast<OverrideField>(f);
        FieldState& state = states[f];
        switch (field) {
            case OverrideField::Title:
                state.current = OverrideText{r.title};
                break;
            case OverrideField::Artists:
                state.current = OverrideList{*artists};
                break;
            case OverrideField::Album:
                state.current = OverrideText{r.album};
                break;
            case OverrideField::AlbumArtist:
                state.current = OverrideText{album_artist};
                break;
            case OverrideField::Year:
                state.current = OverrideNumber{r.year};
                break;
            case OverrideField::Genres:
                state.current = OverrideList{*genres};
                break;
            case OverrideField::TrackNo:
                state.current = OverrideNumber{r.track_no};
                break;
            case OverrideField::DiscNo:
                state.current = OverrideNumber{r.disc_no};
                break;
            case OverrideField::Compilation:
                // Null and 0 both read as false, and any other number as true. The plain numbers
                // above keep null apart from 0.
                state.current = OverrideFlag{r.compilation.value_or(0) != 0};
                break;
        }
        // The file's value: the stored one of an override row that reads back, else what the
        // catalogue holds (for the album artist, only one the track names itself).
        state.overridden = false;
        // Rows are matched by the field's text name. The first match ends the search even if its
        // text can't be read back; `overridden` then stays false and the fallback below supplies
        // the tag.
        for (const auto& [field_text, tag_text] : *stored) {
            if (field_text != override_field_text(field))
                continue;
            if (auto tag = read_value_text(field, tag_text)) {
                state.tag = std::move(*tag);
                state.overridden = true;
            }
            break;
        }
        // Without a usable override the tag equals `current`, except for an album artist known
        // only through the album. If the album says "Various" and the track has no album_artist
        // link, `current` is "Various" and `tag` is empty. With such a link the tag is still the
        // album's name for the artist.
        if (!state.overridden) {
            state.tag = field == OverrideField::AlbumArtist
                            ? OverrideValue{OverrideText{r.album_artist_named ? album_artist : ""}}
                            : state.current;
        }
    }
    return std::optional<std::array<FieldState, 9>>{std::move(states)};
}

}  // namespace zuno::store::overrides
