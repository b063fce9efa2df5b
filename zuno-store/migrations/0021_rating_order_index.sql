-- The rating order's keys after the rating itself, over present tracks only: the unrated tracks
-- of a rating-sorted list are read from it in order, so that a page of them ends after its last
-- row instead of the whole library being sorted. Nothing but derived structure changes.
CREATE INDEX idx_tracks_present_rating_ties ON tracks (
    artist_text COLLATE NOCASE, album_title COLLATE NOCASE, track_no, id)
    WHERE +missing_since IS NULL AND +root_offline = 0;
