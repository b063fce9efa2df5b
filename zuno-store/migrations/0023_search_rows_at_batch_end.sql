-- The full-text and trigram rows of the new tracks of one save are written together at its end:
-- the full-text engine writes what it holds to disk before every later statement of the same
-- transaction, so rows written one track at a time cost an index segment each. A new track's id
-- is listed here before its row is inserted; its row's insert triggers then leave its search
-- rows to the end of the save, which writes them from the same source and empties the list
-- before it commits. With the list empty, as it is outside a save, each trigger does what it did.
CREATE TABLE search_rows_pending (
    track_id INTEGER PRIMARY KEY
) STRICT;

DROP TRIGGER trg_tracks_fts_insert;
CREATE TRIGGER trg_tracks_fts_insert AFTER INSERT ON tracks
WHEN NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = NEW.id)
BEGIN
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.id;
END;

DROP TRIGGER trg_tracks_tri_insert;
CREATE TRIGGER trg_tracks_tri_insert AFTER INSERT ON tracks
WHEN NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = NEW.id)
BEGIN
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.id;
END;
