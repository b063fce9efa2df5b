-- What background enrichment has already looked up; rows go with their item.
CREATE TABLE enrich_tried (
    feature TEXT NOT NULL CHECK (feature IN ('lyrics', 'covers', 'artist_info')),
    subject_id INTEGER NOT NULL,
    tried_at INTEGER NOT NULL,
    PRIMARY KEY (feature, subject_id)
) WITHOUT ROWID, STRICT;

CREATE TRIGGER enrich_tried_track_gone AFTER DELETE ON tracks BEGIN
    DELETE FROM enrich_tried WHERE feature = 'lyrics' AND subject_id = OLD.id;
END;

CREATE TRIGGER enrich_tried_album_gone AFTER DELETE ON albums BEGIN
    DELETE FROM enrich_tried WHERE feature = 'covers' AND subject_id = OLD.id;
END;

CREATE TRIGGER enrich_tried_artist_gone AFTER DELETE ON artists BEGIN
    DELETE FROM enrich_tried WHERE feature = 'artist_info' AND subject_id = OLD.id;
END;
