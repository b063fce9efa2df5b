-- The reads of track matching walk the tracks a lookup could want (present, with a title that is
-- not blank) in id order, and each match status's tracks in track order. The first index holds
-- only those tracks' ids, so a count reads no title; the second gives a status's tracks in id
-- order with their confidence, so the counts and a review page group them without sorting every
-- row. Nothing but derived structure changes.
CREATE INDEX idx_tracks_titled_present ON tracks (id)
    WHERE missing_since IS NULL AND root_offline = 0 AND (title >= '!' OR TRIM(title) <> '');
CREATE INDEX idx_online_matches_status_track ON online_matches (entity, status, local_id, confidence);
