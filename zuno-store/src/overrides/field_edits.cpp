#include "overrides/field_edits.hpp"

#include <algorithm>

#include "catalog/albums.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::overrides {

namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

constexpr std::string_view kNoRow = "no row";

// The first column of every row, as texts.
Result<std::vector<std::string>> texts(sqlite::Connection& connection, std::string_view sql,
                                       std::int64_t track_id) {
    return sqlite::collect_rows(connection, sql, sqlite::column<std::string>(0), track_id);
}

// One column of the track's row; a missing row is an error.
Result<std::optional<std::int64_t>> track_number(sqlite::Connection& connection,
                                                 std::string_view sql, std::int64_t track_id) {
    return sqlite::one_value<std::optional<std::int64_t>>(connection, sql, kNoRow, track_id);
}

Result<std::string> track_text(sqlite::Connection& connection, std::string_view sql,
                               std::int64_t track_id) {
    return sqlite::one_value<std::string>(connection, sql, kNoRow, track_id);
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
            return OverrideText{name->value_or(std::string{})};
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
    return std::unexpected(sqlite::mismatch_error(std::string(kNoRow)));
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

namespace {

// What the edits of one call say about the track's album.
struct AlbumEdits {
    bool regroup = false;                     // a field that moves the track was edited
    std::optional<std::string> title;         // the last album edit
    bool album_artist_seen = false;           // an album artist edit was written
    std::optional<std::string> album_artist;  // its text; none when it was empty
};

// The fields that decide a track's album; the others never move it.
bool moves_album(OverrideField field) {
    switch (field) {
        case OverrideField::Artists:
        case OverrideField::Album:
        case OverrideField::AlbumArtist:
        case OverrideField::Year:
        case OverrideField::Compilation:
            return true;
        default:
            return false;
    }
}

// The genre rows follow the names in order; `genre_text` holds them joined, null for none.
Result<void> write_genres(sqlite::Connection& connection, EditBatch& batch, std::int64_t track_id,
                          const std::vector<std::string>& names) {
    if (auto done = connection.run("DELETE FROM track_genres WHERE track_id = ?1", track_id); !done)
        return done;
    for (const auto& name : names) {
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
        if (auto done = connection.run(
                "INSERT OR IGNORE INTO track_genres (track_id, genre_id) VALUES (?1, ?2)", track_id,
                genre_id);
            !done)
            return done;
    }
    return connection.run(
        "UPDATE tracks SET genre_text = ?1 WHERE id = ?2",
        names.empty() ? std::optional<std::string>{} : std::optional<std::string>(join(names)),
        track_id);
}

Result<void> write_number(sqlite::Connection& connection, std::string_view sql,
                          const OverrideValue& value, std::int64_t track_id) {
    return connection.run(sql, std::get<OverrideNumber>(value).value, track_id);
}

// Writes one edit whose value fits its field; album and album artist edits are also noted for the
// regroup.
Result<void> write_edit(sqlite::Connection& connection, EditBatch& batch, std::int64_t track_id,
                        const FieldEdit& edit, AlbumEdits& album) {
    switch (edit.field) {
        case OverrideField::Title:
            return connection.run("UPDATE tracks SET title = ?1, sort_title = ?2 WHERE id = ?3",
                                  std::get<OverrideText>(edit.value).value, edit.sort_title,
                                  track_id);
        case OverrideField::Artists:
            return replace_track_artist_role(connection, batch, "main",
                                             std::get<OverrideList>(edit.value).values, track_id);
        case OverrideField::Album:
            album.title = std::get<OverrideText>(edit.value).value;
            return {};
        case OverrideField::AlbumArtist: {
            const auto& text = std::get<OverrideText>(edit.value).value;
            std::vector<std::string> names;
            if (!text.empty())
                names.push_back(text);
            album.album_artist_seen = true;
            album.album_artist = text.empty() ? std::nullopt : std::optional<std::string>(text);
            return replace_track_artist_role(connection, batch, "album_artist", names, track_id);
        }
        case OverrideField::Year:
            return write_number(connection, "UPDATE tracks SET year = ?1 WHERE id = ?2", edit.value,
                                track_id);
        case OverrideField::Genres:
            return write_genres(connection, batch, track_id,
                                std::get<OverrideList>(edit.value).values);
        case OverrideField::TrackNo:
            return write_number(connection, "UPDATE tracks SET track_no = ?1 WHERE id = ?2",
                                edit.value, track_id);
        case OverrideField::DiscNo:
            return write_number(connection, "UPDATE tracks SET disc_no = ?1 WHERE id = ?2",
                                edit.value, track_id);
        case OverrideField::Compilation:
            return connection.run("UPDATE tracks SET compilation = ?1 WHERE id = ?2",
                                  std::int64_t{std::get<OverrideFlag>(edit.value).value ? 1 : 0},
                                  track_id);
    }
    return {};
}

// Records the track for the album regroup: each part from this call's edits, else from the
// batch's earlier entry for the track, else from the catalogue as it stands.
Result<void> record_regroup(sqlite::Connection& connection, EditBatch& batch, std::int64_t track_id,
                            const AlbumEdits& album) {
    const auto existing = batch.pending_albums.find(track_id);
    const bool had_entry = existing != batch.pending_albums.end();
    PendingAlbum entry;
    if (album.title) {
        entry.album_title = *album.title;
    } else if (had_entry) {
        entry.album_title = existing->second.album_title;
    } else {
        auto title = read_field_value(connection, track_id, OverrideField::Album, false);
        if (!title)
            return std::unexpected(title.error());
        entry.album_title = std::get<OverrideText>(*title).value;
    }
    if (album.album_artist_seen) {
        entry.album_artist = album.album_artist;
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

}  // namespace

Result<void> apply_track_field_edit(sqlite::Connection& connection, EditBatch& batch,
                                    std::int64_t track_id, std::span<const FieldEdit> edits) {
    AlbumEdits album;
    for (const auto& edit : edits) {
        album.regroup = album.regroup || moves_album(edit.field);
        if (!value_fits_field(edit.value, edit.field))
            continue;  // a value of the wrong kind is skipped without error
        if (auto done = write_edit(connection, batch, track_id, edit, album); !done)
            return done;
    }
    if (!album.regroup)
        return {};
    return record_regroup(connection, batch, track_id, album);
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

        catalog::AlbumGroupingInput input;
        auto stored = sqlite::one_row(
            connection, "SELECT dir, year, compilation FROM tracks WHERE id = ?1", kNoRow,
            [&input](const sqlite::Statement& row) -> Result<void> {
                auto dir = row.optional_text_at(0);
                if (!dir)
                    return std::unexpected(dir.error());
                auto year = row.optional_int32_at(1);
                if (!year)
                    return std::unexpected(year.error());
                auto compilation = row.int64_at(2);
                if (!compilation)
                    return std::unexpected(compilation.error());
                input.folder = dir->value_or("");
                input.year = *year;
                input.compilation = *compilation != 0;
                return {};
            },
            track);
        if (!stored)
            return std::unexpected(stored.error());

        auto artists = texts(connection, kMainArtists, track);
        if (!artists)
            return std::unexpected(artists.error());

        input.album_title = album.album_title;
        input.album_artist_tag = album.album_artist;
        if (!artists->empty())
            input.artist_text = join(*artists);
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
        auto exists = sqlite::one_value<std::int64_t>(
            connection, "SELECT EXISTS (SELECT 1 FROM tracks WHERE album_id = ?1)", kNoRow, from);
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
