-- Shown artist and album texts kept on the track row, list indexes and the trigram index.
ALTER TABLE tracks ADD COLUMN artist_text TEXT NOT NULL DEFAULT '';
ALTER TABLE tracks ADD COLUMN album_title TEXT NOT NULL DEFAULT '';

UPDATE tracks SET
    artist_text = COALESCE((
        SELECT group_concat(name, ', ') FROM (
            SELECT a.name AS name
            FROM track_artists ta
            JOIN artists a ON a.id = ta.artist_id
            WHERE ta.track_id = tracks.id AND ta.role = 'main'
            ORDER BY ta.position, a.id
        )
    ), ''),
    album_title = COALESCE((SELECT al.title FROM albums al WHERE al.id = tracks.album_id), '');

CREATE TRIGGER trg_tracks_album_title_insert AFTER INSERT ON tracks BEGIN
    UPDATE tracks SET album_title = COALESCE((SELECT al.title FROM albums al WHERE al.id = NEW.album_id), '')
    WHERE id = NEW.id;
END;

CREATE TRIGGER trg_tracks_album_title_update AFTER UPDATE OF album_id ON tracks BEGIN
    UPDATE tracks SET album_title = COALESCE((SELECT al.title FROM albums al WHERE al.id = NEW.album_id), '')
    WHERE id = NEW.id;
END;

CREATE TRIGGER trg_albums_album_title_update AFTER UPDATE OF title ON albums BEGIN
    UPDATE tracks SET album_title = NEW.title WHERE album_id = NEW.id;
END;

CREATE TRIGGER trg_track_artists_text_insert AFTER INSERT ON track_artists WHEN NEW.role = 'main' BEGIN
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

CREATE TRIGGER trg_track_artists_text_delete AFTER DELETE ON track_artists WHEN OLD.role = 'main' BEGIN
    UPDATE tracks SET artist_text = COALESCE((
        SELECT group_concat(name, ', ') FROM (
            SELECT a.name AS name
            FROM track_artists ta
            JOIN artists a ON a.id = ta.artist_id
            WHERE ta.track_id = tracks.id AND ta.role = 'main'
            ORDER BY ta.position, a.id
        )
    ), '')
    WHERE id = OLD.track_id;
END;

CREATE TRIGGER trg_artists_text_rename AFTER UPDATE OF name ON artists BEGIN
    UPDATE tracks SET artist_text = COALESCE((
        SELECT group_concat(name, ', ') FROM (
            SELECT a.name AS name
            FROM track_artists ta
            JOIN artists a ON a.id = ta.artist_id
            WHERE ta.track_id = tracks.id AND ta.role = 'main'
            ORDER BY ta.position, a.id
        )
    ), '')
    WHERE id IN (SELECT track_id FROM track_artists WHERE artist_id = NEW.id AND role = 'main');
END;

CREATE INDEX idx_tracks_list_artist ON tracks (
    artist_text COLLATE NOCASE, album_title COLLATE NOCASE, disc_no, track_no, title COLLATE NOCASE, id);
CREATE INDEX idx_tracks_list_album ON tracks (
    album_title COLLATE NOCASE, artist_text COLLATE NOCASE, disc_no, track_no, title COLLATE NOCASE, id);
CREATE INDEX idx_tracks_list_title ON tracks (title COLLATE NOCASE, id);
CREATE INDEX idx_tracks_list_added ON tracks (added_at, id);

CREATE VIRTUAL TABLE tracks_trigram USING fts5 (
    text,
    tokenize = 'trigram remove_diacritics 1'
);

INSERT INTO tracks_trigram (rowid, text)
SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist FROM track_search_source;

CREATE TRIGGER trg_tracks_tri_insert AFTER INSERT ON tracks BEGIN
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.id;
END;

CREATE TRIGGER trg_tracks_tri_update AFTER UPDATE OF title, album_id ON tracks BEGIN
    DELETE FROM tracks_trigram WHERE rowid = NEW.id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.id;
END;

CREATE TRIGGER trg_tracks_tri_delete AFTER DELETE ON tracks BEGIN
    DELETE FROM tracks_trigram WHERE rowid = OLD.id;
END;

CREATE TRIGGER trg_track_artists_tri_insert AFTER INSERT ON track_artists BEGIN
    DELETE FROM tracks_trigram WHERE rowid = NEW.track_id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = NEW.track_id;
END;

CREATE TRIGGER trg_track_artists_tri_delete AFTER DELETE ON track_artists BEGIN
    DELETE FROM tracks_trigram WHERE rowid = OLD.track_id;
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id = OLD.track_id;
END;

CREATE TRIGGER trg_albums_tri_update AFTER UPDATE OF title, album_artist_id ON albums BEGIN
    DELETE FROM tracks_trigram WHERE rowid IN (SELECT id FROM tracks WHERE album_id = NEW.id);
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id IN (SELECT id FROM tracks WHERE album_id = NEW.id);
END;

CREATE TRIGGER trg_artists_tri_update AFTER UPDATE OF name ON artists BEGIN
    DELETE FROM tracks_trigram WHERE rowid IN (
        SELECT track_id FROM track_artists WHERE artist_id = NEW.id
        UNION
        SELECT t.id FROM tracks t JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = NEW.id
    );
    INSERT INTO tracks_trigram (rowid, text)
    SELECT id, title || ' ' || artists || ' ' || album || ' ' || album_artist
    FROM track_search_source WHERE id IN (
        SELECT track_id FROM track_artists WHERE artist_id = NEW.id
        UNION
        SELECT t.id FROM tracks t JOIN albums al ON al.id = t.album_id WHERE al.album_artist_id = NEW.id
    );
END;
