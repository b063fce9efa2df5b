-- The play statistics in play-count order, so that a smart playlist sorted by its plays walks
-- them from the most (or least) played and stops at its limit instead of sorting every played
-- track. Only the triggers on the play history write this table: saving tracks never does.
CREATE INDEX idx_track_play_stats_count ON track_play_stats (play_count);
