/*
 * Chooses the album for a track being saved. The title's grouping key and one artist identify the
 * album: the artist is the album-artist tag, else the various-artists name for a compilation, else
 * the track's own artist text, and with none of these there is no choice. An artist from the
 * track's own text first tries to join an album already used in the same folder, which may turn
 * that album into a various-artists one. Whatever finds no folder album goes to
 * find_or_create_album. This code opens no transaction of its own, so after an error the writes
 * already made are left to the caller.
 */
#include "catalog/albums.hpp"
#include "catalog/grouping_keys.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::catalog {
namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

// Gives the id and album artist id of the folder's album. An untitled album is matched by its own
// folder column, while a titled one has a NULL folder and is recognised by another of its tracks
// lying in the directory. IS NOT keeps the path test working when there is no saved path: a
// comparison with <> against NULL would accept no track at all.
Result<std::optional<std::pair<std::int64_t, std::int64_t>>> folder_album(
    sqlite::StatementCache& statements, const std::string& title, const AlbumGroupingInput& input) {
    // The untitled lookup is as it always was; the titled one leaves out the row of the track
    // being saved, which still points at its previous album until the caller updates it.
    const auto read = sqlite::columns<std::int64_t, std::int64_t>();
    auto row = title.empty()
                   ? sqlite::optional_row(statements,
                                          "SELECT id, album_artist_id FROM albums WHERE title = '' "
                                          "AND folder = ?1 ORDER BY id LIMIT 1",
                                          read, input.folder)
                   : sqlite::optional_row(
                         statements,
                         "SELECT al.id, al.album_artist_id FROM albums al WHERE al.title = "
                         "?1 COLLATE NOCASE "
                         "AND al.folder IS NULL AND EXISTS (SELECT 1 FROM tracks t WHERE "
                         "t.album_id = al.id "
                         "AND t.dir = ?2 AND t.path IS NOT ?3) ORDER BY al.id LIMIT 1",
                         read, title, input.folder, input.saved_track_path);
    if (!row)
        return std::unexpected(row.error());
    // No match is a success holding an empty optional, so the caller has to test the error and the
    // presence separately.
    if (!*row)
        return std::optional<std::pair<std::int64_t, std::int64_t>>{};
    const auto [id, artist] = **row;
    return std::optional(std::pair{id, artist});
}

Result<std::string> artist_name(sqlite::StatementCache& statements, std::int64_t artist_id) {
    return sqlite::one_value<std::string>(statements, "SELECT name FROM artists WHERE id = ?1",
                                          "the album artist of a folder album is missing",
                                          artist_id);
}

Result<bool> has_album_artist_tag(sqlite::StatementCache& statements, std::int64_t album_id,
                                  const std::optional<std::string>& saved_track_path) {
    auto exists = sqlite::one_value<std::int64_t>(
        statements,
        "SELECT EXISTS (SELECT 1 FROM tracks t JOIN track_artists ta ON ta.track_id = t.id WHERE "
        "t.album_id = ?1 AND "
        "ta.role = 'album_artist' AND t.path IS NOT ?2)",
        "the album-artist look-up gave no row", album_id, saved_track_path);
    if (!exists)
        return std::unexpected(exists.error());
    return *exists != 0;
}

// Returns the id of the album that holds the tracks afterwards. That is another id than the one
// passed in when a matching various-artists album already exists, so callers must go on with the
// result.
Result<std::int64_t> convert_to_various_artists(sqlite::StatementCache& statements,
                                                std::int64_t album, NameCache* cache) {
    auto various = intern_artist(statements, kVariousArtists, cache);
    if (!various)
        return std::unexpected(various.error());
    auto stored =
        sqlite::one_row(statements, "SELECT title, folder FROM albums WHERE id = ?1",
                        "the album to convert is missing",
                        sqlite::columns<std::string, std::optional<std::string>>(), album);
    if (!stored)
        return std::unexpected(stored.error());
    const auto& [title, folder] = *stored;
    // COALESCE lets two NULL folders compare as equal, which plain = would not, and treats NULL
    // and '' alike. Excluding the album's own id matters because the source row is deleted below,
    // which must not hit the merge target.
    auto found = sqlite::optional_row(
        statements,
        "SELECT id FROM albums WHERE title = ?1 COLLATE NOCASE AND album_artist_id = ?2 AND "
        "COALESCE(folder, '') = "
        "COALESCE(?3, '') AND id <> ?4 ORDER BY id LIMIT 1",
        sqlite::column<std::int64_t>(0), title, *various, folder, album);
    if (!found)
        return std::unexpected(found.error());
    const std::optional<std::int64_t> other = *found;
    if (other) {
        // The tracks move first and the row goes last, so no track is left pointing at a deleted
        // album and merge_album_into runs while both rows exist.
        if (auto moved = statements.run("UPDATE tracks SET album_id = ?1 WHERE album_id = ?2",
                                        *other, album);
            !moved) {
            return std::unexpected(moved.error());
        }
        if (auto merged = merge_album_into(statements.connection(), album, *other); !merged)
            return std::unexpected(merged.error());
        if (auto deleted = statements.run("DELETE FROM albums WHERE id = ?1", album); !deleted) {
            return std::unexpected(deleted.error());
        }
        return *other;
    }
    // With OR IGNORE a uniqueness conflict leaves the row as it was and reports no error, so
    // success here does not prove that the album artist changed.
    if (auto updated = statements.run(
            "UPDATE OR IGNORE albums SET album_artist_id = ?1 WHERE id = ?2", *various, album);
        !updated) {
        return std::unexpected(updated.error());
    }
    return album;
}

}  // namespace

std::expected<std::optional<AlbumChoice>, sqlite::Error> regroup_track_album(
    sqlite::StatementCache& statements, const AlbumGroupingInput& input, NameCache* cache) {
    const std::string title = album_group_key(input.album_title);
    // An untitled album is told apart by its folder and gets no year; a titled one gets the year
    // and no folder. An empty key in /m/x gives folder /m/x without a year, while a non-empty key
    // with year 1971 gives 1971 without a folder.
    std::optional<std::string> album_folder;
    if (title.empty())
        album_folder = input.folder;
    std::optional<std::int32_t> album_year;
    if (!title.empty())
        album_year = input.year;

    std::string artist;
    bool from_track_artist = false;
    // The tag outranks the compilation flag, and any spelling that is_various_artists accepts is
    // replaced by the one constant, so such tags share one artist row.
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
    // Interned before the folder look-up because the comparison below works on artist ids, not on
    // names.
    auto artist_id = intern_artist(statements, artist, cache);
    if (!artist_id)
        return std::unexpected(artist_id.error());

    if (from_track_artist) {
        auto found = folder_album(statements, title, input);
        if (!found)
            return std::unexpected(found.error());
        if (*found) {
            auto [album, album_artist] = **found;
            // The album stays as it is for any one of three reasons, tested in turn: same artist,
            // already various artists, or an album-artist tag on another of its tracks. If the
            // album has artist 5, the track has artist 9 and neither other reason holds, it is
            // converted; should that return album 12, the year and the result below use 12.
            bool keep = album_artist == *artist_id;
            if (!keep) {
                auto name = artist_name(statements, album_artist);
                if (!name)
                    return std::unexpected(name.error());
                keep = is_various_artists(*name);
            }
            if (!keep) {
                auto tagged = has_album_artist_tag(statements, album, input.saved_track_path);
                if (!tagged)
                    return std::unexpected(tagged.error());
                keep = *tagged;
            }
            if (!keep) {
                auto converted = convert_to_various_artists(statements, album, cache);
                if (!converted)
                    return std::unexpected(converted.error());
                album = *converted;
            }
            // Only a missing year is filled in, so a year already stored stays even when this
            // track carries another one.
            if (album_year) {
                if (auto updated = statements.run(
                        "UPDATE OR IGNORE albums SET year = ?1 WHERE id = ?2 AND year IS NULL",
                        std::int64_t{*album_year}, album);
                    !updated) {
                    return std::unexpected(updated.error());
                }
            }
            // Read back from the row, since the album may have kept its artist, been converted, or
            // been left unchanged by an ignored update.
            auto chosen_artist = sqlite::one_value<std::int64_t>(
                statements, "SELECT album_artist_id FROM albums WHERE id = ?1",
                "the chosen album is missing", album);
            if (!chosen_artist)
                return std::unexpected(chosen_artist.error());
            return std::optional(AlbumChoice{album, *chosen_artist});
        }
    }
    auto album =
        find_or_create_album(statements, title, *artist_id, album_year, album_folder, cache);
    if (!album)
        return std::unexpected(album.error());
    return std::optional(AlbumChoice{*album, *artist_id});
}

std::expected<std::optional<AlbumChoice>, sqlite::Error> regroup_track_album(
    sqlite::Connection& connection, const AlbumGroupingInput& input, NameCache* cache) {
    // The statements live for this one call only; a caller saving many tracks keeps them compiled
    // by passing its own cache to the other overload.
    sqlite::StatementCache statements(connection);
    return regroup_track_album(statements, input, cache);
}

}  // namespace zuno::store::catalog
