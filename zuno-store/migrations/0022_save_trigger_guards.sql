-- A new track's links are written before its row, under the id the row will take, and the row is
-- inserted with its shown artist and album texts in place. The triggers that rewrite a track's
-- search rows and artist text after a link is written do nothing while the track has no row (the
-- row's own insert writes them once, complete), and the one that writes a new row's album title
-- does nothing when the row holds it already. In every other case each does what it did: nothing
-- but derived structure changes.
DROP TRIGGER trg_track_artists_fts_insert;
CREATE TRIGGER trg_track_artists_fts_insert AFTER INSERT ON track_artists
WHEN EXISTS (SELECT 1 FROM tracks WHERE id = NEW.track_id)
BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.track_id;
END;

DROP TRIGGER trg_track_genres_fts_insert;
CREATE TRIGGER trg_track_genres_fts_insert AFTER INSERT ON track_genres
WHEN EXISTS (SELECT 1 FROM tracks WHERE id = NEW.track_id)
BEGIN
    DELETE FROM tracks_fts WHERE rowid = NEW.track_id;
    INSERT INTO tracks_fts (rowid, title, artists, album, album_artist, genre, composer)
    SELECT id, title, artists, album, album_artist, genre, composer
    FROM track_search_source WHERE id = NEW.track_id;
END;

DROP TRIGGER trg_track_artists_tri_insert;
CREATE TRIGGER trg_track_artists_tri_insert AFTER INSERT ON track_artists
WHEN EXISTS (SELECT 1 FROM tracks WHERE id = NEW.track_id)
BEGIN
    DELETE FROM tracks_trigram WHERE rowid = NEW.track_id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.track_id;
END;

DROP TRIGGER trg_track_artists_text_insert;
CREATE TRIGGER trg_track_artists_text_insert AFTER INSERT ON track_artists
WHEN NEW.role = 'main' AND EXISTS (SELECT 1 FROM tracks WHERE id = NEW.track_id)
BEGIN
    UPDATE tracks SET artist_text = COALESCE((
        SELECT group_concat(name, ', ') FROM (
            SELECT a.name AS name
            FROM track_artists ta
            JOIN artists a ON a.id = ta.artist_id
            WHERE ta.track_id = tracks.id AND ta.role = 'main'
            ORDER BY ta.position, a.id
        )
    ), '')
    WHERE id = NEW.track_id;
END;

DROP TRIGGER trg_tracks_album_title_insert;
CREATE TRIGGER trg_tracks_album_title_insert AFTER INSERT ON tracks
WHEN NEW.album_title IS NOT COALESCE((SELECT al.title FROM albums al WHERE al.id = NEW.album_id), '')
BEGIN
    UPDATE tracks SET album_title = COALESCE((SELECT al.title FROM albums al WHERE al.id = NEW.album_id), '')
    WHERE id = NEW.id;
END;
