-- Online lyrics the user turned down.
CREATE TABLE lyrics_online_skip (
    track_id INTEGER PRIMARY KEY REFERENCES tracks (id) ON DELETE CASCADE,
    set_at INTEGER NOT NULL
) STRICT;
