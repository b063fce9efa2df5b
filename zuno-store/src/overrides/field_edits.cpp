/*
 * Writes the edits of one track into its catalogue rows and notes which tracks need a new album.
 * Most fields are written at once; an album title is only remembered, because the album link
 * itself is changed later by the regroup. When an edited field can move the track, an entry in the
 * batch collects the title, the album artist and the album it had before. The batch is shared by
 * the tracks of one operation, so it also saves repeated name lookups. An error returns midway
 * with earlier statements already run, and undoing them is left to the caller's transaction.
 */
#include "overrides/field_edits.hpp"
#include "overrides/track_reads.hpp"

namespace zuno::store::overrides {

namespace {

// The same type the header spells out in full, so the definitions below match its declarations.
template <class T>
using Result = std::expected<T, sqlite::Error>;

}  // namespace

// Guards the `std::get` calls in `write_edit`, which would throw on a value of another kind.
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

// Replaces all artists the track has in one role, leaving its other roles alone. The old rows go
// first, so an empty `names` simply clears the role.
Result<void> replace_track_artist_role(sqlite::StatementCache& statements, EditBatch& batch,
                                       std::string_view role, std::span<const std::string> names,
                                       std::int64_t track_id) {
    if (auto done = statements.run("DELETE FROM track_artists WHERE track_id = ?1 AND role = ?2",
                                   track_id, role);
        !done)
        return done;
    std::int64_t position = 0;
    for (const auto& name : names) {
        std::int64_t artist_id = 0;
        // Found by exact spelling; a name is interned at most once per batch while the map keeps
        // it.
        if (auto found = batch.artist_ids.find(name); found != batch.artist_ids.end()) {
            artist_id = found->second;
        } else {
            auto interned = catalog::intern_artist(statements, name, batch.names);
            if (!interned)
                return std::unexpected(interned.error());
            artist_id = *interned;
            batch.artist_ids.emplace(name, artist_id);
        }
        if (auto done = statements.run("INSERT OR IGNORE INTO track_artists (track_id, "
                                       "artist_id, role, position) VALUES (?1, ?2, ?3, ?4)",
                                       track_id, artist_id, role, position);
            !done)
            return done;
        // Counts the names, not the rows inserted, so a row the insert ignores leaves a gap in the
        // positions and the order of the rest holds.
        ++position;
    }
    return {};
}

namespace {

// What the edits of one call say about the track's album.
struct AlbumEdits {
    bool regroup = false;                     // a field that moves the track was edited
    std::optional<std::string> title;         // the last album edit
    // Needed beside the text below: an edit that empties the album artist and no such edit at all
    // both leave that text unset, yet only the second may fall back to older values.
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
Result<void> write_genres(sqlite::StatementCache& statements, EditBatch& batch,
                          std::int64_t track_id, const std::vector<std::string>& names) {
    // Removes the old links first, so genres missing from the new list do not linger.
    if (auto done = statements.run("DELETE FROM track_genres WHERE track_id = ?1", track_id); !done)
        return done;
    for (const auto& name : names) {
        std::int64_t genre_id = 0;
        if (auto found = batch.genre_ids.find(name); found != batch.genre_ids.end()) {
            genre_id = found->second;
        } else {
            auto interned = catalog::intern_genre(statements, name, batch.names);
            if (!interned)
                return std::unexpected(interned.error());
            genre_id = *interned;
            batch.genre_ids.emplace(name, genre_id);
        }
        if (auto done = statements.run(
                "INSERT OR IGNORE INTO track_genres (track_id, genre_id) VALUES (?1, ?2)", track_id,
                genre_id);
            !done)
            return done;
    }
    // Comes last, after every link is written, and keeps the joined text in step with them.
    return statements.run("UPDATE tracks SET genre_text = ?1 WHERE id = ?2",
                          names.empty() ? std::optional<std::string>{}
                                        : std::optional<std::string>(join_names(names)),
                          track_id);
}

// A number that is not set clears the column. The value must already be known to hold a number.
Result<void> write_number(sqlite::StatementCache& statements, std::string_view sql,
                          const OverrideValue& value, std::int64_t track_id) {
    return statements.run(sql, std::get<OverrideNumber>(value).value, track_id);
}

// Writes one edit whose value fits its field; album and album artist edits are also noted for the
// regroup.
Result<void> write_edit(sqlite::StatementCache& statements, EditBatch& batch, std::int64_t track_id,
                        const FieldEdit& edit, AlbumEdits& album) {
    switch (edit.field) {
        case OverrideField::Title:
            // The sort title is overwritten together with the title, even when the edit carries
            // none, so an old one cannot outlive its title.
            return statements.run("UPDATE tracks SET title = ?1, sort_title = ?2 WHERE id = ?3",
                                  std::get<OverrideText>(edit.value).value, edit.sort_title,
                                  track_id);
        case OverrideField::Artists:
            return replace_track_artist_role(statements, batch, "main",
                                             std::get<OverrideList>(edit.value).values, track_id);
        case OverrideField::Album:
            // No row is written here. With several album edits in one call the last one wins.
            album.title = std::get<OverrideText>(edit.value).value;
            return {};
        case OverrideField::AlbumArtist: {
            const auto& text = std::get<OverrideText>(edit.value).value;
            std::vector<std::string> names;
            // An empty text gives no names, so the call below only deletes the track's own album
            // artist rows.
            if (!text.empty())
                names.push_back(text);
            album.album_artist_seen = true;
            album.album_artist = text.empty() ? std::nullopt : std::optional<std::string>(text);
            return replace_track_artist_role(statements, batch, "album_artist", names, track_id);
        }
        case OverrideField::Year:
            return write_number(statements, "UPDATE tracks SET year = ?1 WHERE id = ?2", edit.value,
                                track_id);
        case OverrideField::Genres:
            return write_genres(statements, batch, track_id,
                                std::get<OverrideList>(edit.value).values);
        case OverrideField::TrackNo:
            return write_number(statements, "UPDATE tracks SET track_no = ?1 WHERE id = ?2",
                                edit.value, track_id);
        case OverrideField::DiscNo:
            return write_number(statements, "UPDATE tracks SET disc_no = ?1 WHERE id = ?2",
                                edit.value, track_id);
        case OverrideField::Compilation:
            return statements.run("UPDATE tracks SET compilation = ?1 WHERE id = ?2",
                                  std::int64_t{std::get<OverrideFlag>(edit.value).value ? 1 : 0},
                                  track_id);
    }
    return {};
}

// Records the track for the album regroup: each part from this call's edits, else from the
// batch's earlier entry for the track, else from the catalogue as it stands.
Result<void> record_regroup(sqlite::StatementCache& statements, EditBatch& batch,
                            std::int64_t track_id, const AlbumEdits& album) {
    // An entry exists when an earlier call of the same batch already recorded this track.
    const auto existing = batch.pending_albums.find(track_id);
    const bool had_entry = existing != batch.pending_albums.end();
    PendingAlbum entry;
    if (album.title) {
        entry.album_title = *album.title;
    } else if (had_entry) {
        // The earlier title may not be in the catalogue yet, so the entry has to win over a fresh
        // read. If one call sets the album to "A" and the next only the year, the title stays "A".
        entry.album_title = existing->second.album_title;
    } else {
        auto title = read_field_value(statements, track_id, OverrideField::Album, false);
        if (!title)
            return std::unexpected(title.error());
        entry.album_title = std::get<OverrideText>(*title).value;
    }
    // Tests the flag rather than the text, so an album artist just emptied stays empty instead of
    // being taken from the earlier entry.
    if (album.album_artist_seen) {
        entry.album_artist = album.album_artist;
    } else if (had_entry) {
        entry.album_artist = existing->second.album_artist;
    } else {
        // Passing true asks only for an album artist the track names itself, which is what the
        // entry holds.
        auto artist = read_field_value(statements, track_id, OverrideField::AlbumArtist, true);
        if (!artist)
            return std::unexpected(artist.error());
        const auto& name = std::get<OverrideText>(*artist).value;
        if (!name.empty())
            entry.album_artist = name;
    }
    // Keeps the album from before the first edit in the batch. On the first recording it is read
    // from the track, whose `album_id` none of the edits above change.
    if (had_entry) {
        entry.previous_album = existing->second.previous_album;
    } else {
        auto previous =
            track_number(statements, "SELECT album_id FROM tracks WHERE id = ?1", track_id);
        if (!previous)
            return std::unexpected(previous.error());
        entry.previous_album = *previous;
    }
    batch.pending_albums.insert_or_assign(track_id, std::move(entry));
    // Pushed only with a new entry, so the list holds each track once and in first-recorded order,
    // which the unordered map cannot give.
    if (!had_entry)
        batch.pending_tracks.push_back(track_id);
    return {};
}

}  // namespace

// Applies the edits in the given order, then records the track once for the regroup if any of them
// names a field that decides the album. Title, genres, track and disc number alone leave the
// batch's pending lists untouched.
Result<void> apply_track_field_edit(sqlite::StatementCache& statements, EditBatch& batch,
                                    std::int64_t track_id, std::span<const FieldEdit> edits) {
    AlbumEdits album;
    for (const auto& edit : edits) {
        // Set before the kind check, so even a skipped edit of such a field records the track,
        // with its parts taken from the earlier entry or the catalogue.
        album.regroup = album.regroup || moves_album(edit.field);
        if (!value_fits_field(edit.value, edit.field))
            continue;  // a value of the wrong kind is skipped without error
        if (auto done = write_edit(statements, batch, track_id, edit, album); !done)
            return done;
    }
    if (!album.regroup)
        return {};
    // Runs after the loop, when `album` holds the outcome of all edits; recording earlier could
    // miss a later album or album artist edit.
    return record_regroup(statements, batch, track_id, album);
}

}  // namespace zuno::store::overrides
