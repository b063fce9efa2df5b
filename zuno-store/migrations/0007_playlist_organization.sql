-- Pinned playlists and collapsed folders.
ALTER TABLE playlists ADD COLUMN pinned INTEGER NOT NULL DEFAULT 0;
ALTER TABLE playlist_folders ADD COLUMN collapsed INTEGER NOT NULL DEFAULT 0;
