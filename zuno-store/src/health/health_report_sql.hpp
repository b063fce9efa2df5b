#pragma once
// The statements of the health report. ?1 and ?2 are bound by number, as the texts show them.
#include <string_view>

namespace zuno::store::health_sql {

// The issues of roots that are not removed.
inline constexpr std::string_view kIssueTotal =
    "SELECT COUNT(*) FROM scan_issues i JOIN library_roots r ON r.id = i.root_id"
    " WHERE r.status <> 'removed'";
inline constexpr std::string_view kIssueRows =
    "SELECT i.root_id, i.path, i.reason, i.detected_at"
    " FROM scan_issues i JOIN library_roots r ON r.id = i.root_id"
    " WHERE r.status <> 'removed' ORDER BY i.path LIMIT ?1";

#define ZUNO_HEALTH_MISSING                          \
    "missing_since IS NOT NULL AND root_offline = 0" \
    " AND (forgotten_at IS NULL OR forgotten_at < missing_since)"
#define ZUNO_HEALTH_PRESENT "missing_since IS NULL AND root_offline = 0"

// The counts read the missing tracks through the index of `missing_since`: without statistics
// the planner would scan every track for them.
inline constexpr std::string_view kMissingTotal =
    "SELECT COUNT(*) FROM tracks INDEXED BY idx_tracks_missing_since WHERE " ZUNO_HEALTH_MISSING;
inline constexpr std::string_view kMissingRows =
    "SELECT id, path, title, artist_text, missing_since, size_bytes FROM tracks"
    " WHERE " ZUNO_HEALTH_MISSING " ORDER BY missing_since DESC, id LIMIT ?1";

// What the duplicate search reads of every present track, in one pass: the candidate lists are
// formed from it in memory (health/duplicate_candidates.hpp). The unary plus keeps the planner
// on the table itself: through the index of `missing_since` every present row would be a look-up.
inline constexpr std::string_view kCandidatePass =
    "SELECT id, file_key, artist_text, title FROM tracks"
    " WHERE +missing_since IS NULL AND root_offline = 0";
// The same pass over the ids from ?1 through ?2.
inline constexpr std::string_view kCandidateRange =
    "SELECT id, file_key, artist_text, title FROM tracks"
    " WHERE +missing_since IS NULL AND root_offline = 0 AND id >= ?1 AND id <= ?2";

// The candidate queries as statements, which the pass replaces. Kept for the comparison test
// that holds the pass to their rows.
// At most ?1 of the most-copied file keys.
inline constexpr std::string_view kFileKeyCandidates =
    "SELECT file_key FROM tracks WHERE " ZUNO_HEALTH_PRESENT
    " AND file_key IS NOT NULL AND file_key <> ''"
    " GROUP BY file_key HAVING COUNT(*) > 1 ORDER BY COUNT(*) DESC, file_key LIMIT ?1";

// At most ?1 (artist, title) pairs held by two or more distinct files; a track without a key is
// a file of its own.
inline constexpr std::string_view kTagCandidates =
    "SELECT lower(trim(artist_text)), lower(trim(title)) FROM tracks"
    " WHERE " ZUNO_HEALTH_PRESENT
    " AND trim(title) <> '' AND trim(artist_text) <> ''"
    " AND lower(trim(artist_text)) <> 'unknown artist'"
    " GROUP BY 1, 2"
    " HAVING COUNT(DISTINCT CASE WHEN file_key IS NULL OR file_key = '' THEN 'id:' || id"
    " ELSE file_key END) > 1"
    " LIMIT ?1";

#define ZUNO_HEALTH_MEMBER_COLUMNS \
    "id, file_key, path, title, artist_text, album_title, duration_ms, size_bytes"

// The member rows of the present tracks whose ids ?1 (one JSON array) lists, each once, by path:
// a look-up by id each (the unary plus as above).
inline constexpr std::string_view kMembersByIds =
    "SELECT " ZUNO_HEALTH_MEMBER_COLUMNS
    " FROM tracks WHERE +missing_since IS NULL"
    " AND root_offline = 0 AND id IN (SELECT value FROM json_each(?1)) ORDER BY path, id";

// The member queries as statements, kept for the comparison test as well.
// ?1: the file-key candidates as one JSON array of texts.
inline constexpr std::string_view kMembersByKey =
    "SELECT " ZUNO_HEALTH_MEMBER_COLUMNS " FROM tracks WHERE " ZUNO_HEALTH_PRESENT
    " AND file_key IN (SELECT value FROM json_each(?1)) ORDER BY path, id";
// ?1: the tag candidates as one JSON array of [artist, title] arrays.
inline constexpr std::string_view kMembersByTags =
    "SELECT t.id, t.file_key, t.path, t.title, t.artist_text, t.album_title, t.duration_ms,"
    " t.size_bytes FROM tracks t JOIN json_each(?1) j"
    " ON lower(trim(t.artist_text)) = json_extract(j.value, '$[0]')"
    " AND lower(trim(t.title)) = json_extract(j.value, '$[1]')"
    " WHERE t.missing_since IS NULL AND t.root_offline = 0 ORDER BY t.path, t.id";

// One page of present tracks after id ?1, at most ?2 of them.
// The unary plus makes it a walk along the table from id ?1 rather than a look-up per row.
inline constexpr std::string_view kIncompletePage =
    "SELECT " ZUNO_HEALTH_MEMBER_COLUMNS
    " FROM tracks WHERE +missing_since IS NULL"
    " AND root_offline = 0 AND id > ?1 ORDER BY id LIMIT ?2";
// The same rows of the ids from ?1 through ?2, in one read.
inline constexpr std::string_view kIncompleteRange =
    "SELECT " ZUNO_HEALTH_MEMBER_COLUMNS
    " FROM tracks WHERE +missing_since IS NULL"
    " AND root_offline = 0 AND id >= ?1 AND id <= ?2 ORDER BY id";
// The lowest and highest track id (0 and 0 without tracks).
inline constexpr std::string_view kTrackIdBounds =
    "SELECT COALESCE(MIN(id), 0), COALESCE(MAX(id), 0) FROM tracks";

inline constexpr std::string_view kMissingPerRoot =
    "SELECT root_id, COUNT(*) FROM tracks INDEXED BY idx_tracks_missing_since "
    "WHERE " ZUNO_HEALTH_MISSING " GROUP BY root_id";
inline constexpr std::string_view kIssuesPerRoot =
    "SELECT root_id, COUNT(*) FROM scan_issues GROUP BY root_id";
inline constexpr std::string_view kScanRuns =
    "SELECT root_id, finished_at, duration_ms, files_seen, files_read, files_saved,"
    " files_missing, issues, complete FROM scan_runs";

#undef ZUNO_HEALTH_MEMBER_COLUMNS
#undef ZUNO_HEALTH_PRESENT
#undef ZUNO_HEALTH_MISSING

}  // namespace zuno::store::health_sql
