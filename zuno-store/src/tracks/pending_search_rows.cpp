#include "tracks/pending_search_rows.hpp"

#include <string_view>

#include "tracks/lookup_lists.hpp"

namespace zuno::store::tracks {

std::expected<void, sqlite::Error> list_pending_search_rows(sqlite::StatementCache& statements,
                                                            std::int64_t track_id) {
    return statements.run("INSERT OR IGNORE INTO search_rows_pending (track_id) VALUES (?1)",
                          track_id);
}

std::expected<void, sqlite::Error> write_pending_search_rows(sqlite::StatementCache& statements) {
    // The listed tracks' rows changed: the lookup lists are brought up to date for them too.
    if (auto done = refresh_lookup_lists(statements, LookupListTracks::Pending); !done)
        return done;
    // A listed track whose rows were written during the call (an album renamed, an override put
    // back) has them already; they are written again from the same source.
    for (const std::string_view sql : {
             "DELETE FROM tracks_fts WHERE rowid IN (SELECT track_id FROM search_rows_pending)",
             "DELETE FROM tracks_trigram WHERE rowid IN (SELECT track_id FROM "
             "search_rows_pending)",
             "INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, "
             "composer) SELECT id, title, artists, album, album_artist, genre, composer FROM "
             "track_search_source WHERE id IN (SELECT track_id FROM search_rows_pending)",
             "INSERT INTO tracks_trigram (rowid, text) SELECT id, title || ' ' || artists || ' ' "
             "|| album || ' ' || album_artist FROM track_search_source WHERE id IN (SELECT "
             "track_id FROM search_rows_pending)",
             "DELETE FROM search_rows_pending",
         }) {
        if (auto done = statements.run(sql); !done)
            return done;
    }
    return {};
}

}  // namespace zuno::store::tracks
