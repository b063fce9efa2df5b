-- Baseline schema: catalogue, user data, caches, the track search view and its full-text index.

CREATE TABLE schema_meta (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL
) STRICT;

INSERT INTO schema_meta (key, value) VALUES ('baseline', '0.2');

CREATE TABLE library_roots (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    added_at INTEGER NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
    last_scan_at INTEGER,
    status TEXT NOT NULL DEFAULT 'ok'
) STRICT;

CREATE TABLE library_excludes (
    id INTEGER PRIMARY KEY,
    root_id INTEGER NOT NULL REFERENCES library_roots (id) ON DELETE CASCADE,
    rel_path TEXT NOT NULL,
    UNIQUE (root_id, rel_path)
) STRICT;

CREATE TABLE artists (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    sort_name TEXT,
    mb_artist_id TEXT
) STRICT;

CREATE TABLE covers (
    hash TEXT PRIMARY KEY NOT NULL,
    source TEXT NOT NULL CHECK (source IN ('embedded', 'folder', 'online', 'user')),
    width INTEGER,
    height INTEGER,
    accent TEXT,
    created_at INTEGER NOT NULL
) STRICT;

CREATE TABLE albums (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL,
    sort_title TEXT,
    album_artist_id INTEGER NOT NULL REFERENCES artists (id),
    year INTEGER,
    mb_release_id TEXT,
    cover_hash TEXT,
    accent_color TEXT
) STRICT;

CREATE TABLE tracks (
    id INTEGER PRIMARY KEY,
    root_id INTEGER NOT NULL REFERENCES library_roots (id),
    path TEXT NOT NULL UNIQUE,
    rel_path TEXT NOT NULL DEFAULT '',
    file_key TEXT,
    size_bytes INTEGER NOT NULL DEFAULT 0,
    mtime_ms INTEGER NOT NULL DEFAULT 0,
    title TEXT NOT NULL,
    sort_title TEXT,
    album_id INTEGER REFERENCES albums (id) ON DELETE SET NULL,
    disc_no INTEGER,
    disc_total INTEGER,
    track_no INTEGER,
    track_total INTEGER,
    year INTEGER,
    date_text TEXT,
    genre_text TEXT,
    composer TEXT,
    comment TEXT,
    bpm REAL,
    compilation INTEGER NOT NULL DEFAULT 0 CHECK (compilation IN (0, 1)),
    duration_ms INTEGER NOT NULL DEFAULT 0,
    codec TEXT,
    container TEXT,
    bitrate_kbps INTEGER,
    sample_rate_hz INTEGER,
    bit_depth INTEGER,
    channels INTEGER,
    rg_track_gain_db REAL,
    rg_track_peak REAL,
    rg_album_gain_db REAL,
    rg_album_peak REAL,
    mb_recording_id TEXT,
    mb_track_id TEXT,
    mb_release_id TEXT,
    isrc TEXT,
    has_embedded_lyrics INTEGER NOT NULL DEFAULT 0 CHECK (has_embedded_lyrics IN (0, 1)),
    cover_hash TEXT,
    added_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    missing_since INTEGER,
    root_offline INTEGER NOT NULL DEFAULT 0 CHECK (root_offline IN (0, 1))
) STRICT;

CREATE TABLE track_artists (
    track_id INTEGER NOT NULL REFERENCES tracks (id) ON DELETE CASCADE,
    artist_id INTEGER NOT NULL REFERENCES artists (id),
    role TEXT NOT NULL CHECK (role IN ('main', 'feat', 'composer', 'album_artist')),
    position INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (track_id, artist_id, role)
) WITHOUT ROWID, STRICT;

CREATE TABLE genres (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE
) STRICT;

CREATE TABLE track_genres (
    track_id INTEGER NOT NULL REFERENCES tracks (id) ON DELETE CASCADE,
    genre_id INTEGER NOT NULL REFERENCES genres (id),
    PRIMARY KEY (track_id, genre_id)
) WITHOUT ROWID, STRICT;

CREATE TABLE lyrics (
    track_id INTEGER PRIMARY KEY REFERENCES tracks (id) ON DELETE CASCADE,
    source TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('plain', 'synced', 'word')),
    content TEXT NOT NULL,
    offset_ms INTEGER NOT NULL DEFAULT 0,
    lang TEXT,
    fetched_at INTEGER
) STRICT;

CREATE TABLE metadata_overrides (
    track_id INTEGER NOT NULL REFERENCES tracks (id) ON DELETE CASCADE,
    field TEXT NOT NULL,
    value TEXT,
    source TEXT NOT NULL CHECK (source IN ('user', 'musicbrainz')),
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (track_id, field)
) WITHOUT ROWID, STRICT;

CREATE TABLE online_cache (
    key TEXT PRIMARY KEY NOT NULL,
    value BLOB NOT NULL,
    fetched_at INTEGER NOT NULL,
    ttl_s INTEGER NOT NULL
) STRICT;

CREATE TABLE online_matches (
    entity TEXT NOT NULL CHECK (entity IN ('track', 'album', 'artist')),
    local_id INTEGER NOT NULL,
    mbid TEXT NOT NULL,
    confidence REAL NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('auto', 'confirmed', 'rejected')),
    PRIMARY KEY (entity, local_id, mbid)
) WITHOUT ROWID, STRICT;

CREATE TABLE playlist_folders (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    parent_id INTEGER REFERENCES playlist_folders (id) ON DELETE CASCADE,
    position INTEGER NOT NULL DEFAULT 0
) STRICT;

CREATE TABLE playlists (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    description TEXT,
    folder_id INTEGER REFERENCES playlist_folders (id) ON DELETE SET NULL,
    cover_hash TEXT,
    kind TEXT NOT NULL DEFAULT 'manual' CHECK (kind IN ('manual', 'smart')),
    rules_json TEXT,
    sort_json TEXT,
    position INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

CREATE TABLE playlist_items (
    id INTEGER PRIMARY KEY,
    playlist_id INTEGER NOT NULL REFERENCES playlists (id) ON DELETE CASCADE,
    track_id INTEGER NOT NULL REFERENCES tracks (id),
    position REAL NOT NULL,
    added_at INTEGER NOT NULL
) STRICT;

CREATE TABLE favorites (
    entity TEXT NOT NULL CHECK (entity IN ('track', 'album', 'artist')),
    entity_id INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (entity, entity_id)
) WITHOUT ROWID, STRICT;

CREATE TABLE ratings (
    track_id INTEGER PRIMARY KEY REFERENCES tracks (id) ON DELETE CASCADE,
    stars INTEGER NOT NULL CHECK (stars BETWEEN 0 AND 10),
    updated_at INTEGER NOT NULL
) STRICT;

CREATE TABLE play_events (
    id INTEGER PRIMARY KEY,
    track_id INTEGER NOT NULL REFERENCES tracks (id) ON DELETE CASCADE,
    started_at INTEGER NOT NULL,
    played_ms INTEGER NOT NULL DEFAULT 0,
    completed INTEGER NOT NULL DEFAULT 0 CHECK (completed IN (0, 1)),
    skipped INTEGER NOT NULL DEFAULT 0 CHECK (skipped IN (0, 1)),
    source_kind TEXT,
    source_id INTEGER
) STRICT;

CREATE TABLE playback_session (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    queue_json TEXT NOT NULL,
    current_entry TEXT,
    position_ms INTEGER NOT NULL DEFAULT 0,
    shuffle_json TEXT,
    repeat TEXT,
    updated_at INTEGER NOT NULL
) STRICT;

CREATE TABLE library_ledger (
    file_key TEXT PRIMARY KEY NOT NULL,
    last_path TEXT NOT NULL,
    title TEXT,
    artists TEXT,
    album TEXT,
    album_artist TEXT,
    year INTEGER,
    duration_ms INTEGER,
    first_seen_at INTEGER NOT NULL,
    last_seen_at INTEGER NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('present', 'missing', 'forgotten'))
) STRICT;

CREATE TABLE settings (
    "group" TEXT PRIMARY KEY NOT NULL,
    json TEXT NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

CREATE UNIQUE INDEX idx_albums_identity ON albums (title COLLATE NOCASE, album_artist_id, COALESCE(year, 0));
CREATE INDEX idx_albums_album_artist ON albums (album_artist_id);
CREATE INDEX idx_tracks_root ON tracks (root_id);
CREATE INDEX idx_tracks_album ON tracks (album_id);
CREATE INDEX idx_tracks_missing_since ON tracks (missing_since);
CREATE INDEX idx_tracks_file_key ON tracks (file_key);
CREATE INDEX idx_track_artists_artist ON track_artists (artist_id);
CREATE INDEX idx_track_genres_genre ON track_genres (genre_id);
CREATE INDEX idx_playlist_folders_parent ON playlist_folders (parent_id);
CREATE INDEX idx_playlists_folder ON playlists (folder_id);
CREATE INDEX idx_playlist_items_order ON playlist_items (playlist_id, position);
CREATE INDEX idx_playlist_items_track ON playlist_items (track_id);
CREATE INDEX idx_play_events_track ON play_events (track_id, started_at);
CREATE INDEX idx_play_events_started ON play_events (started_at);

CREATE VIEW track_search_source AS
SELECT
    t.id AS id,
    t.title AS title,
    COALESCE((
        SELECT group_concat(a.name, ' ')
        FROM track_artists ta
        JOIN artists a ON a.id = ta.artist_id
        WHERE ta.track_id = t.id
    ), '') AS artists,
    COALESCE(al.title, '') AS album,
    COALESCE(aa.name, '') AS album_artist,
    COALESCE((
        SELECT group_concat(g.name, ' ')
        FROM track_genres tg
        JOIN genres g ON g.id = tg.genre_id
        WHERE tg.track_id = t.id
    ), '') AS genre,
    COALESCE(t.composer, '') AS composer
FROM tracks t
LEFT JOIN albums al ON al.id = t.album_id
LEFT JOIN artists aa ON aa.id = al.album_artist_id;

CREATE VIRTUAL TABLE tracks_fts USING fts5 (
    title, artists, album, album_artist, genre, composer,
    tokenize = 'unicode61 remove_diacritics 2'
);

CREATE TRIGGER trg_tracks_fts_insert AFTER INSERT ON tracks BEGIN
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.id;
END;

CREATE TRIGGER trg_tracks_fts_update AFTER UPDATE OF title, composer, album_id ON tracks BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.id;
END;

CREATE TRIGGER trg_tracks_fts_delete AFTER DELETE ON tracks BEGIN
    DELETE FROM tracks_fts WHERE rowid = OLD.id;
END;

CREATE TRIGGER trg_track_artists_fts_insert AFTER INSERT ON track_artists BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.track_id;
END;

CREATE TRIGGER trg_track_artists_fts_delete AFTER DELETE ON track_artists BEGIN
    DELETE FROM tracks_fts WHERE rowid = OLD.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = OLD.track_id;
END;

CREATE TRIGGER trg_track_genres_fts_insert AFTER INSERT ON track_genres BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.track_id;
END;

CREATE TRIGGER trg_track_genres_fts_delete AFTER DELETE ON track_genres BEGIN
    DELETE FROM tracks_fts WHERE rowid = OLD.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = OLD.track_id;
END;

CREATE TRIGGER trg_albums_fts_update AFTER UPDATE OF title, album_artist_id ON albums BEGIN
    DELETE FROM tracks_fts WHERE rowid IN (SELECT id FROM tracks WHERE album_id = NEW.id);
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id IN (SELECT id FROM tracks WHERE album_id = NEW.id);
END;

CREATE TRIGGER trg_artists_fts_update AFTER UPDATE OF name ON artists BEGIN
    DELETE FROM tracks_fts WHERE rowid IN (
        SELECT track_id FROM track_artists WHERE artist_id = NEW.id
        UNION
        SELECT t.id FROM tracks t JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = NEW.id
    );
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id IN (
        SELECT track_id FROM track_artists WHERE artist_id = NEW.id
        UNION
        SELECT t.id FROM tracks t JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = NEW.id
    );
END;

CREATE TRIGGER trg_genres_fts_update AFTER UPDATE OF name ON genres BEGIN
    DELETE FROM tracks_fts WHERE rowid IN (SELECT track_id FROM track_genres WHERE genre_id = NEW.id);
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id IN (SELECT track_id FROM track_genres WHERE genre_id = NEW.id);
END;
