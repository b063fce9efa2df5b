-- The reads of track matching walk each match status's tracks in track order: the counts group a
-- status's rows by track as they come and merge the accepted tracks with the tracks to match, a
-- review page groups its status without sorting every row, and a page's candidates are found
-- track by track. Nothing but derived structure changes.
CREATE INDEX idx_online_matches_status_track ON online_matches (entity, status, local_id, confidence);
