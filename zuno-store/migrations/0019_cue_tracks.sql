-- The slice of an audio file that a CUE track plays.
ALTER TABLE tracks ADD COLUMN cue_start_ms INTEGER;
ALTER TABLE tracks ADD COLUMN cue_end_ms INTEGER;
