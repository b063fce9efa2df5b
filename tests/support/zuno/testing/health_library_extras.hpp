#pragma once
// What the health report finds, added to a copy of the 100,000-track library (the library file
// itself stays as the other benchmarks know it): a unique file key and a size for every track;
// 2 % of the tracks copied to a second path with the same key, and 2 % again under another key
// with the same artist and title and a length 1 s longer or shorter; 1,000 missing tracks, 200 of
// them forgotten; 500 scan issues; a second, offline root holding 5,000 tracks; and 3 % of the
// tracks without an album or titled as their file. `many_tag_pairs` adds 18,000 more same-tag
// copies, so that both duplicate candidate lists pass their cap.
#include "lib/sqlite/connection.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::testing {

inline constexpr const char* kHealthCopyColumns =
    "root_id, path, rel_path, title, album_id, disc_no, track_no, year, genre_text, duration_ms, "
    "codec, added_at, updated_at, file_key, size_bytes, artist_text";

inline void add_health_extras(store::sqlite::Connection& db, bool many_tag_pairs = false) {
    check(db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; BEGIN"), "begin");
    check(db.exec("UPDATE tracks SET file_key = printf('%016x', id * 2654435761), "
                  "size_bytes = 3000000 + (id * 7919) % 5000000"),
          "file keys and sizes");
    const std::string columns = kHealthCopyColumns;
    // Copies of the same file at a second path.
    check(db.exec("INSERT INTO tracks (" + columns +
                  ") SELECT root_id, '/music/Copies/' || id || '.flac', 'Copies/' || id || "
                  "'.flac', title, album_id, disc_no, track_no, year, genre_text, duration_ms, "
                  "codec, added_at, updated_at, file_key, size_bytes, artist_text FROM tracks "
                  "WHERE id % 50 = 0 AND id <= 100000"),
          "same-file copies");
    // Other encodings: same artist and title, another key, a second longer or shorter.
    const std::string other_encodings =
        "INSERT INTO tracks (" + columns +
        ") SELECT root_id, '/music/Other/' || id || '.mp3', 'Other/' || id || '.mp3', title, "
        "album_id, disc_no, track_no, year, genre_text, duration_ms + CASE WHEN id % 100 < 50 "
        "THEN 1000 ELSE -1000 END, 'mp3', added_at, updated_at, 'alt' || id, size_bytes / 3, "
        "artist_text FROM tracks WHERE id <= 100000 AND ";
    check(db.exec(other_encodings + "id % 50 = 25"), "same-tag copies");
    if (many_tag_pairs)
        check(db.exec(other_encodings + "id % 5 = 1 AND id % 50 <> 25"), "more same-tag copies");
    check(db.exec("UPDATE tracks SET missing_since = 1765000000000 + id WHERE id % 100 = 7 AND "
                  "id <= 100000;"
                  "UPDATE tracks SET forgotten_at = missing_since + 1 WHERE id % 500 = 7 AND "
                  "id <= 100000"),
          "missing and forgotten");
    check(db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                  "INSERT INTO scan_issues (root_id, path, reason, detected_at, checked_at) "
                  "SELECT 1, '/music/Broken/' || printf('%04d', i) || '.flac', CASE i % 3 WHEN 0 "
                  "THEN 'unreadable' WHEN 1 THEN 'unsupported' ELSE 'failed' END, i, i FROM n"),
          "scan issues");
    check(db.exec("INSERT INTO library_roots (id, path, added_at, status) VALUES (2, '/backup', 1, "
                  "'offline');"
                  "INSERT INTO tracks (" +
                  columns +
                  ", root_offline) SELECT 2, '/backup/' || rel_path, rel_path, title, album_id, "
                  "disc_no, track_no, year, genre_text, duration_ms, codec, added_at, "
                  "updated_at, 'b' || id, size_bytes, artist_text, 1 FROM tracks WHERE id <= "
                  "5000"),
          "offline root");
    // The file name's stem is "<number> <title>".
    check(db.exec("UPDATE tracks SET album_title = '' WHERE id % 100 IN (11, 12) AND id <= "
                  "100000;"
                  "UPDATE tracks SET title = track_no || ' ' || title WHERE id % 100 = 13 AND id "
                  "<= 100000"),
          "incomplete tags");
    check(db.exec("COMMIT"), "commit");  // no ANALYZE: the program never runs it
}

}  // namespace zuno::testing
