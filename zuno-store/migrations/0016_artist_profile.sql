-- What the online services said about an artist, and the user's choice to hide it.
CREATE TABLE artist_profile (
    artist_id INTEGER PRIMARY KEY REFERENCES artists (id) ON DELETE CASCADE,
    mbid TEXT NOT NULL,
    mb_name TEXT NOT NULL,
    wikidata TEXT,
    bio TEXT,
    bio_lang TEXT CHECK (bio_lang IS NULL OR bio_lang IN ('en', 'pt')),
    bio_title TEXT,
    photo_hash TEXT,
    photo_file TEXT,
    photo_credit TEXT,
    photo_license TEXT,
    fetched_at INTEGER NOT NULL
) STRICT;

CREATE TABLE artist_info_hidden (
    artist_id INTEGER PRIMARY KEY REFERENCES artists (id) ON DELETE CASCADE,
    hidden_at INTEGER NOT NULL
) STRICT;
