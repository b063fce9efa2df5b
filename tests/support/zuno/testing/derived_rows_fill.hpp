#pragma once
// Bulk writes with the schema's triggers set aside, and what those triggers keep written once at
// the end from its sources: the search indexes, the shown artist and album texts on the track
// rows, the play statistics and the tracks a match or lyrics lookup may still want. The triggers
// stay in the schema, untouched; only the writing connection stops firing them. Writing a large
// library row by row with the triggers on rewrites each track's search rows and texts several times
// (its row, then each link, then its genre), which is most of the time such a build takes.
#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/testing/lookup_list_rows.hpp"

namespace zuno::testing {

// Every trigger of the schema, with what the fill below writes in its place. A trigger missing
// here may keep something the fill does not write: building fails, naming it.
inline const std::set<std::string>& triggers_the_fill_replaces() {
    static const std::set<std::string> names = {
        // tracks_fts, from track_search_source
        "trg_tracks_fts_insert", "trg_tracks_fts_update", "trg_tracks_fts_delete",
        "trg_track_artists_fts_insert", "trg_track_artists_fts_delete",
        "trg_track_genres_fts_insert", "trg_track_genres_fts_delete", "trg_albums_fts_update",
        "trg_artists_fts_update", "trg_genres_fts_update",
        // tracks_trigram, from track_search_source
        "trg_tracks_tri_insert", "trg_tracks_tri_update", "trg_tracks_tri_delete",
        "trg_track_artists_tri_insert", "trg_track_artists_tri_delete", "trg_albums_tri_update",
        "trg_artists_tri_update",
        // tracks.album_title and tracks.artist_text
        "trg_tracks_album_title_insert", "trg_tracks_album_title_update",
        "trg_albums_album_title_update", "trg_track_artists_text_insert",
        "trg_track_artists_text_delete", "trg_artists_text_rename",
        // track_play_stats, from play_events
        "trg_play_events_stats_insert", "trg_play_events_stats_delete",
        "trg_play_events_stats_update",
        // online_match_unsettled, from online_matches and online_match_tried (and tracks gone)
        "trg_match_unsettled_track_delete", "trg_match_unsettled_accepted_insert",
        "trg_match_unsettled_accepted_delete", "trg_match_unsettled_accepted_update",
        "trg_match_unsettled_tried_insert", "trg_match_unsettled_tried_update",
        "trg_match_unsettled_tried_delete",
        // enrich_lyrics_wanted, from lyrics, lyrics_online_skip and enrich_tried (and tracks gone)
        "trg_lyrics_wanted_track_delete", "trg_lyrics_wanted_lyrics_insert",
        "trg_lyrics_wanted_lyrics_update", "trg_lyrics_wanted_lyrics_delete",
        "trg_lyrics_wanted_skip_insert", "trg_lyrics_wanted_skip_update",
        "trg_lyrics_wanted_skip_delete", "trg_lyrics_wanted_tried_insert",
        "trg_lyrics_wanted_tried_update", "trg_lyrics_wanted_tried_delete",
        // enrich_artists_with_mbid, from artists, track_artists, online_matches and enrich_tried
        "trg_artists_with_mbid_credit_insert", "trg_artists_with_mbid_credit_delete",
        "trg_artists_with_mbid_credit_update", "trg_artists_with_mbid_match_insert",
        "trg_artists_with_mbid_match_delete", "trg_artists_with_mbid_match_update",
        "trg_artists_with_mbid_artist_insert", "trg_artists_with_mbid_artist_update",
        "trg_artists_with_mbid_artist_delete", "trg_artists_with_mbid_tried_insert",
        "trg_artists_with_mbid_tried_update", "trg_artists_with_mbid_tried_delete",
        // lyrics_pending, from lyrics and the lyrics index
        "trg_lyrics_pending_lyrics_insert", "trg_lyrics_pending_lyrics_delete",
        "trg_lyrics_pending_lyrics_move", "trg_lyrics_pending_index_insert",
        "trg_lyrics_pending_index_delete",
        // Deletes only: a bulk write deletes no track, album, artist or lyrics row.
        "trg_lyrics_fts_insert", "trg_lyrics_fts_update", "trg_lyrics_fts_delete",
        "trg_online_matches_track_delete", "enrich_tried_track_gone", "enrich_tried_album_gone",
        "enrich_tried_artist_gone"};
    return names;
}

inline void run_fill_step(store::sqlite::Connection& db, const std::string& sql, const char* what) {
    if (auto done = db.exec(sql); !done)
        throw std::runtime_error(std::string(what) + ": " + done.error().text());
}

inline bool schema_has(store::sqlite::Connection& db, const std::string& sql) {
    auto found = store::sqlite::collect_rows(db, sql, store::sqlite::column<std::int64_t>(0));
    if (!found)
        throw std::runtime_error(sql + ": " + found.error().text());
    return !found->empty() && found->front() > 0;
}

// Stops `db` from firing triggers, after checking that the fill knows every one of them. Call it
// before preparing the statements that write.
inline void set_triggers_aside(store::sqlite::Connection& db) {
    auto names = store::sqlite::collect_rows(
        db, "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name",
        store::sqlite::column<std::string>(0));
    if (!names)
        throw std::runtime_error("trigger names: " + names.error().text());
    for (const auto& name : *names)
        if (!triggers_the_fill_replaces().contains(name))
            throw std::runtime_error("the bulk fill does not know what trigger " + name +
                                     " keeps: teach zuno/testing/derived_rows_fill.hpp");
    int enabled = -1;
    if (sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &enabled) != SQLITE_OK ||
        enabled != 0)
        throw std::runtime_error("cannot set the triggers aside");
}

// The lists written again whole from their sources, on a schema that has them (the artists'
// list is kept by triggers alone, and written again here after a bulk write that set them aside).
// The store's writers of track rows keep them for the tracks they write; a test that writes track
// rows with its own statements calls this after them.
inline void refill_lookup_lists(store::sqlite::Connection& db) {
    if (!schema_has(db,
                    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                    "'online_match_unsettled'"))
        return;
    run_fill_step(db, "DELETE FROM online_match_unsettled", "tracks to match");
    run_fill_step(db,
                  std::string("INSERT INTO online_match_unsettled (track_id, tried_at) ") +
                      kMatchListRows + " ORDER BY t.id",
                  "tracks to match");
    run_fill_step(db, "DELETE FROM enrich_lyrics_wanted", "tracks wanting lyrics");
    run_fill_step(db,
                  std::string("INSERT INTO enrich_lyrics_wanted (track_id, tried_at) ") +
                      kLyricsListRows + " ORDER BY t.id",
                  "tracks wanting lyrics");
    if (!schema_has(db,
                    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                    "'enrich_artists_with_mbid'"))
        return;
    run_fill_step(db, "DELETE FROM enrich_artists_with_mbid", "artists with an id");
    run_fill_step(db,
                  std::string("INSERT INTO enrich_artists_with_mbid (artist_id, tried_at) ") +
                      kArtistListRows + " ORDER BY a.id",
                  "artists with an id");
}

// Writes what the set-aside triggers would have kept, with the statements the migrations fill
// them with, for the parts the schema at hand has, then lets `db` fire triggers again.
inline void fill_derived_rows(store::sqlite::Connection& db) {
    const auto has_table = [&](const char* name) {
        return schema_has(db, std::string("SELECT count(*) FROM sqlite_master WHERE type = "
                                          "'table' AND name = '") +
                                  name + "'");
    };
    if (schema_has(db,
                   "SELECT count(*) FROM pragma_table_info('tracks') WHERE name = "
                   "'artist_text'"))
        run_fill_step(db, R"(UPDATE tracks SET
    artist_text = COALESCE((
        SELECT group_concat(name, ', ') FROM (
            SELECT a.name AS name
            FROM track_artists ta
            JOIN artists a ON a.id = ta.artist_id
            WHERE ta.track_id = tracks.id AND ta.role = 'main'
            ORDER BY ta.position, a.id
        )
    ), ''),
    album_title = COALESCE((SELECT al.title FROM albums al WHERE al.id = tracks.album_id), ''))",
                      "shown texts");
    run_fill_step(db,
                  "INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, "
                  "composer) SELECT id, title, artists, album, album_artist, genre, composer FROM "
                  "track_search_source ORDER BY id",
                  "full-text index");
    if (has_table("tracks_trigram"))
        run_fill_step(db,
                      "INSERT INTO tracks_trigram (rowid, text) SELECT id, title || ' ' || "
                      "artists || ' ' || album || ' ' || album_artist FROM track_search_source "
                      "ORDER BY id",
                      "trigram index");
    if (has_table("track_play_stats"))
        run_fill_step(db,
                      "INSERT INTO track_play_stats (track_id, play_count, skip_count, "
                      "last_played_at) SELECT track_id, SUM(counted), SUM(skipped), MAX(CASE WHEN "
                      "counted = 1 THEN started_at END) FROM play_events GROUP BY track_id",
                      "play statistics");
    if (has_table("lyrics_pending")) {
        run_fill_step(db, "DELETE FROM lyrics_pending", "pending lyrics");
        run_fill_step(db,
                      "INSERT INTO lyrics_pending (track_id) SELECT DISTINCT l.track_id FROM "
                      "lyrics l WHERE l.track_id NOT IN (SELECT id FROM lyrics_fts_docsize) "
                      "ORDER BY l.track_id",
                      "pending lyrics");
    }
    refill_lookup_lists(db);
    int enabled = -1;
    if (sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &enabled) != SQLITE_OK ||
        enabled != 1)
        throw std::runtime_error("cannot put the triggers back");
}

}  // namespace zuno::testing
