-- Plays carry the play-count verdict; earlier rows were written only for finished plays.
ALTER TABLE play_events ADD COLUMN counted INTEGER NOT NULL DEFAULT 0 CHECK (counted IN (0, 1));

UPDATE play_events SET counted = completed;

CREATE INDEX idx_play_events_counted_track ON play_events (track_id, started_at) WHERE counted = 1;
CREATE INDEX idx_play_events_counted_started ON play_events (started_at) WHERE counted = 1;
