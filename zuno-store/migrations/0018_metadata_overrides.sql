-- The user's metadata edits, one row per track and field, with the file's own value beside.
DROP TABLE metadata_overrides;

CREATE TABLE metadata_overrides (
    track_id INTEGER NOT NULL REFERENCES tracks (id) ON DELETE CASCADE,
    field TEXT NOT NULL CHECK (field IN (
        'title', 'artists', 'album', 'album_artist', 'year', 'genres', 'track_no', 'disc_no', 'compilation')),
    value TEXT NOT NULL,
    tag_value TEXT NOT NULL,
    tag_aux TEXT,
    source TEXT NOT NULL CHECK (source IN ('user', 'musicbrainz')),
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (track_id, field)
) WITHOUT ROWID, STRICT;
