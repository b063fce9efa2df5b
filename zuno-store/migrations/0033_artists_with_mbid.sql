-- The artists that have a MusicBrainz id to look their information up with: their own, or one
-- from an accepted ('auto' or 'confirmed') match of a track where they are the first main artist.
-- Each holds the time of its last artist-information lookup (NULL when never looked up). Finding
-- the next artist to look up walks this short list in artist order and tests only the listed
-- artists for being hidden or without a present track, instead of probing every artist's tracks
-- and their matches. What decides a row (artists, their credits, matches) is kept by the triggers
-- below, none of which reads or follows a track's own row.
CREATE TABLE enrich_artists_with_mbid (
    artist_id INTEGER PRIMARY KEY,
    tried_at INTEGER
) STRICT;

INSERT INTO enrich_artists_with_mbid (artist_id, tried_at)
SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'
    AND x.subject_id = a.id)
FROM artists a
WHERE (a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
    OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
        ON m.entity = 'track' AND m.local_id = ta.track_id
        WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
            AND m.status IN ('auto', 'confirmed')
            AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')
ORDER BY a.id;

-- A first-main credit of a track with an accepted match that has an artist id lists its artist.
CREATE TRIGGER trg_artists_with_mbid_credit_insert AFTER INSERT ON track_artists
WHEN NEW.role = 'main' AND NEW.position = 0
    AND EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track'
        AND m.local_id = NEW.track_id AND m.status IN ('auto', 'confirmed')
        AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')
BEGIN
    INSERT OR IGNORE INTO enrich_artists_with_mbid (artist_id, tried_at)
    SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'
        AND x.subject_id = a.id)
    FROM artists a WHERE a.id = NEW.artist_id;
END;

-- A first-main credit that goes takes its artist out when nothing else gives it an id.
CREATE TRIGGER trg_artists_with_mbid_credit_delete AFTER DELETE ON track_artists
WHEN OLD.role = 'main' AND OLD.position = 0
BEGIN
    DELETE FROM enrich_artists_with_mbid
    WHERE artist_id = OLD.artist_id
        AND NOT EXISTS (SELECT 1 FROM artists a WHERE a.id = OLD.artist_id
            AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
                OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
                    ON m.entity = 'track' AND m.local_id = ta.track_id
                    WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
                        AND m.status IN ('auto', 'confirmed')
                        AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')));
END;

-- A credit that changes: both of its artists are looked at afresh.
CREATE TRIGGER trg_artists_with_mbid_credit_update
AFTER UPDATE OF track_id, artist_id, role, position ON track_artists
BEGIN
    DELETE FROM enrich_artists_with_mbid
    WHERE artist_id IN (OLD.artist_id, NEW.artist_id)
        AND NOT EXISTS (SELECT 1 FROM artists a WHERE a.id = enrich_artists_with_mbid.artist_id
            AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
                OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
                    ON m.entity = 'track' AND m.local_id = ta.track_id
                    WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
                        AND m.status IN ('auto', 'confirmed')
                        AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')));
    INSERT OR IGNORE INTO enrich_artists_with_mbid (artist_id, tried_at)
    SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'
        AND x.subject_id = a.id)
    FROM artists a
    WHERE a.id IN (OLD.artist_id, NEW.artist_id)
        AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
            OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
                ON m.entity = 'track' AND m.local_id = ta.track_id
                WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
                    AND m.status IN ('auto', 'confirmed')
                    AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> ''));
END;

-- An accepted match with an artist id lists the track's first main artists.
CREATE TRIGGER trg_artists_with_mbid_match_insert AFTER INSERT ON online_matches
WHEN NEW.entity = 'track' AND NEW.status IN ('auto', 'confirmed')
    AND NEW.artist_mbid IS NOT NULL AND NEW.artist_mbid <> ''
BEGIN
    INSERT OR IGNORE INTO enrich_artists_with_mbid (artist_id, tried_at)
    SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'
        AND x.subject_id = a.id)
    FROM track_artists ta JOIN artists a ON a.id = ta.artist_id
    WHERE ta.track_id = NEW.local_id AND ta.role = 'main' AND ta.position = 0;
END;

-- Such a match that goes takes out the track's first main artists that have no other id.
CREATE TRIGGER trg_artists_with_mbid_match_delete AFTER DELETE ON online_matches
WHEN OLD.entity = 'track' AND OLD.status IN ('auto', 'confirmed')
    AND OLD.artist_mbid IS NOT NULL AND OLD.artist_mbid <> ''
BEGIN
    DELETE FROM enrich_artists_with_mbid
    WHERE artist_id IN (SELECT ta.artist_id FROM track_artists ta WHERE ta.track_id = OLD.local_id
            AND ta.role = 'main' AND ta.position = 0)
        AND NOT EXISTS (SELECT 1 FROM artists a WHERE a.id = enrich_artists_with_mbid.artist_id
            AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
                OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
                    ON m.entity = 'track' AND m.local_id = ta.track_id
                    WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
                        AND m.status IN ('auto', 'confirmed')
                        AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')));
END;

CREATE TRIGGER trg_artists_with_mbid_match_update
AFTER UPDATE OF entity, local_id, status, artist_mbid ON online_matches
WHEN (OLD.entity = 'track' AND OLD.status IN ('auto', 'confirmed')
        AND OLD.artist_mbid IS NOT NULL AND OLD.artist_mbid <> '')
    OR (NEW.entity = 'track' AND NEW.status IN ('auto', 'confirmed')
        AND NEW.artist_mbid IS NOT NULL AND NEW.artist_mbid <> '')
BEGIN
    -- A row that stays an accepted match with an artist id of the same track (a suggestion
    -- confirmed, say) takes nobody out.
    DELETE FROM enrich_artists_with_mbid
    WHERE OLD.entity = 'track'
        AND NOT (NEW.entity = 'track' AND NEW.local_id = OLD.local_id
            AND NEW.status IN ('auto', 'confirmed')
            AND NEW.artist_mbid IS NOT NULL AND NEW.artist_mbid <> '')
        AND artist_id IN (SELECT ta.artist_id FROM track_artists ta WHERE ta.track_id = OLD.local_id
            AND ta.role = 'main' AND ta.position = 0)
        AND NOT EXISTS (SELECT 1 FROM artists a WHERE a.id = enrich_artists_with_mbid.artist_id
            AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
                OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
                    ON m.entity = 'track' AND m.local_id = ta.track_id
                    WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
                        AND m.status IN ('auto', 'confirmed')
                        AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')));
    INSERT OR IGNORE INTO enrich_artists_with_mbid (artist_id, tried_at)
    SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'
        AND x.subject_id = a.id)
    FROM track_artists ta JOIN artists a ON a.id = ta.artist_id
    WHERE NEW.entity = 'track' AND NEW.status IN ('auto', 'confirmed')
        AND NEW.artist_mbid IS NOT NULL AND NEW.artist_mbid <> ''
        AND ta.track_id = NEW.local_id AND ta.role = 'main' AND ta.position = 0;
END;

-- An artist's own id.
CREATE TRIGGER trg_artists_with_mbid_artist_insert AFTER INSERT ON artists
WHEN NEW.mb_artist_id IS NOT NULL AND NEW.mb_artist_id <> ''
BEGIN
    INSERT OR IGNORE INTO enrich_artists_with_mbid (artist_id, tried_at)
    SELECT NEW.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'
        AND x.subject_id = NEW.id);
END;

CREATE TRIGGER trg_artists_with_mbid_artist_update AFTER UPDATE OF id, mb_artist_id ON artists
WHEN OLD.id IS NOT NEW.id OR OLD.mb_artist_id IS NOT NEW.mb_artist_id
BEGIN
    DELETE FROM enrich_artists_with_mbid
    WHERE artist_id IN (OLD.id, NEW.id)
        AND NOT EXISTS (SELECT 1 FROM artists a WHERE a.id = enrich_artists_with_mbid.artist_id
            AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
                OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
                    ON m.entity = 'track' AND m.local_id = ta.track_id
                    WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
                        AND m.status IN ('auto', 'confirmed')
                        AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> '')));
    INSERT OR IGNORE INTO enrich_artists_with_mbid (artist_id, tried_at)
    SELECT a.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'artist_info'
        AND x.subject_id = a.id)
    FROM artists a
    WHERE a.id IN (OLD.id, NEW.id)
        AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')
            OR EXISTS (SELECT 1 FROM track_artists ta CROSS JOIN online_matches m
                ON m.entity = 'track' AND m.local_id = ta.track_id
                WHERE ta.artist_id = a.id AND ta.role = 'main' AND ta.position = 0
                    AND m.status IN ('auto', 'confirmed')
                    AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> ''));
END;

CREATE TRIGGER trg_artists_with_mbid_artist_delete AFTER DELETE ON artists BEGIN
    DELETE FROM enrich_artists_with_mbid WHERE artist_id = OLD.id;
END;

-- The time of the artist's last lookup follows its attempt row.
CREATE TRIGGER trg_artists_with_mbid_tried_insert AFTER INSERT ON enrich_tried
WHEN NEW.feature = 'artist_info'
BEGIN
    UPDATE enrich_artists_with_mbid SET tried_at = NEW.tried_at WHERE artist_id = NEW.subject_id;
END;

CREATE TRIGGER trg_artists_with_mbid_tried_update
AFTER UPDATE OF feature, subject_id, tried_at ON enrich_tried
WHEN OLD.feature = 'artist_info' OR NEW.feature = 'artist_info'
BEGIN
    UPDATE enrich_artists_with_mbid SET tried_at = NULL
    WHERE OLD.feature = 'artist_info' AND artist_id = OLD.subject_id
        AND NOT (NEW.feature = 'artist_info' AND NEW.subject_id = OLD.subject_id);
    UPDATE enrich_artists_with_mbid SET tried_at = NEW.tried_at
    WHERE NEW.feature = 'artist_info' AND artist_id = NEW.subject_id;
END;

CREATE TRIGGER trg_artists_with_mbid_tried_delete AFTER DELETE ON enrich_tried
WHEN OLD.feature = 'artist_info'
BEGIN
    UPDATE enrich_artists_with_mbid SET tried_at = NULL WHERE artist_id = OLD.subject_id;
END;
