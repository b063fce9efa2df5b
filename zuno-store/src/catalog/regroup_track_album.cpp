#include "catalog/albums.hpp"
#include "catalog/grouping_keys.hpp"

namespace zuno::store::catalog {
namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

Result<std::optional<std::pair<std::int64_t, std::int64_t>>> folder_album(
    sqlite::Connection& connection, const std::string& title, const AlbumGroupingInput& input) {
    // The untitled lookup is as it always was; the titled one leaves out the row of the track
    // being saved, which still points at its previous album until the caller updates it.
    auto statement = title.empty()
                         ? connection.prepare(
                               "SELECT id, album_artist_id FROM albums WHERE title = '' AND folder "
                               "= ?1 ORDER BY id LIMIT 1")
                         : connection.prepare(
                               "SELECT al.id, al.album_artist_id FROM albums al WHERE al.title = "
                               "?1 COLLATE NOCASE "
                               "AND al.folder IS NULL AND EXISTS (SELECT 1 FROM tracks t WHERE "
                               "t.album_id = al.id "
                               "AND t.dir = ?2 AND t.path IS NOT ?3) ORDER BY al.id LIMIT 1");
    if (!statement)
        return std::unexpected(statement.error());
    auto bound = title.empty() ? statement->bind_all(input.folder)
                               : statement->bind_all(title, input.folder, input.saved_track_path);
    if (!bound)
        return std::unexpected(bound.error());
    auto row = statement->step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::optional<std::pair<std::int64_t, std::int64_t>>{};
    auto id = statement->int64_at(0);
    auto artist = statement->int64_at(1);
    if (!id)
        return std::unexpected(id.error());
    if (!artist)
        return std::unexpected(artist.error());
    return std::optional(std::pair{*id, *artist});
}

Result<std::string> artist_name(sqlite::Connection& connection, std::int64_t artist_id) {
    auto statement = connection.prepare("SELECT name FROM artists WHERE id = ?1");
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind(1, artist_id); !bound)
        return std::unexpected(bound.error());
    auto row = statement->step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::unexpected(
            sqlite::mismatch_error("the album artist of a folder album is missing"));
    return statement->text_at(0);
}

Result<bool> has_album_artist_tag(sqlite::Connection& connection, std::int64_t album_id,
                                  const std::optional<std::string>& saved_track_path) {
    auto statement = connection.prepare(
        "SELECT EXISTS (SELECT 1 FROM tracks t JOIN track_artists ta ON ta.track_id = t.id WHERE "
        "t.album_id = ?1 AND "
        "ta.role = 'album_artist' AND t.path IS NOT ?2)");
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_all(album_id, saved_track_path); !bound)
        return std::unexpected(bound.error());
    auto row = statement->step();
    if (!row)
        return std::unexpected(row.error());
    auto exists = statement->int64_at(0);
    if (!exists)
        return std::unexpected(exists.error());
    return *exists != 0;
}

Result<std::int64_t> convert_to_various_artists(sqlite::Connection& connection, std::int64_t album,
                                                NameCache* cache) {
    auto various = intern_artist(connection, kVariousArtists, cache);
    if (!various)
        return std::unexpected(various.error());
    std::string title;
    std::optional<std::string> folder;
    {
        auto statement = connection.prepare("SELECT title, folder FROM albums WHERE id = ?1");
        if (!statement)
            return std::unexpected(statement.error());
        if (auto bound = statement->bind(1, album); !bound)
            return std::unexpected(bound.error());
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            return std::unexpected(sqlite::mismatch_error("the album to convert is missing"));
        auto stored_title = statement->text_at(0);
        auto stored_folder = statement->optional_text_at(1);
        if (!stored_title)
            return std::unexpected(stored_title.error());
        if (!stored_folder)
            return std::unexpected(stored_folder.error());
        title = std::move(*stored_title);
        folder = std::move(*stored_folder);
    }
    std::optional<std::int64_t> other;
    {
        auto statement = connection.prepare(
            "SELECT id FROM albums WHERE title = ?1 COLLATE NOCASE AND album_artist_id = ?2 AND "
            "COALESCE(folder, '') = "
            "COALESCE(?3, '') AND id <> ?4 ORDER BY id LIMIT 1");
        if (!statement)
            return std::unexpected(statement.error());
        if (auto bound = statement->bind_all(title, *various, folder, album); !bound)
            return std::unexpected(bound.error());
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        if (*row) {
            auto id = statement->int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            other = *id;
        }
    }
    if (other) {
        if (auto moved = connection.run("UPDATE tracks SET album_id = ?1 WHERE album_id = ?2",
                                        *other, album);
            !moved) {
            return std::unexpected(moved.error());
        }
        if (auto merged = merge_album_into(connection, album, *other); !merged)
            return std::unexpected(merged.error());
        if (auto deleted = connection.run("DELETE FROM albums WHERE id = ?1", album); !deleted) {
            return std::unexpected(deleted.error());
        }
        return *other;
    }
    if (auto updated = connection.run(
            "UPDATE OR IGNORE albums SET album_artist_id = ?1 WHERE id = ?2", *various, album);
        !updated) {
        return std::unexpected(updated.error());
    }
    return album;
}

}  // namespace

std::expected<std::optional<AlbumChoice>, sqlite::Error> regroup_track_album(
    sqlite::Connection& connection, const AlbumGroupingInput& input, NameCache* cache) {
    const std::string title = album_group_key(input.album_title);
    std::optional<std::string> album_folder;
    if (title.empty())
        album_folder = input.folder;
    std::optional<std::int32_t> album_year;
    if (!title.empty())
        album_year = input.year;

    std::string artist;
    bool from_track_artist = false;
    if (input.album_artist_tag) {
        artist = is_various_artists(*input.album_artist_tag) ? std::string(kVariousArtists)
                                                             : *input.album_artist_tag;
    } else if (input.compilation) {
        artist = kVariousArtists;
    } else if (input.artist_text) {
        artist = *input.artist_text;
        from_track_artist = true;
    } else {
        return std::optional<AlbumChoice>{};
    }
    auto artist_id = intern_artist(connection, artist, cache);
    if (!artist_id)
        return std::unexpected(artist_id.error());

    if (from_track_artist) {
        auto found = folder_album(connection, title, input);
        if (!found)
            return std::unexpected(found.error());
        if (*found) {
            auto [album, album_artist] = **found;
            bool keep = album_artist == *artist_id;
            if (!keep) {
                auto name = artist_name(connection, album_artist);
                if (!name)
                    return std::unexpected(name.error());
                keep = is_various_artists(*name);
            }
            if (!keep) {
                auto tagged = has_album_artist_tag(connection, album, input.saved_track_path);
                if (!tagged)
                    return std::unexpected(tagged.error());
                keep = *tagged;
            }
            if (!keep) {
                auto converted = convert_to_various_artists(connection, album, cache);
                if (!converted)
                    return std::unexpected(converted.error());
                album = *converted;
            }
            if (album_year) {
                if (auto updated = connection.run(
                        "UPDATE OR IGNORE albums SET year = ?1 WHERE id = ?2 AND year IS NULL",
                        std::int64_t{*album_year}, album);
                    !updated) {
                    return std::unexpected(updated.error());
                }
            }
            auto statement = connection.prepare("SELECT album_artist_id FROM albums WHERE id = ?1");
            if (!statement)
                return std::unexpected(statement.error());
            if (auto bound = statement->bind(1, album); !bound)
                return std::unexpected(bound.error());
            auto row = statement->step();
            if (!row)
                return std::unexpected(row.error());
            if (!*row)
                return std::unexpected(sqlite::mismatch_error("the chosen album is missing"));
            auto chosen_artist = statement->int64_at(0);
            if (!chosen_artist)
                return std::unexpected(chosen_artist.error());
            return std::optional(AlbumChoice{album, *chosen_artist});
        }
    }
    auto album =
        find_or_create_album(connection, title, *artist_id, album_year, album_folder, cache);
    if (!album)
        return std::unexpected(album.error());
    return std::optional(AlbumChoice{*album, *artist_id});
}

}  // namespace zuno::store::catalog
