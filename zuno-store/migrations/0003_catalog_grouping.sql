-- Tracks remember their folder; untitled albums are kept apart per folder.
ALTER TABLE tracks ADD COLUMN dir TEXT;

UPDATE tracks SET dir = rtrim(path, replace(replace(path, '/', ''), '\', ''));

CREATE INDEX idx_tracks_dir ON tracks (dir);

ALTER TABLE albums ADD COLUMN folder TEXT;

DROP INDEX idx_albums_identity;
CREATE UNIQUE INDEX idx_albums_identity
    ON albums (title COLLATE NOCASE, album_artist_id, COALESCE(year, 0), COALESCE(folder, ''));

-- Every track is read again by the next scan, which regroups it under the new rules.
UPDATE tracks SET codec = NULL;
