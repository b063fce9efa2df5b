-- Background enrichment's candidate reads walk present tracks in id order, probe an album's
-- present tracks, an artist's first-main tracks and the lyrics that end a track's want, and count
-- the recent attempts of a feature. Each index below holds all a read needs, so no wide track or
-- lyrics row is read; nothing but derived structure changes.
CREATE INDEX idx_tracks_present_by_id ON tracks (missing_since, root_offline, id, title)
    WHERE missing_since IS NULL AND root_offline = 0;
CREATE INDEX idx_tracks_album_present ON tracks (album_id, missing_since, root_offline, mb_release_id)
    WHERE missing_since IS NULL AND root_offline = 0;
CREATE INDEX idx_lyrics_kept ON lyrics (track_id, source, kind)
    WHERE source IN ('user', 'online') OR kind <> 'plain';
CREATE INDEX idx_track_artists_first_main ON track_artists (artist_id, track_id)
    WHERE role = 'main' AND position = 0;
CREATE INDEX idx_enrich_tried_time ON enrich_tried (feature, tried_at);
