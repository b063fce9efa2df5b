-- The tag edits of one call write the search rows of their tracks together at its end, as a save
-- does for its new tracks: each trigger that rewrites one track's full-text or trigram rows after
-- a change to its row or its artist and genre links does nothing while the track is listed in
-- search_rows_pending, and the end of the call writes the listed tracks' rows from the same
-- source and empties the list before it commits. With the list empty, as it is outside a save or
-- an edit, each trigger does what it did.
DROP TRIGGER trg_tracks_fts_update;
CREATE TRIGGER trg_tracks_fts_update AFTER UPDATE OF title, composer, album_id ON tracks
WHEN (OLD.title IS NOT NEW.title OR OLD.composer IS NOT NEW.composer OR OLD.album_id IS NOT NEW.album_id)
    AND NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = NEW.id)
BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.id;
END;

DROP TRIGGER trg_tracks_tri_update;
CREATE TRIGGER trg_tracks_tri_update AFTER UPDATE OF title, album_id ON tracks
WHEN (OLD.title IS NOT NEW.title OR OLD.album_id IS NOT NEW.album_id)
    AND NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = NEW.id)
BEGIN
    DELETE FROM tracks_trigram WHERE rowid = NEW.id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.id;
END;

DROP TRIGGER trg_track_artists_fts_insert;
CREATE TRIGGER trg_track_artists_fts_insert AFTER INSERT ON track_artists
WHEN EXISTS (SELECT 1 FROM tracks WHERE id = NEW.track_id)
    AND NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = NEW.track_id)
BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.track_id;
END;

DROP TRIGGER trg_track_artists_fts_delete;
CREATE TRIGGER trg_track_artists_fts_delete AFTER DELETE ON track_artists
WHEN NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = OLD.track_id)
BEGIN
    DELETE FROM tracks_fts WHERE rowid = OLD.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = OLD.track_id;
END;

DROP TRIGGER trg_track_genres_fts_insert;
CREATE TRIGGER trg_track_genres_fts_insert AFTER INSERT ON track_genres
WHEN EXISTS (SELECT 1 FROM tracks WHERE id = NEW.track_id)
    AND NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = NEW.track_id)
BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.track_id;
END;

DROP TRIGGER trg_track_genres_fts_delete;
CREATE TRIGGER trg_track_genres_fts_delete AFTER DELETE ON track_genres
WHEN NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = OLD.track_id)
BEGIN
    DELETE FROM tracks_fts WHERE rowid = OLD.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = OLD.track_id;
END;

DROP TRIGGER trg_track_artists_tri_insert;
CREATE TRIGGER trg_track_artists_tri_insert AFTER INSERT ON track_artists
WHEN EXISTS (SELECT 1 FROM tracks WHERE id = NEW.track_id)
    AND NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = NEW.track_id)
BEGIN
    DELETE FROM tracks_trigram WHERE rowid = NEW.track_id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.track_id;
END;

DROP TRIGGER trg_track_artists_tri_delete;
CREATE TRIGGER trg_track_artists_tri_delete AFTER DELETE ON track_artists
WHEN NOT EXISTS (SELECT 1 FROM search_rows_pending WHERE track_id = OLD.track_id)
BEGIN
    DELETE FROM tracks_trigram WHERE rowid = OLD.track_id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = OLD.track_id;
END;
