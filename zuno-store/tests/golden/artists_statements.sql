-- page: sort 0, asc
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY COALESCE(a.sort_name, a.name) COLLATE NOCASE ASC, a.id ASC LIMIT ?2 OFFSET ?3;

-- page: sort 0, desc
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY COALESCE(a.sort_name, a.name) COLLATE NOCASE DESC, a.id DESC LIMIT ?2 OFFSET ?3;

-- page: sort 1, asc
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY track_count ASC, a.id ASC LIMIT ?2 OFFSET ?3;

-- page: sort 1, desc
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY track_count DESC, a.id DESC LIMIT ?2 OFFSET ?3;

-- count
SELECT COUNT(*) FROM (WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id);

-- page: sort 0, asc, liked
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY COALESCE(a.sort_name, a.name) COLLATE NOCASE ASC, a.id ASC LIMIT ?2 OFFSET ?3;

-- page: sort 0, desc, liked
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY COALESCE(a.sort_name, a.name) COLLATE NOCASE DESC, a.id DESC LIMIT ?2 OFFSET ?3;

-- page: sort 1, asc, liked
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY track_count ASC, a.id ASC LIMIT ?2 OFFSET ?3;

-- page: sort 1, desc, liked
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY track_count DESC, a.id DESC LIMIT ?2 OFFSET ?3;

-- page: sort 2, asc, liked
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY f.created_at ASC, a.id ASC LIMIT ?2 OFFSET ?3;

-- page: sort 2, desc, liked
WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id ORDER BY f.created_at DESC, a.id DESC LIMIT ?2 OFFSET ?3;

-- count, liked
SELECT COUNT(*) FROM (WITH links AS (
SELECT artist_id, track_id FROM track_artists WHERE role IN ('main', 'feat')
UNION
SELECT al.album_artist_id, t.id FROM tracks t
JOIN albums al ON al.id = t.album_id
)
SELECT a.id AS artist_id, a.name AS artist, a.sort_name AS sort_name,
COALESCE((SELECT p.photo_hash FROM artist_profile p
WHERE p.artist_id = a.id AND p.photo_hash IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)), MAX(t.cover_hash), '') AS cover_hash,
COUNT(DISTINCT t.id) AS track_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id = a.id THEN al.id END) AS album_count,
COUNT(DISTINCT CASE WHEN al.album_artist_id IS NOT a.id THEN al.id END) AS appears_on_count,
COALESCE(SUM(t.duration_ms), 0) AS duration_ms
FROM artists a
JOIN favorites f ON f.entity = 'artist' AND f.entity_id = a.id
JOIN links l ON l.artist_id = a.id
JOIN tracks t ON t.id = l.track_id AND t.missing_since IS NULL AND t.root_offline = 0 AND (?4 IS NULL OR EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id
WHERE tg.track_id = t.id AND g.name = ?4 COLLATE NOCASE))
AND (?5 IS NULL OR t.year >= ?5) AND (?6 IS NULL OR t.year <= ?6)
LEFT JOIN albums al ON al.id = t.album_id
WHERE (?1 IS NULL OR a.name LIKE ?1 ESCAPE '\')
GROUP BY a.id);

