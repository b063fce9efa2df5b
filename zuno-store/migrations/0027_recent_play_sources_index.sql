-- Continue listening on Home: the newest play events that name an album, an artist or a playlist,
-- in the order of their start. The statement walks it backwards and stops after the events it
-- needs, however many plays of other kinds (or without a source) came after them. Nothing but
-- derived structure changes.
CREATE INDEX idx_play_events_source_started ON play_events (started_at)
    WHERE source_kind IN ('album', 'artist', 'playlist') AND source_id IS NOT NULL;
