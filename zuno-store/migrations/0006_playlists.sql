-- Deleting a playlist becomes a soft delete.
ALTER TABLE playlists ADD COLUMN deleted_at INTEGER;

CREATE INDEX idx_playlists_live ON playlists (position, id) WHERE deleted_at IS NULL;
