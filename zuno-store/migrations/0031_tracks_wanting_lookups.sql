-- Two narrow lists of the tracks a lookup may still want, filled here from the rows already
-- there. What a track's own row decides (present, titled) is written by the store's writers of
-- `tracks`, set-wise for each saved batch and for each move, edit or root change, so that saving
-- a track runs no trigger of these lists; what the smaller tables decide is kept by the triggers
-- below. A deleted track leaves both lists through a delete trigger (no save deletes a track).
--
-- The tracks a lookup may still want: present, with a title that is not blank, and without an
-- accepted ('auto' or 'confirmed') match, each with the time of its last lookup (NULL when never
-- looked up). Counting and loading the tracks to match read this narrow list and apply the
-- recent-lookup cutoff as a range of its times, instead of merging the whole library with the
-- match rows at every read.
CREATE TABLE online_match_unsettled (
    track_id INTEGER PRIMARY KEY,
    tried_at INTEGER
) STRICT;

CREATE INDEX idx_online_match_unsettled_tried ON online_match_unsettled (tried_at)
    WHERE tried_at IS NOT NULL;

INSERT INTO online_match_unsettled (track_id, tried_at)
SELECT t.id, (SELECT mt.tried_at FROM online_match_tried mt WHERE mt.track_id = t.id)
FROM tracks t
WHERE t.missing_since IS NULL AND t.root_offline = 0 AND TRIM(t.title) <> ''
    AND NOT EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track'
        AND m.local_id = t.id AND m.status IN ('auto', 'confirmed'))
ORDER BY t.id;

CREATE TRIGGER trg_match_unsettled_track_delete AFTER DELETE ON tracks BEGIN
    DELETE FROM online_match_unsettled WHERE track_id = OLD.id;
END;

CREATE TRIGGER trg_match_unsettled_accepted_insert AFTER INSERT ON online_matches
WHEN NEW.entity = 'track' AND NEW.status IN ('auto', 'confirmed')
BEGIN
    DELETE FROM online_match_unsettled WHERE track_id = NEW.local_id;
END;

-- A track whose last accepted row goes is back in the list when it is present and titled.
CREATE TRIGGER trg_match_unsettled_accepted_delete AFTER DELETE ON online_matches
WHEN OLD.entity = 'track' AND OLD.status IN ('auto', 'confirmed')
BEGIN
    INSERT OR REPLACE INTO online_match_unsettled (track_id, tried_at)
    SELECT t.id, (SELECT mt.tried_at FROM online_match_tried mt WHERE mt.track_id = t.id)
    FROM tracks t
    WHERE t.id = OLD.local_id AND t.missing_since IS NULL AND t.root_offline = 0
        AND TRIM(t.title) <> ''
        AND NOT EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track'
            AND m.local_id = t.id AND m.status IN ('auto', 'confirmed'));
END;

CREATE TRIGGER trg_match_unsettled_accepted_update
AFTER UPDATE OF entity, local_id, status ON online_matches
WHEN (OLD.entity = 'track' AND OLD.status IN ('auto', 'confirmed'))
    OR (NEW.entity = 'track' AND NEW.status IN ('auto', 'confirmed'))
BEGIN
    DELETE FROM online_match_unsettled
    WHERE track_id = NEW.local_id AND NEW.entity = 'track' AND NEW.status IN ('auto', 'confirmed');
    INSERT OR REPLACE INTO online_match_unsettled (track_id, tried_at)
    SELECT t.id, (SELECT mt.tried_at FROM online_match_tried mt WHERE mt.track_id = t.id)
    FROM tracks t
    WHERE OLD.entity = 'track' AND OLD.status IN ('auto', 'confirmed')
        AND t.id = OLD.local_id AND t.missing_since IS NULL AND t.root_offline = 0
        AND TRIM(t.title) <> ''
        AND NOT EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track'
            AND m.local_id = t.id AND m.status IN ('auto', 'confirmed'));
END;

CREATE TRIGGER trg_match_unsettled_tried_insert AFTER INSERT ON online_match_tried BEGIN
    UPDATE online_match_unsettled SET tried_at = NEW.tried_at WHERE track_id = NEW.track_id;
END;

CREATE TRIGGER trg_match_unsettled_tried_update
AFTER UPDATE OF track_id, tried_at ON online_match_tried
BEGIN
    UPDATE online_match_unsettled SET tried_at = NULL
    WHERE track_id = OLD.track_id AND OLD.track_id IS NOT NEW.track_id;
    UPDATE online_match_unsettled SET tried_at = NEW.tried_at WHERE track_id = NEW.track_id;
END;

CREATE TRIGGER trg_match_unsettled_tried_delete AFTER DELETE ON online_match_tried BEGIN
    UPDATE online_match_unsettled SET tried_at = NULL WHERE track_id = OLD.track_id;
END;

-- The tracks that may still want online lyrics: present, titled, not turned down for online
-- lyrics, and without lyrics from the user or online or with timing, each with the time of its
-- last lyrics lookup (NULL when never looked up). Kept the same way: from the store's writers of
-- `tracks`, and by triggers from `lyrics`, `lyrics_online_skip` and the lyrics rows of
-- `enrich_tried`. The never-tried ones have an index of their own in track order, so a find reads
-- them and the lookups past the cutoff as two ordered lists instead of stepping over every track
-- tried lately.
CREATE TABLE enrich_lyrics_wanted (
    track_id INTEGER PRIMARY KEY,
    tried_at INTEGER
) STRICT;

CREATE INDEX idx_enrich_lyrics_wanted_tried ON enrich_lyrics_wanted (tried_at)
    WHERE tried_at IS NOT NULL;
CREATE INDEX idx_enrich_lyrics_wanted_untried ON enrich_lyrics_wanted (track_id)
    WHERE tried_at IS NULL;

INSERT INTO enrich_lyrics_wanted (track_id, tried_at)
SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics'
    AND x.subject_id = t.id)
FROM tracks t
WHERE t.missing_since IS NULL AND t.root_offline = 0 AND TRIM(t.title) <> ''
    AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)
    AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id
        AND (l.source IN ('user', 'online') OR l.kind <> 'plain'))
ORDER BY t.id;

CREATE TRIGGER trg_lyrics_wanted_track_delete AFTER DELETE ON tracks BEGIN
    DELETE FROM enrich_lyrics_wanted WHERE track_id = OLD.id;
END;

-- A lyrics row written may replace another of the track's rows unseen, so the track is looked at
-- afresh; a row whose track, source or kind changes, both of its tracks (a rescan that writes a
-- file's lyrics again with the same kind changes nothing here); a row that ended the want, when
-- it goes.
CREATE TRIGGER trg_lyrics_wanted_lyrics_insert AFTER INSERT ON lyrics BEGIN
    DELETE FROM enrich_lyrics_wanted WHERE track_id = NEW.track_id;
    INSERT INTO enrich_lyrics_wanted (track_id, tried_at)
    SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics'
        AND x.subject_id = t.id)
    FROM tracks t
    WHERE t.id = NEW.track_id AND t.missing_since IS NULL AND t.root_offline = 0
        AND TRIM(t.title) <> ''
        AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)
        AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id
            AND (l.source IN ('user', 'online') OR l.kind <> 'plain'));
END;

CREATE TRIGGER trg_lyrics_wanted_lyrics_update AFTER UPDATE OF track_id, source, kind ON lyrics
WHEN OLD.track_id IS NOT NEW.track_id OR OLD.source IS NOT NEW.source OR OLD.kind IS NOT NEW.kind
BEGIN
    DELETE FROM enrich_lyrics_wanted WHERE track_id IN (OLD.track_id, NEW.track_id);
    INSERT INTO enrich_lyrics_wanted (track_id, tried_at)
    SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics'
        AND x.subject_id = t.id)
    FROM tracks t
    WHERE t.id IN (OLD.track_id, NEW.track_id) AND t.missing_since IS NULL
        AND t.root_offline = 0 AND TRIM(t.title) <> ''
        AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)
        AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id
            AND (l.source IN ('user', 'online') OR l.kind <> 'plain'));
END;

CREATE TRIGGER trg_lyrics_wanted_lyrics_delete AFTER DELETE ON lyrics
WHEN OLD.source IN ('user', 'online') OR OLD.kind <> 'plain'
BEGIN
    INSERT OR REPLACE INTO enrich_lyrics_wanted (track_id, tried_at)
    SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics'
        AND x.subject_id = t.id)
    FROM tracks t
    WHERE t.id = OLD.track_id AND t.missing_since IS NULL AND t.root_offline = 0
        AND TRIM(t.title) <> ''
        AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)
        AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id
            AND (l.source IN ('user', 'online') OR l.kind <> 'plain'));
END;

CREATE TRIGGER trg_lyrics_wanted_skip_insert AFTER INSERT ON lyrics_online_skip BEGIN
    DELETE FROM enrich_lyrics_wanted WHERE track_id = NEW.track_id;
END;

CREATE TRIGGER trg_lyrics_wanted_skip_update AFTER UPDATE OF track_id ON lyrics_online_skip
BEGIN
    DELETE FROM enrich_lyrics_wanted WHERE track_id IN (OLD.track_id, NEW.track_id);
    INSERT INTO enrich_lyrics_wanted (track_id, tried_at)
    SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics'
        AND x.subject_id = t.id)
    FROM tracks t
    WHERE t.id IN (OLD.track_id, NEW.track_id) AND t.missing_since IS NULL
        AND t.root_offline = 0 AND TRIM(t.title) <> ''
        AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)
        AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id
            AND (l.source IN ('user', 'online') OR l.kind <> 'plain'));
END;

CREATE TRIGGER trg_lyrics_wanted_skip_delete AFTER DELETE ON lyrics_online_skip BEGIN
    INSERT OR REPLACE INTO enrich_lyrics_wanted (track_id, tried_at)
    SELECT t.id, (SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics'
        AND x.subject_id = t.id)
    FROM tracks t
    WHERE t.id = OLD.track_id AND t.missing_since IS NULL AND t.root_offline = 0
        AND TRIM(t.title) <> ''
        AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)
        AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id
            AND (l.source IN ('user', 'online') OR l.kind <> 'plain'));
END;

CREATE TRIGGER trg_lyrics_wanted_tried_insert AFTER INSERT ON enrich_tried
WHEN NEW.feature = 'lyrics'
BEGIN
    UPDATE enrich_lyrics_wanted SET tried_at = NEW.tried_at WHERE track_id = NEW.subject_id;
END;

CREATE TRIGGER trg_lyrics_wanted_tried_update
AFTER UPDATE OF feature, subject_id, tried_at ON enrich_tried
WHEN OLD.feature = 'lyrics' OR NEW.feature = 'lyrics'
BEGIN
    UPDATE enrich_lyrics_wanted SET tried_at = NULL
    WHERE OLD.feature = 'lyrics' AND track_id = OLD.subject_id
        AND NOT (NEW.feature = 'lyrics' AND NEW.subject_id = OLD.subject_id);
    UPDATE enrich_lyrics_wanted SET tried_at = NEW.tried_at
    WHERE NEW.feature = 'lyrics' AND track_id = NEW.subject_id;
END;

CREATE TRIGGER trg_lyrics_wanted_tried_delete AFTER DELETE ON enrich_tried
WHEN OLD.feature = 'lyrics'
BEGIN
    UPDATE enrich_lyrics_wanted SET tried_at = NULL WHERE track_id = OLD.subject_id;
END;
