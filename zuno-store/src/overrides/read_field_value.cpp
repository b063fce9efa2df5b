/*
 * Reads one field of a track from the catalogue tables and wraps it in the OverrideValue kind that
 * belongs to the field. The two public overloads lead to the same template, so a read through a
 * plain connection and one through kept statements run the same SQL. It does not look at
 * metadata_overrides; combining the value with an override row is left to the callers.
 */
#include "overrides/field_edits.hpp"
#include "overrides/track_reads.hpp"

namespace zuno::store::overrides {

namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

// The first column of every row, as texts.
template <class Source>
Result<std::vector<std::string>> texts(Source& connection, std::string_view sql,
                                       std::int64_t track_id) {
    return sqlite::collect_rows(connection, sql, sqlite::column<std::string>(0), track_id);
}

// Expects exactly the track's row: a missing track is an error here, unlike in texts, where no
// rows simply make an empty list.
template <class Source>
Result<std::string> track_text(Source& connection, std::string_view sql, std::int64_t track_id) {
    return sqlite::one_value<std::string>(connection, sql, kNoTrackRow, track_id);
}

// `connection` is the connection itself or a cache of statements prepared on it.
template <class Source>
Result<OverrideValue> read_field_value_from(Source& connection, std::int64_t track_id,
                                            OverrideField field, bool explicit_album_artist_only) {
    // These three adapters pass an error on unchanged and otherwise pick the variant kind, so each
    // case of the switch only has to supply its query.
    auto as_text = [](Result<std::string> r) -> Result<OverrideValue> {
        if (!r)
            return std::unexpected(r.error());
        return OverrideText{std::move(*r)};
    };
    auto as_number = [](Result<std::optional<std::int64_t>> r) -> Result<OverrideValue> {
        if (!r)
            return std::unexpected(r.error());
        // A null column stays an empty number, which keeps "no year" apart from year 0.
        return OverrideNumber{*r};
    };
    auto as_list = [](Result<std::vector<std::string>> r) -> Result<OverrideValue> {
        if (!r)
            return std::unexpected(r.error());
        return OverrideList{std::move(*r)};
    };
    switch (field) {
        case OverrideField::Title:
            return as_text(
                track_text(connection, "SELECT title FROM tracks WHERE id = ?1", track_id));
        case OverrideField::Artists:
            return as_list(main_artist_names(connection, track_id));
        // The LEFT JOIN keeps a track that has no album, and COALESCE gives it an empty title.
        // With an inner join such a track would yield no row and be taken for a missing one.
        case OverrideField::Album:
            return as_text(track_text(connection,
                                      "SELECT COALESCE(al.title, '') FROM tracks t LEFT JOIN "
                                      "albums al ON al.id = t.album_id WHERE t.id = ?1",
                                      track_id));
        // With ?2 = 0 the album's artist is returned however it came about. With ?2 = 1 the track
        // must also have an album_artist entry in track_artists, so a name that the album holds
        // without one reads as empty.
        case OverrideField::AlbumArtist: {
            auto name = sqlite::optional_row(
                connection,
                "SELECT ar.name FROM tracks t JOIN albums al ON al.id = t.album_id\n"
                " JOIN artists ar ON ar.id = al.album_artist_id WHERE t.id = ?1\n"
                " AND (?2 = 0 OR EXISTS (SELECT 1 FROM track_artists ta\n"
                "  WHERE ta.track_id = t.id AND ta.role = 'album_artist'))",
                sqlite::column<std::string>(0), track_id,
                std::int64_t{explicit_album_artist_only ? 1 : 0});
            if (!name)
                return std::unexpected(name.error());
            // No row can mean no album, no album artist or, in explicit mode, no entry on the
            // track; all of them become empty text, as does a missing track.
            return OverrideText{name->value_or(std::string{})};
        }
        case OverrideField::Year:
            return as_number(
                track_number(connection, "SELECT year FROM tracks WHERE id = ?1", track_id));
        // The names come in order of genre id, which need not be the order in the file's tags.
        case OverrideField::Genres:
            return as_list(texts(connection,
                                 "SELECT g.name FROM track_genres tg JOIN genres g ON g.id = "
                                 "tg.genre_id WHERE tg.track_id = ?1 ORDER BY g.id",
                                 track_id));
        case OverrideField::TrackNo:
            return as_number(
                track_number(connection, "SELECT track_no FROM tracks WHERE id = ?1", track_id));
        case OverrideField::DiscNo:
            return as_number(
                track_number(connection, "SELECT disc_no FROM tracks WHERE id = ?1", track_id));
        // Flags are stored as numbers: null and 0 read as false, any other number as true.
        case OverrideField::Compilation: {
            auto flag =
                track_number(connection, "SELECT compilation FROM tracks WHERE id = ?1", track_id);
            if (!flag)
                return std::unexpected(flag.error());
            return OverrideFlag{flag->value_or(0) != 0};
        }
    }
    // Reached only when field holds none of the nine values; it ends in an error so that no
    // made-up value gets stored.
    return std::unexpected(sqlite::mismatch_error(std::string(kNoTrackRow)));
}

}  // namespace

Result<OverrideValue> read_field_value(sqlite::Connection& connection, std::int64_t track_id,
                                       OverrideField field, bool explicit_album_artist_only) {
    return read_field_value_from(connection, track_id, field, explicit_album_artist_only);
}

Result<OverrideValue> read_field_value(sqlite::StatementCache& statements, std::int64_t track_id,
                                       OverrideField field, bool explicit_album_artist_only) {
    return read_field_value_from(statements, track_id, field, explicit_album_artist_only);
}

}  // namespace zuno::store::overrides
