-- The lyrics search counts the tracks whose lyrics are not indexed yet with every answer, once
-- anything was committed since its last count. Walking the lyrics table for that reads every
-- text's first page; this index holds only the track ids (and the source), so the count reads a
-- few hundred small pages instead. Nothing but derived structure changes.
CREATE INDEX idx_lyrics_by_track ON lyrics (track_id);
