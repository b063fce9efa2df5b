-- The counted plays are read from the track index itself, which now carries the flag: the two
-- partial indexes of counted plays repeated the keys of the full ones, so every play written or
-- removed changed five b-trees where three do. A track's counted plays are the entries of its
-- range whose flag is 1 (its newest counted play the last of them), read without the table; the
-- counted plays by time are walked in the time index or per track. Nothing but derived structure
-- changes.
DROP INDEX idx_play_events_counted_track;
DROP INDEX idx_play_events_counted_started;
DROP INDEX idx_play_events_track;
CREATE INDEX idx_play_events_track ON play_events (track_id, started_at, counted);
