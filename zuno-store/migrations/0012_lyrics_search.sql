-- The optional full-text index of lyrics; a change to a track's lyrics drops its row.
CREATE VIRTUAL TABLE lyrics_fts USING fts5 (
    text,
    tokenize = 'unicode61 remove_diacritics 2'
);

CREATE TRIGGER trg_lyrics_fts_insert AFTER INSERT ON lyrics BEGIN
    DELETE FROM lyrics_fts WHERE rowid = NEW.track_id;
END;

CREATE TRIGGER trg_lyrics_fts_update AFTER UPDATE OF content, kind ON lyrics
WHEN OLD.content IS NOT NEW.content OR OLD.kind IS NOT NEW.kind BEGIN
    DELETE FROM lyrics_fts WHERE rowid = NEW.track_id;
END;

CREATE TRIGGER trg_lyrics_fts_delete AFTER DELETE ON lyrics BEGIN
    DELETE FROM lyrics_fts WHERE rowid = OLD.track_id;
END;
