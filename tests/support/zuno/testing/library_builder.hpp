#pragma once
// A small library written with plain SQL into the real schema: the schema's triggers fill
// `artist_text`, `album_title`, the play statistics and the search indexes on these plain
// inserts, as they do for the store's own writes (and the connection's own triggers the lookup
// lists). Used by the store's tests and by core's command tests over a real library.db.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/testing/lookup_list_rows.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::testing {

struct TrackSpec {
    TrackSpec(std::string title_, std::string artist_ = "", std::string album_ = "",
              std::string rel_path_ = "", std::optional<std::int64_t> year_ = std::nullopt,
              std::string genre_ = "", std::string codec_ = "mp3", bool missing_ = false,
              bool offline_ = false)
        : title(std::move(title_))
        , artist(std::move(artist_))
        , album(std::move(album_))
        , rel_path(std::move(rel_path_))
        , year(year_)
        , genre(std::move(genre_))
        , codec(std::move(codec_))
        , missing(missing_)
        , offline(offline_) {}

    std::string title;
    std::string artist;    // main artist; "" for none
    std::string album;     // "" for none
    std::string rel_path;  // "" for a made-up file name
    std::optional<std::int64_t> year;
    std::string genre;  // "" for none
    std::string codec;
    bool missing;
    bool offline;
    std::int64_t root = 1;
};

class LibraryBuilder {
  public:
    // Tracks written here join the lookup lists as the store's writers would bring them, on a
    // schema that has the lists.
    explicit LibraryBuilder(SqlFile& file) : file_(file) {
        if (file_.rows("SELECT COUNT(*) FROM sqlite_master WHERE name = 'online_match_unsettled'")
                .front() == "1")
            file_.exec(hand_written_tracks_triggers_sql());
    }

    SqlFile& file() { return file_; }

    // The id of the artist of that name, made when it is new.
    std::int64_t artist(const std::string& name) {
        file_.exec("INSERT OR IGNORE INTO artists (name) VALUES (" + sql_quote(name) + ")");
        return std::stoll(file_.one("SELECT id FROM artists WHERE name = " + sql_quote(name)));
    }

    // The id of the album of that title by that album artist, made when it is new.
    std::int64_t album(const std::string& title, const std::string& album_artist) {
        const auto owner = std::to_string(artist(album_artist));
        file_.exec("INSERT OR IGNORE INTO albums (title, album_artist_id) SELECT " +
                   sql_quote(title) + ", " + owner +
                   " WHERE NOT EXISTS (SELECT 1 FROM albums WHERE title = " + sql_quote(title) +
                   " AND album_artist_id = " + owner + ")");
        return std::stoll(file_.one("SELECT id FROM albums WHERE title = " + sql_quote(title) +
                                    " AND album_artist_id = " + owner));
    }

    // A track with its main artist, album and genre; `added_at` is its insertion number.
    std::int64_t add(const TrackSpec& spec) {
        std::optional<std::int64_t> album_id;
        if (!spec.album.empty()) {
            album_id = album(spec.album, spec.artist.empty() ? "Unknown" : spec.artist);
        }
        const auto n = ++count_;
        const std::string rel =
            spec.rel_path.empty() ? "t" + std::to_string(n) + ".flac" : spec.rel_path;
        file_.exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, album_id, year, codec, "
            "genre_text, added_at, updated_at, missing_since, root_offline) VALUES (" +
            std::to_string(spec.root) + ", " + sql_quote("/m/" + rel) + ", " + sql_quote(rel) +
            ", " + sql_quote(spec.title) + ", " + (album_id ? std::to_string(*album_id) : "NULL") +
            ", " + (spec.year ? std::to_string(*spec.year) : "NULL") + ", " +
            sql_quote(spec.codec) + ", " + (spec.genre.empty() ? "NULL" : sql_quote(spec.genre)) +
            ", " + std::to_string(n) + ", 1, " + (spec.missing ? "5" : "NULL") + ", " +
            (spec.offline ? "1" : "0") + ")");
        const auto id = file_.last_insert_rowid();
        if (!spec.artist.empty()) {
            credit(id, spec.artist, "main", 0);
        }
        if (!spec.genre.empty()) {
            genre(id, spec.genre);
        }
        return id;
    }

    // A credit of the track: role main, feat, composer or album_artist, at a position.
    void credit(std::int64_t track, const std::string& name, const std::string& role,
                std::int64_t position) {
        file_.exec("INSERT INTO track_artists (track_id, artist_id, role, position) VALUES (" +
                   std::to_string(track) + ", " + std::to_string(artist(name)) + ", " +
                   sql_quote(role) + ", " + std::to_string(position) + ")");
    }

    void genre(std::int64_t track, const std::string& name) {
        file_.exec("INSERT OR IGNORE INTO genres (name) VALUES (" + sql_quote(name) + ")");
        file_.exec("INSERT INTO track_genres (track_id, genre_id) SELECT " + std::to_string(track) +
                   ", id FROM genres WHERE name = " + sql_quote(name));
    }

    // A like of a track, album or artist.
    void like(const std::string& entity, std::int64_t id, std::int64_t at = 1) {
        file_.exec("INSERT INTO favorites (entity, entity_id, created_at) VALUES (" +
                   sql_quote(entity) + ", " + std::to_string(id) + ", " + std::to_string(at) + ")");
    }

    // A rating in half stars (0 is stored as "no rating").
    void rate(std::int64_t track, int stars) {
        file_.exec("INSERT OR REPLACE INTO ratings (track_id, stars, updated_at) VALUES (" +
                   std::to_string(track) + ", " + std::to_string(stars) + ", 1)");
    }

    // One play; the statistics trigger counts it when `counted`.
    void play(std::int64_t track, std::int64_t started_at, bool counted = true,
              const std::string& source_kind = "") {
        file_.exec(
            "INSERT INTO play_events (track_id, started_at, played_ms, counted, source_kind) "
            "VALUES (" +
            std::to_string(track) + ", " + std::to_string(started_at) + ", 60000, " +
            (counted ? "1" : "0") + ", " + (source_kind.empty() ? "NULL" : sql_quote(source_kind)) +
            ")");
    }

    // A label (made when new) on the track.
    void label(std::int64_t track, const std::string& name) {
        file_.exec("INSERT OR IGNORE INTO labels (name, color, created_at) VALUES (" +
                   sql_quote(name) + ", 'blue', 1)");
        file_.exec("INSERT OR IGNORE INTO label_tracks (label_id, track_id) SELECT id, " +
                   std::to_string(track) + " FROM labels WHERE name = " + sql_quote(name));
    }

    // A cover with its accent colour, set on the track and, when it has one, its album.
    void cover(std::int64_t track, const std::string& hash, const std::string& accent) {
        file_.exec("INSERT OR IGNORE INTO covers (hash, source, accent, created_at) VALUES (" +
                   sql_quote(hash) + ", 'embedded', " + sql_quote(accent) + ", 1)");
        file_.exec("UPDATE tracks SET cover_hash = " + sql_quote(hash) +
                   " WHERE id = " + std::to_string(track));
        file_.exec("UPDATE albums SET cover_hash = " + sql_quote(hash) +
                   ", accent_color = " + sql_quote(accent) +
                   " WHERE id = (SELECT album_id FROM tracks WHERE id = " + std::to_string(track) +
                   ")");
    }

    // Rows that no save path makes, for readers that must cope with data written by other means.
    // Two genres whose names differ only in non-ASCII case: the genre merge folds them into one,
    // and the table's NOCASE folds ASCII only, so both rows can stand.
    void genres_differing_in_non_ascii_case(std::int64_t track_a, std::int64_t track_b) {
        genre(track_a, "Électro");
        genre(track_b, "éLECTRO");
    }
    // A statistics row with plays but without a last play time.
    void play_stats_without_last_play(std::int64_t track, std::int64_t plays) {
        file_.exec(
            "INSERT OR REPLACE INTO track_play_stats (track_id, play_count, skip_count, "
            "last_played_at) VALUES (" +
            std::to_string(track) + ", " + std::to_string(plays) + ", 0, NULL)");
    }

  private:
    SqlFile& file_;
    int count_ = 0;
};

}  // namespace zuno::testing
