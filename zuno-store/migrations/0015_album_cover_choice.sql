-- The cover the user chose for an album.
CREATE TABLE album_cover_choice (
    album_id INTEGER PRIMARY KEY REFERENCES albums (id) ON DELETE CASCADE,
    cover_hash TEXT NOT NULL,
    source TEXT NOT NULL CHECK (source IN ('online', 'user')),
    set_at INTEGER NOT NULL
) STRICT;
