-- Lyrics are kept per source; tracks remember their sidecar lyrics files.
ALTER TABLE tracks ADD COLUMN lyrics_stamp INTEGER NOT NULL DEFAULT 0;

CREATE TABLE lyrics_v2 (
    track_id INTEGER NOT NULL REFERENCES tracks (id) ON DELETE CASCADE,
    source TEXT NOT NULL CHECK (source IN ('user', 'sidecar', 'embedded', 'online')),
    kind TEXT NOT NULL CHECK (kind IN ('plain', 'synced', 'word')),
    content TEXT NOT NULL,
    offset_ms INTEGER NOT NULL DEFAULT 0,
    lang TEXT,
    fetched_at INTEGER,
    file_mtime_ms INTEGER,
    PRIMARY KEY (track_id, source)
) WITHOUT ROWID, STRICT;

INSERT INTO lyrics_v2 (track_id, source, kind, content, offset_ms, lang, fetched_at)
SELECT
    l.track_id,
    CASE
        WHEN l.source IN ('user', 'sidecar', 'embedded', 'online') THEN l.source
        WHEN l.source = 'scan' AND t.has_embedded_lyrics = 1 THEN 'embedded'
        WHEN l.source = 'scan' THEN 'sidecar'
        ELSE 'online'
    END,
    l.kind, l.content, l.offset_ms, l.lang, l.fetched_at
FROM lyrics l
JOIN tracks t ON t.id = l.track_id;

DROP TABLE lyrics;
ALTER TABLE lyrics_v2 RENAME TO lyrics;
