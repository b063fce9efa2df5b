#include "overrides/field_edits.hpp"

#include <algorithm>

#include "catalog/albums.hpp"
#include "overrides/query_helpers.hpp"

namespace zuno::store::overrides {

namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

// The first column of every row, as texts.
Result<std::vector<std::string>> texts(sqlite::Connection& connection, std::string_view sql,
                                       std::int64_t track_id) {
    auto statement = bound(connection, sql, track_id);
    if (!statement)
        return std::unexpected(statement.error());
    std::vector<std::string> out;
    for (;;) {
        auto more = statement->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return out;
        auto text = statement->text_at(0);
        if (!text)
            return std::unexpected(text.error());
        out.push_back(std::move(*text));
    }
}

// One column of the track's row; a missing row is an error.
Result<std::optional<std::int64_t>> track_number(sqlite::Connection& connection,
                                                 std::string_view sql, std::int64_t track_id) {
    auto statement = bound(connection, sql, track_id);
    if (!statement)
        return std::unexpected(statement.error());
    auto row = statement->step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::unexpected(no_row_error());
    return statement->optional_int64_at(0);
}

Result<std::string> track_text(sqlite::Connection& connection, std::string_view sql,
                               std::int64_t track_id) {
    auto statement = bound(connection, sql, track_id);
    if (!statement)
        return std::unexpected(statement.error());
    auto row = statement->step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::unexpected(no_row_error());
    return statement->text_at(0);
}

constexpr std::string_view kMainArtists =
    "SELECT a.name FROM track_artists ta JOIN artists a ON a.id = ta.artist_id\n"
    " WHERE ta.track_id = ?1 AND ta.role = 'main' ORDER BY ta.position, a.id";

std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += names[i];
    }
    return out;
}

}  // namespace

bool value_fits_field(const OverrideValue& value, OverrideField field) {
    switch (field) {
        case OverrideField::Title:
        case OverrideField::Album:
        case OverrideField::AlbumArtist:
            return std::holds_alternative<OverrideText>(value);
        case OverrideField::Artists:
        case OverrideField::Genres:
            return std::holds_alternative<OverrideList>(value);
        case OverrideField::Year:
        case OverrideField::TrackNo:
        case OverrideField::DiscNo:
            return std::holds_alternative<OverrideNumber>(value);
        case OverrideField::Compilation:
            return std::holds_alternative<OverrideFlag>(value);
    }
    return false;
}

Result<OverrideValue> read_field_value(sqlite::Connection& connection, std::int64_t track_id,
                                       OverrideField field, bool explicit_album_artist_only) {
    auto as_text = [](Result<std::string> r) -> Result<OverrideValue> {
        if (!r)
            return std::unexpected(r.error());
        return OverrideText{std::move(*r)};
    };
    auto as_number = [](Result<std::optional<std::int64_t>> r) -> Result<OverrideValue> {
        if (!r)
            return std::unexpected(r.error());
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
            return as_list(texts(connection, kMainArtists, track_id));
        case OverrideField::Album:
            return as_text(track_text(connection,
                                      "SELECT COALESCE(al.title, '') FROM tracks t LEFT JOIN "
                                      "albums al ON al.id = t.album_id WHERE t.id = ?1",
                                      track_id));
        case OverrideField::AlbumArtist: {
            auto statement =
                bound(connection,
                      "SELECT ar.name FROM tracks t JOIN albums al ON al.id = t.album_id\n"
                      " JOIN artists ar ON ar.id = al.album_artist_id WHERE t.id = ?1\n"
                      " AND (?2 = 0 OR EXISTS (SELECT 1 FROM track_artists ta\n"
                      "  WHERE ta.track_id = t.id AND ta.role = 'album_artist'))",
                      track_id, std::int64_t{explicit_album_artist_only ? 1 : 0});
            if (!statement)
                return std::unexpected(statement.error());
            auto row = statement->step();
            if (!row)
                return std::unexpected(row.error());
            if (!*row)
                return OverrideText{};
            return as_text(statement->text_at(0));
        }
        case OverrideField::Year:
            return as_number(
                track_number(connection, "SELECT year FROM tracks WHERE id = ?1", track_id));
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
        case OverrideField::Compilation: {
            auto flag =
                track_number(connection, "SELECT compilation FROM tracks WHERE id = ?1", track_id);
            if (!flag)
                return std::unexpected(flag.error());
            return OverrideFlag{flag->value_or(0) != 0};
        }
    }
    return std::unexpected(no_row_error());
}

Result<void> replace_track_artist_role(sqlite::Connection& connection, EditBatch& batch,
                                       std::string_view role, std::span<const std::string> names,
                                       std::int64_t track_id) {
    if (auto done = connection.run("DELETE FROM track_artists WHERE track_id = ?1 AND role = ?2",
                                   track_id, role);
        !done)
        return done;
    std::int64_t position = 0;
    for (const auto& name : names) {
        std::int64_t artist_id = 0;
        if (auto found = batch.artist_ids.find(name); found != batch.artist_ids.end()) {
            artist_id = found->second;
        } else {
            auto interned = catalog::intern_artist(connection, name, batch.names);
            if (!interned)
                return std::unexpected(interned.error());
            artist_id = *interned;
            batch.artist_ids.emplace(name, artist_id);
        }
        if (auto done = connection.run("INSERT OR IGNORE INTO track_artists (track_id, "
                                       "artist_id, role, position) VALUES (?1, ?2, ?3, ?4)",
                                       track_id, artist_id, role, position);
            !done)
            return done;
        ++position;
    }
    return {};
}

Result<void> apply_track_field_edit(sqlite::Connection& connection, EditBatch& batch,
                                    std::int64_t track_id, std::span<const FieldEdit> edits) {
    bool regroup = false;
    std::optional<std::string> album_title_edit;
    bool album_artist_seen = false;
    std::optional<std::string> album_artist_edit;

    for (const auto& edit : edits) {
        switch (edit.field) {
            case OverrideField::Artists:
            case OverrideField::Album:
            case OverrideField::AlbumArtist:
            case OverrideField::Year:
            case OverrideField::Compilation:
                regroup = true;
                break;
            default:
                break;
        }
        if (!value_fits_field(edit.value, edit.field))
            continue;
        Result<void> done;
        switch (edit.field) {
            case OverrideField::Title:
                done = connection.run("UPDATE tracks SET title = ?1, sort_title = ?2 WHERE id = ?3",
                                      std::get<OverrideText>(edit.value).value, edit.sort_title,
                                      track_id);
                break;
            case OverrideField::Artists:
                done = replace_track_artist_role(
                    connection, batch, "main", std::get<OverrideList>(edit.value).values, track_id);
                break;
            case OverrideField::Album:
                album_title_edit = std::get<OverrideText>(edit.value).value;
                break;
            case OverrideField::AlbumArtist: {
                const auto& text = std::get<OverrideText>(edit.value).value;
                std::vector<std::string> names;
                if (!text.empty())
                    names.push_back(text);
                done =
                    replace_track_artist_role(connection, batch, "album_artist", names, track_id);
                album_artist_seen = true;
                album_artist_edit = text.empty() ? std::nullopt : std::optional<std::string>(text);
                break;
            }
            case OverrideField::Year:
                done = connection.run("UPDATE tracks SET year = ?1 WHERE id = ?2",
                                      std::get<OverrideNumber>(edit.value).value, track_id);
                break;
            case OverrideField::TrackNo:
                done = connection.run("UPDATE tracks SET track_no = ?1 WHERE id = ?2",
                                      std::get<OverrideNumber>(edit.value).value, track_id);
                break;
            case OverrideField::DiscNo:
                done = connection.run("UPDATE tracks SET disc_no = ?1 WHERE id = ?2",
                                      std::get<OverrideNumber>(edit.value).value, track_id);
                break;
            case OverrideField::Genres: {
                const auto& names = std::get<OverrideList>(edit.value).values;
                done = connection.run("DELETE FROM track_genres WHERE track_id = ?1", track_id);
                for (const auto& name : names) {
                    if (!done)
                        break;
                    std::int64_t genre_id = 0;
                    if (auto found = batch.genre_ids.find(name); found != batch.genre_ids.end()) {
                        genre_id = found->second;
                    } else {
                        auto interned = catalog::intern_genre(connection, name, batch.names);
                        if (!interned)
                            return std::unexpected(interned.error());
                        genre_id = *interned;
                        batch.genre_ids.emplace(name, genre_id);
                    }
                    done = connection.run(
                        "INSERT OR IGNORE INTO track_genres (track_id, genre_id) VALUES (?1, ?2)",
                        track_id, genre_id);
                }
                if (done)
                    done = connection.run("UPDATE tracks SET genre_text = ?1 WHERE id = ?2",
                                          names.empty() ? std::optional<std::string>{}
                                                        : std::optional<std::string>(join(names)),
                                          track_id);
                break;
            }
            case OverrideField::Compilation:
                done = connection.run(
                    "UPDATE tracks SET compilation = ?1 WHERE id = ?2",
                    std::int64_t{std::get<OverrideFlag>(edit.value).value ? 1 : 0}, track_id);
                break;
        }
        if (!done)
            return done;
    }
    if (!regroup)
        return {};

    const auto existing = batch.pending_albums.find(track_id);
    const bool had_entry = existing != batch.pending_albums.end();
    PendingAlbum entry;
    if (album_title_edit) {
        entry.album_title = *album_title_edit;
    } else if (had_entry) {
        entry.album_title = existing->second.album_title;
    } else {
        auto album = read_field_value(connection, track_id, OverrideField::Album, false);
        if (!album)
            return std::unexpected(album.error());
        entry.album_title = std::get<OverrideText>(*album).value;
    }
    if (album_artist_seen) {
        entry.album_artist = album_artist_edit;
    } else if (had_entry) {
        entry.album_artist = existing->second.album_artist;
    } else {
        auto artist = read_field_value(connection, track_id, OverrideField::AlbumArtist, true);
        if (!artist)
            return std::unexpected(artist.error());
        const auto& name = std::get<OverrideText>(*artist).value;
        if (!name.empty())
            entry.album_artist = name;
    }
    if (had_entry) {
        entry.previous_album = existing->second.previous_album;
    } else {
        auto previous =
            track_number(connection, "SELECT album_id FROM tracks WHERE id = ?1", track_id);
        if (!previous)
            return std::unexpected(previous.error());
        entry.previous_album = *previous;
    }
    batch.pending_albums.insert_or_assign(track_id, std::move(entry));
    if (!had_entry)
        batch.pending_tracks.push_back(track_id);
    return {};
}

Result<void> regroup_edited_album(sqlite::Connection& connection, EditBatch& batch) {
    for (std::int64_t track : batch.pending_tracks) {
        if (auto done = connection.run("UPDATE tracks SET album_id = NULL WHERE id = ?1", track);
            !done)
            return done;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> moves;
    for (std::int64_t track : batch.pending_tracks) {
        auto pending = batch.pending_albums.extract(track);
        if (pending.empty())
            continue;
        const PendingAlbum& album = pending.mapped();

        auto statement =
            bound(connection, "SELECT dir, year, compilation FROM tracks WHERE id = ?1", track);
        if (!statement)
            return std::unexpected(statement.error());
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            return std::unexpected(no_row_error());
        auto dir = statement->optional_text_at(0);
        auto year = statement->optional_int32_at(1);
        auto compilation = statement->int64_at(2);
        if (!dir)
            return std::unexpected(dir.error());
        if (!year)
            return std::unexpected(year.error());
        if (!compilation)
            return std::unexpected(compilation.error());

        auto artists = texts(connection, kMainArtists, track);
        if (!artists)
            return std::unexpected(artists.error());

        catalog::AlbumGroupingInput input;
        input.year = *year;
        input.album_title = album.album_title;
        input.folder = dir->value_or("");
        input.album_artist_tag = album.album_artist;
        if (!artists->empty())
            input.artist_text = join(*artists);
        input.compilation = *compilation != 0;
        auto choice = catalog::regroup_track_album(connection, input, batch.names);
        if (!choice)
            return std::unexpected(choice.error());
        std::optional<std::int64_t> album_id;
        if (*choice)
            album_id = (*choice)->album_id;
        if (auto done =
                connection.run("UPDATE tracks SET album_id = ?1 WHERE id = ?2", album_id, track);
            !done)
            return done;
        if (album.previous_album && album_id && *album.previous_album != *album_id) {
            const std::pair move{*album.previous_album, *album_id};
            if (std::find(moves.begin(), moves.end(), move) == moves.end())
                moves.push_back(move);
        }
    }
    batch.pending_tracks.clear();
    batch.pending_albums.clear();
    for (const auto& [from, into] : moves) {
        auto statement =
            bound(connection, "SELECT EXISTS (SELECT 1 FROM tracks WHERE album_id = ?1)", from);
        if (!statement)
            return std::unexpected(statement.error());
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        auto exists = statement->int64_at(0);
        if (!exists)
            return std::unexpected(exists.error());
        if (*exists == 0) {
            if (auto merged = catalog::merge_album_into(connection, from, into); !merged)
                return merged;
        }
    }
    return {};
}

}  // namespace zuno::store::overrides
