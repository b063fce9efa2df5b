-- The sidebar's totals read every stored item with its track. Walked by playlist, the track rows
-- are read in no order (a page read per item on a large library); walked by track through this
-- index, which holds the playlist too, the track rows come in their own order and no item row is
-- read. The narrower index it replaces served only lookups by track, which this one serves as well.
DROP INDEX idx_playlist_items_track;
CREATE INDEX idx_playlist_items_track ON playlist_items (track_id, playlist_id);
