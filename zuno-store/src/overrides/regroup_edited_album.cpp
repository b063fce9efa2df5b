/*
 * Gives the tracks whose album is pending in an EditBatch a new album and folds albums emptied by
 * this into the ones their tracks moved to. It works in passes: detach all pending tracks, choose
 * an album for each, then merge. The batch is emptied along the way, so it can take further edits
 * afterwards.
 */
#include <algorithm>

#include "catalog/albums.hpp"
#include "overrides/field_edits.hpp"
#include "overrides/track_reads.hpp"

namespace zuno::store::overrides {

namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

}  // namespace

Result<void> regroup_edited_album(sqlite::StatementCache& statements, EditBatch& batch) {
    // All tracks are detached before any is regrouped, so no pending track still counts as a
    // member of its old album while the others are placed. The old album id survives in
    // PendingAlbum::previous_album.
    for (std::int64_t track : batch.pending_tracks) {
        if (auto done = statements.run("UPDATE tracks SET album_id = NULL WHERE id = ?1", track);
            !done)
            return done;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> moves;
    for (std::int64_t track : batch.pending_tracks) {
        // extract takes the entry out of the map, so a track listed twice is regrouped only the
        // first time.
        auto pending = batch.pending_albums.extract(track);
        if (pending.empty())
            continue;
        const PendingAlbum& album = pending.mapped();

        catalog::AlbumGroupingInput input;
        auto stored = sqlite::one_row(
            statements, "SELECT dir, year, compilation FROM tracks WHERE id = ?1", kNoTrackRow,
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

        auto artists = main_artist_names(statements, track);
        if (!artists)
            return std::unexpected(artists.error());

        input.album_title = album.album_title;
        input.album_artist_tag = album.album_artist;
        if (!artists->empty())
            input.artist_text = join_names(*artists);
        auto choice = catalog::regroup_track_album(statements, input, batch.names);
        if (!choice)
            return std::unexpected(choice.error());
        // Stays empty when no album was chosen; the track then keeps a null album_id and records
        // no move.
        std::optional<std::int64_t> album_id;
        if (*choice)
            album_id = (*choice)->album_id;
        if (auto done =
                statements.run("UPDATE tracks SET album_id = ?1 WHERE id = ?2", album_id, track);
            !done)
            return done;
        // Only a real change of album is recorded, and each pair once: ten tracks going from album
        // 4 to 7 leave a single {4, 7}.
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
            statements, "SELECT EXISTS (SELECT 1 FROM tracks WHERE album_id = ?1)", kNoTrackRow,
            from);
        if (!exists)
            return std::unexpected(exists.error());
        // Checked only after every track is placed, since a later one may have landed in the old
        // album again. If track 10 went from 4 to 7 but track 11 came back to 4, album 4 still has
        // a track and is not merged.
        if (*exists == 0) {
            if (auto merged = catalog::merge_album_into(statements.connection(), from, into);
                !merged)
                return merged;
        }
    }
    return {};
}

}  // namespace zuno::store::overrides
