-- Per-track play statistics, kept by triggers on the history.
CREATE TABLE track_play_stats (
    track_id INTEGER PRIMARY KEY REFERENCES tracks (id) ON DELETE CASCADE,
    play_count INTEGER NOT NULL DEFAULT 0,
    skip_count INTEGER NOT NULL DEFAULT 0,
    last_played_at INTEGER
) STRICT;

INSERT INTO track_play_stats (track_id, play_count, skip_count, last_played_at)
SELECT track_id, SUM(counted), SUM(skipped), MAX(CASE WHEN counted = 1 THEN started_at END)
FROM play_events
GROUP BY track_id;

CREATE TRIGGER trg_play_events_stats_insert AFTER INSERT ON play_events BEGIN
    INSERT INTO track_play_stats (track_id, play_count, skip_count, last_played_at)
    VALUES (NEW.track_id, NEW.counted, NEW.skipped, CASE WHEN NEW.counted = 1 THEN NEW.started_at END)
    ON CONFLICT (track_id) DO UPDATE SET
        play_count = play_count + NEW.counted,
        skip_count = skip_count + NEW.skipped,
        last_played_at = CASE WHEN NEW.counted = 1
                              THEN MAX(COALESCE(last_played_at, 0), NEW.started_at)
                              ELSE last_played_at END;
END;

CREATE TRIGGER trg_play_events_stats_delete AFTER DELETE ON play_events BEGIN
    UPDATE track_play_stats SET
        play_count = play_count - OLD.counted,
        skip_count = skip_count - OLD.skipped,
        last_played_at = (SELECT MAX(started_at) FROM play_events
                          WHERE track_id = OLD.track_id AND counted = 1)
    WHERE track_id = OLD.track_id;
END;

CREATE TRIGGER trg_play_events_stats_update AFTER UPDATE OF track_id, started_at, counted, skipped ON play_events BEGIN
    UPDATE track_play_stats SET
        play_count = (SELECT COALESCE(SUM(counted), 0) FROM play_events WHERE track_id = OLD.track_id),
        skip_count = (SELECT COALESCE(SUM(skipped), 0) FROM play_events WHERE track_id = OLD.track_id),
        last_played_at = (SELECT MAX(started_at) FROM play_events
                          WHERE track_id = OLD.track_id AND counted = 1)
    WHERE track_id = OLD.track_id;
    INSERT INTO track_play_stats (track_id, play_count, skip_count, last_played_at)
    SELECT NEW.track_id, COALESCE(SUM(counted), 0), COALESCE(SUM(skipped), 0),
           MAX(CASE WHEN counted = 1 THEN started_at END)
    FROM play_events WHERE track_id = NEW.track_id
    ON CONFLICT (track_id) DO UPDATE SET
        play_count = excluded.play_count,
        skip_count = excluded.skip_count,
        last_played_at = excluded.last_played_at;
END;
