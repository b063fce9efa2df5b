-- Forgotten missing tracks, files a scan could not read, and the latest scan of each root.
ALTER TABLE tracks ADD COLUMN forgotten_at INTEGER;

CREATE TABLE scan_issues (
    root_id INTEGER NOT NULL REFERENCES library_roots (id) ON DELETE CASCADE,
    path TEXT NOT NULL,
    reason TEXT NOT NULL CHECK (reason IN ('unreadable', 'unsupported', 'failed')),
    detected_at INTEGER NOT NULL,
    checked_at INTEGER NOT NULL,
    PRIMARY KEY (root_id, path)
) WITHOUT ROWID, STRICT;

CREATE INDEX idx_scan_issues_path ON scan_issues (path);

CREATE TABLE scan_runs (
    root_id INTEGER PRIMARY KEY REFERENCES library_roots (id) ON DELETE CASCADE,
    finished_at INTEGER NOT NULL,
    duration_ms INTEGER NOT NULL,
    files_seen INTEGER NOT NULL,
    files_read INTEGER NOT NULL,
    files_saved INTEGER NOT NULL,
    files_missing INTEGER NOT NULL,
    issues INTEGER NOT NULL,
    complete INTEGER NOT NULL CHECK (complete IN (0, 1))
) STRICT;
