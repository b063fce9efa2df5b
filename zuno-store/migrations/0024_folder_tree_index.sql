-- The folder view below a root's top level: the present tracks of a root in the order of their
-- relative paths, so that the tracks under one top folder are read as two ranges (its name then
-- "/", or then "\") instead of a pass over every track of the root. Nothing but derived
-- structure changes.
CREATE INDEX idx_tracks_present_root_rel_path ON tracks (root_id, rel_path)
    WHERE missing_since IS NULL AND root_offline = 0;
