-- The user's own labels on tracks and albums.
CREATE TABLE labels (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    color TEXT NOT NULL CHECK (color IN ('gray', 'red', 'orange', 'amber', 'green',
                                         'teal', 'blue', 'violet', 'pink')),
    position INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
) STRICT;

CREATE TABLE label_tracks (
    label_id INTEGER NOT NULL REFERENCES labels (id) ON DELETE CASCADE,
    track_id INTEGER NOT NULL REFERENCES tracks (id) ON DELETE CASCADE,
    PRIMARY KEY (label_id, track_id)
) WITHOUT ROWID, STRICT;

CREATE TABLE label_albums (
    label_id INTEGER NOT NULL REFERENCES labels (id) ON DELETE CASCADE,
    album_id INTEGER NOT NULL REFERENCES albums (id) ON DELETE CASCADE,
    PRIMARY KEY (label_id, album_id)
) WITHOUT ROWID, STRICT;

CREATE INDEX idx_label_tracks_track ON label_tracks (track_id);
CREATE INDEX idx_label_albums_album ON label_albums (album_id);
