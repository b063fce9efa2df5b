#pragma once
// The rows of the lists of tracks a match or lyrics lookup may still want, and of the artists an
// information lookup may want, as the migrations fill them, for the tests that write rows with
// their own statements.
#include <string>

namespace zuno::testing {

// Present titled tracks that may still want a match or lyrics lookup, each with the time of its
// last lookup.
inline constexpr const char* kMatchListRows =
    "SELECT t.id, (SELECT mt.tried_at FROM online_match_tried mt WHERE mt.track_id = t.id) FROM "
    "tracks t WHERE t.missing_since IS NULL AND t.root_offline = 0 AND TRIM(t.title) <> '' AND "
    "NOT EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track' AND m.local_id = t.id "
    "AND m.status IN ('auto', 'confirmed'))";
inline constexpr const char* kLyricsListRows =
    "SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics' AND "
    "x.subject_id = t.id) FROM tracks t WHERE t.missing_since IS NULL AND t.root_offline = 0 AND "
    "TRIM(t.title) <> '' AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = "
    "t.id) AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id AND (l.source IN "
    "('user', 'online') OR l.kind <> 'plain'))";

// Artists with a MusicBrainz id to look their information up with (their own, or an accepted
// match's of a track where they are the first main artist), each with the time of its last
// lookup. Kept by the schema's triggers alone: no writer of track rows changes it.
inline constexpr const char* kArtistListRows =
    "SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info' AND "
    "x.subject_id = a.id) FROM artists a WHERE (a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> "
    "'') OR EXISTS (SELECT 1 FROM track_artists ta JOIN online_matches m ON m.entity = 'track' AND "
    "m.local_id = ta.track_id WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0 "
    "AND m.status IN ('auto', 'confirmed') AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')";

// Triggers of one connection alone (TEMP), for a test that writes track rows one by one with its
// own statements on it: each row it inserts or changes is brought into the lists as the store's
// writers would bring it, while the store's own connections stay without them. Needs a schema
// with the lists.
inline std::string hand_written_tracks_triggers_sql() {
    const auto refresh = [](const char* ids) {
        return std::string("DELETE FROM online_match_unsettled WHERE track_id IN (") + ids +
               "); INSERT INTO online_match_unsettled (track_id, tried_at) " + kMatchListRows +
               " AND t.id IN (" + ids + "); DELETE FROM enrich_lyrics_wanted WHERE track_id IN (" +
               ids + "); INSERT INTO enrich_lyrics_wanted (track_id, tried_at) " + kLyricsListRows +
               " AND t.id IN (" + ids + "); ";
    };
    return "CREATE TEMP TRIGGER IF NOT EXISTS hand_written_track_insert AFTER INSERT ON "
           "main.tracks BEGIN " +
           refresh("NEW.id") +
           "END; CREATE TEMP TRIGGER IF NOT EXISTS hand_written_track_update AFTER UPDATE OF id, "
           "title, "
           "missing_since, root_offline ON main.tracks BEGIN " +
           refresh("OLD.id, NEW.id") + "END;";
}

}  // namespace zuno::testing
