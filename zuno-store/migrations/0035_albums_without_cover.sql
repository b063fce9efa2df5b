-- The covers reads walk the albums that show no cover, in album order: this index holds only
-- their ids, so a read neither steps over the albums that show one nor reads an album's row.
-- Nothing but derived structure changes.
CREATE INDEX idx_albums_without_cover ON albums (id) WHERE cover_hash IS NULL OR cover_hash = '';
