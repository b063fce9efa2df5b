// The two lists of tracks a lookup may still want, the list of artists with an id to look up and
// the tracks whose lyrics are not indexed yet, as the store keeps them, and the same rows read
// from their sources: the statements a test compares them with.
#pragma once

#include <string_view>

namespace zuno::store::testing {

// The present titled tracks without an accepted match, each with the time of its lookup.
inline constexpr std::string_view kPlainMatchUnsettled =
    "SELECT t.id, (SELECT mt.tried_at FROM online_match_tried mt WHERE mt.track_id = t.id)"
    " FROM tracks t WHERE t.missing_since IS NULL AND t.root_offline = 0"
    " AND TRIM(t.title) <> '' AND NOT EXISTS (SELECT 1 FROM online_matches m"
    " WHERE m.entity = 'track' AND m.local_id = t.id AND m.status IN ('auto', 'confirmed'))"
    " ORDER BY t.id";
inline constexpr std::string_view kKeptMatchUnsettled =
    "SELECT track_id, tried_at FROM online_match_unsettled ORDER BY track_id";

// The present titled tracks not turned down and without lyrics that end the want, each with the
// time of its lyrics attempt.
inline constexpr std::string_view kPlainLyricsWanted =
    "SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics'"
    " AND x.subject_id = t.id) FROM tracks t WHERE t.missing_since IS NULL"
    " AND t.root_offline = 0 AND TRIM(t.title) <> '' AND NOT EXISTS (SELECT 1 FROM"
    " lyrics_online_skip s WHERE s.track_id = t.id) AND NOT EXISTS (SELECT 1 FROM lyrics l"
    " WHERE l.track_id = t.id AND (l.source IN ('user', 'online') OR l.kind <> 'plain'))"
    " ORDER BY t.id";
inline constexpr std::string_view kKeptLyricsWanted =
    "SELECT track_id, tried_at FROM enrich_lyrics_wanted ORDER BY track_id";

// The artists with an id of their own or from an accepted match where they are the first main
// artist, each with the time of its information attempt.
inline constexpr std::string_view kPlainArtistsWithMbid =
    "SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'"
    " AND x.subject_id = a.id) FROM artists a WHERE (a.mb_artist_id IS NOT NULL"
    " AND a.mb_artist_id <> '') OR EXISTS (SELECT 1 FROM online_matches m JOIN track_artists ta"
    " ON ta.track_id = m.local_id AND ta.artist_id = a.id AND ta.role = 'main'"
    " AND ta.position = 0 WHERE m.entity = 'track' AND m.status IN ('auto', 'confirmed')"
    " AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '') ORDER BY a.id";
inline constexpr std::string_view kKeptArtistsWithMbid =
    "SELECT artist_id, tried_at FROM enrich_artists_with_mbid ORDER BY artist_id";

// The tracks with a lyrics row and no row in the lyrics index.
inline constexpr std::string_view kPlainLyricsPending =
    "SELECT DISTINCT l.track_id FROM lyrics l WHERE l.track_id NOT IN"
    " (SELECT rowid FROM lyrics_fts) ORDER BY l.track_id";
inline constexpr std::string_view kKeptLyricsPending =
    "SELECT track_id FROM lyrics_pending ORDER BY track_id";

}  // namespace zuno::store::testing
