-- The tracks whose lyrics are not indexed yet (a lyrics row and no index row), kept as rows, so
-- that the lyrics search's pending count reads this small table instead of looking every lyrics
-- row's track up in the index. The index side is followed through its table of one small row per
-- indexed track, which every write to the index goes through, from any connection. Each trigger
-- moves only the one track it touches in or out, as the change it follows asks; they give the
-- same rows whatever order they fire in beside the triggers that drop index rows.
CREATE TABLE lyrics_pending (
    track_id INTEGER PRIMARY KEY
) STRICT;

INSERT INTO lyrics_pending (track_id)
SELECT DISTINCT l.track_id FROM lyrics l
WHERE l.track_id NOT IN (SELECT id FROM lyrics_fts_docsize)
ORDER BY l.track_id;

-- A track with lyrics is pending unless it is indexed; one indexed turns pending once its index
-- row is dropped (below).
CREATE TRIGGER trg_lyrics_pending_lyrics_insert AFTER INSERT ON lyrics BEGIN
    INSERT OR IGNORE INTO lyrics_pending (track_id) SELECT NEW.track_id
    WHERE NOT EXISTS (SELECT 1 FROM lyrics_fts_docsize WHERE id = NEW.track_id);
END;

-- A track whose last row went is no longer pending.
CREATE TRIGGER trg_lyrics_pending_lyrics_delete AFTER DELETE ON lyrics BEGIN
    DELETE FROM lyrics_pending WHERE track_id = OLD.track_id
        AND NOT EXISTS (SELECT 1 FROM lyrics WHERE track_id = OLD.track_id);
END;

-- A row moved to another track: as a delete from the one and an insert into the other.
CREATE TRIGGER trg_lyrics_pending_lyrics_move AFTER UPDATE OF track_id ON lyrics
WHEN OLD.track_id IS NOT NEW.track_id
BEGIN
    DELETE FROM lyrics_pending WHERE track_id = OLD.track_id
        AND NOT EXISTS (SELECT 1 FROM lyrics WHERE track_id = OLD.track_id);
    INSERT OR IGNORE INTO lyrics_pending (track_id) SELECT NEW.track_id
    WHERE NOT EXISTS (SELECT 1 FROM lyrics_fts_docsize WHERE id = NEW.track_id);
END;

CREATE TRIGGER trg_lyrics_pending_index_insert AFTER INSERT ON lyrics_fts_docsize BEGIN
    DELETE FROM lyrics_pending WHERE track_id = NEW.id;
END;

CREATE TRIGGER trg_lyrics_pending_index_delete AFTER DELETE ON lyrics_fts_docsize BEGIN
    INSERT OR IGNORE INTO lyrics_pending (track_id) SELECT OLD.id
    WHERE EXISTS (SELECT 1 FROM lyrics WHERE track_id = OLD.id);
END;
