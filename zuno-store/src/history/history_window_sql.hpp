#pragma once
// The four statements of a history page, one per (cursor, filters) pair. They are fixed texts:
// nothing in them comes from a request. Each names `idx_play_events_started` and joins `tracks`
// with CROSS JOIN, so the plays are walked newest first through the index and each track is
// looked up by its key; the walk starts at the cursor's position (or the upper bound) and stops
// once the limit has passed the conditions.
//   ?1, ?2  the cursor's started_at and event id (null without a cursor)
//   ?3      the page size
//   ?4, ?5  the inclusive lower and exclusive upper bound of started_at
//   ?6      the LIKE pattern over title, artist text and album title, or null
#include <string_view>

namespace zuno::store::history_sql {

#define ZUNO_HISTORY_SELECT                                                             \
    "SELECT pe.id AS event_id, pe.started_at, pe.played_ms, pe.completed, pe.skipped, " \
    "pe.counted, pe.source_kind, pe.source_id, t.id "                                   \
    "FROM play_events AS pe INDEXED BY idx_play_events_started "                        \
    "CROSS JOIN tracks AS t ON t.id = pe.track_id "                                     \
    "WHERE t.missing_since IS NULL AND t.root_offline = 0 "
#define ZUNO_HISTORY_NO_CURSOR "AND ?1 IS NULL AND ?2 IS NULL "
#define ZUNO_HISTORY_CURSOR "AND (pe.started_at, pe.id) < (?1, ?2) "
#define ZUNO_HISTORY_FILTERS                                                               \
    "AND pe.started_at >= ?4 AND pe.started_at < ?5 "                                      \
    "AND (?6 IS NULL OR t.title LIKE ?6 ESCAPE '\\' OR t.artist_text LIKE ?6 ESCAPE '\\' " \
    "OR t.album_title LIKE ?6 ESCAPE '\\') "
#define ZUNO_HISTORY_ORDER "ORDER BY pe.started_at DESC, pe.id DESC LIMIT ?3"

inline constexpr std::string_view kFirstPage =
    ZUNO_HISTORY_SELECT ZUNO_HISTORY_NO_CURSOR ZUNO_HISTORY_ORDER;
inline constexpr std::string_view kNextPage =
    ZUNO_HISTORY_SELECT ZUNO_HISTORY_CURSOR ZUNO_HISTORY_ORDER;
inline constexpr std::string_view kFirstFilteredPage =
    ZUNO_HISTORY_SELECT ZUNO_HISTORY_NO_CURSOR ZUNO_HISTORY_FILTERS ZUNO_HISTORY_ORDER;
inline constexpr std::string_view kNextFilteredPage =
    ZUNO_HISTORY_SELECT ZUNO_HISTORY_CURSOR ZUNO_HISTORY_FILTERS ZUNO_HISTORY_ORDER;

#undef ZUNO_HISTORY_SELECT
#undef ZUNO_HISTORY_NO_CURSOR
#undef ZUNO_HISTORY_CURSOR
#undef ZUNO_HISTORY_FILTERS
#undef ZUNO_HISTORY_ORDER

}  // namespace zuno::store::history_sql
