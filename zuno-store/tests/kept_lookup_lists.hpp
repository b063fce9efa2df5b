// The two lists of tracks a lookup may still want, as the schema's triggers keep them, and the
// same rows read from their sources: the statements a test compares them with.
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

}  // namespace zuno::store::testing
