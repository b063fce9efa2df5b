-- The list orders over present tracks only. Each index holds just the rows that pass the
-- present-rows test, written as the queries write it (a unary plus before both columns), so a
-- query with that test reads the index alone and a page far from the top skips the rows before
-- it inside the index instead of reading each of them from the table. The year and duration
-- orders get such an index as well. Nothing but derived structure changes.
CREATE INDEX idx_tracks_present_artist ON tracks (
    artist_text COLLATE NOCASE, album_title COLLATE NOCASE, disc_no, track_no, title COLLATE NOCASE, id)
    WHERE +missing_since IS NULL AND +root_offline = 0;
CREATE INDEX idx_tracks_present_album ON tracks (
    album_title COLLATE NOCASE, artist_text COLLATE NOCASE, disc_no, track_no, title COLLATE NOCASE, id)
    WHERE +missing_since IS NULL AND +root_offline = 0;
CREATE INDEX idx_tracks_present_title ON tracks (title COLLATE NOCASE, id)
    WHERE +missing_since IS NULL AND +root_offline = 0;
CREATE INDEX idx_tracks_present_added ON tracks (added_at, id)
    WHERE +missing_since IS NULL AND +root_offline = 0;
CREATE INDEX idx_tracks_present_year ON tracks (year, artist_text COLLATE NOCASE, id)
    WHERE +missing_since IS NULL AND +root_offline = 0;
CREATE INDEX idx_tracks_present_duration ON tracks (duration_ms, id)
    WHERE +missing_since IS NULL AND +root_offline = 0;

-- A save that leaves the title, composer and album of a track as they were (a rescan of an
-- unchanged file) rewrites neither its search rows nor its album title: the rows those triggers
-- would write are the ones already there.
DROP TRIGGER trg_tracks_fts_update;
CREATE TRIGGER trg_tracks_fts_update AFTER UPDATE OF title, composer, album_id ON tracks
WHEN OLD.title IS NOT NEW.title OR OLD.composer IS NOT NEW.composer OR OLD.album_id IS NOT NEW.album_id
BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.id;
END;

DROP TRIGGER trg_tracks_tri_update;
CREATE TRIGGER trg_tracks_tri_update AFTER UPDATE OF title, album_id ON tracks
WHEN OLD.title IS NOT NEW.title OR OLD.album_id IS NOT NEW.album_id
BEGIN
    DELETE FROM tracks_trigram WHERE rowid = NEW.id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.id;
END;

DROP TRIGGER trg_tracks_album_title_update;
CREATE TRIGGER trg_tracks_album_title_update AFTER UPDATE OF album_id ON tracks
WHEN OLD.album_id IS NOT NEW.album_id
BEGIN
    UPDATE tracks SET album_title = COALESCE((SELECT al.title FROM albums al WHERE al.id = NEW.album_id), '')
    WHERE id = NEW.id;
END;
