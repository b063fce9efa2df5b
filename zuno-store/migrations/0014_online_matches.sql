-- Match suggestions carry what the online database calls the item and wait for review.
CREATE TABLE online_matches_new (
    entity TEXT NOT NULL CHECK (entity IN ('track', 'album', 'artist')),
    local_id INTEGER NOT NULL,
    mbid TEXT NOT NULL,
    confidence REAL NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('pending', 'auto', 'confirmed', 'rejected')),
    title TEXT NOT NULL DEFAULT '',
    artist TEXT NOT NULL DEFAULT '',
    album TEXT,
    year INTEGER,
    track_number TEXT,
    track_count INTEGER,
    length_ms INTEGER,
    artist_mbid TEXT,
    release_mbid TEXT,
    updated_at INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (entity, local_id, mbid)
) WITHOUT ROWID, STRICT;

INSERT INTO online_matches_new (entity, local_id, mbid, confidence, status)
SELECT entity, local_id, mbid, confidence, status FROM online_matches;

DROP TABLE online_matches;
ALTER TABLE online_matches_new RENAME TO online_matches;

CREATE INDEX idx_online_matches_status ON online_matches (entity, status, confidence DESC);

CREATE TRIGGER trg_online_matches_track_delete AFTER DELETE ON tracks BEGIN
    DELETE FROM online_matches WHERE entity = 'track' AND local_id = OLD.id;
END;

CREATE TABLE online_match_tried (
    track_id INTEGER PRIMARY KEY REFERENCES tracks (id) ON DELETE CASCADE,
    tried_at INTEGER NOT NULL,
    outcome TEXT NOT NULL CHECK (outcome IN ('matched', 'review', 'none'))
) STRICT;
