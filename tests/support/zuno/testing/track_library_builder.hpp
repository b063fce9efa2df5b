#pragma once
// A large synthetic library written with plain SQL into the real schema: 100,000 tracks by 8,000
// artists on 10,000 albums, titles drawn from a Zipf-spread vocabulary of 30,000 words (some
// accented), 300,000 play events, ratings and likes, plus what the catalogue screens read
// (`add_catalogue_extras`). Written with the schema's triggers set aside and what they keep
// filled once at the end (zuno/testing/derived_rows_fill.hpp), and kept in a file keyed by what
// makes it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/transaction.hpp"
#include "migrations/migration.hpp"
#include "migrations/runner.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/derived_rows_fill.hpp"
#include "zuno/testing/made_once.hpp"
#include "zuno/testing/track_library_digest.hpp"

namespace zuno::testing {

struct LibraryShape {
    int tracks = 100'000;
    int artists = 8'000;
    int albums = 10'000;
    int words = 30'000;
    int play_events = 300'000;
    int genres = 40;
};

// The small library the equivalence tests read: big enough for ties, groups and long lists.
inline LibraryShape small_library_shape() {
    LibraryShape shape;
    shape.tracks = 2'500;
    shape.artists = 250;
    shape.albums = 300;
    shape.words = 1'500;
    shape.play_events = 8'000;
    shape.genres = 12;
    return shape;
}

// Ranks 0..n-1 drawn with probability proportional to 1 / (rank + 1).
class Zipf {
  public:
    explicit Zipf(int n) : cumulative_(static_cast<std::size_t>(n)) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            cumulative_[static_cast<std::size_t>(i)] = sum += 1.0 / (i + 1);
    }
    int draw(std::mt19937_64& random) const {
        std::uniform_real_distribution<double> u(0.0, cumulative_.back());
        const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), u(random));
        return static_cast<int>(
            std::min<std::ptrdiff_t>(it - cumulative_.begin(), std::ssize(cumulative_) - 1));
    }

  private:
    std::vector<double> cumulative_;
};

struct Vocabulary {
    std::vector<std::string> words;  // by rank: words[0] is the most frequent
};

inline Vocabulary make_vocabulary(int count, std::mt19937_64& random) {
    static const std::vector<std::string> onsets = {"b", "c", "d",  "f",  "g",  "h",  "j",  "k",
                                                    "l", "m", "n",  "p",  "r",  "s",  "t",  "v",
                                                    "w", "z", "br", "ch", "st", "tr", "sh", ""};
    static const std::vector<std::string> vowels = {"a", "e", "i", "o", "u", "ay", "ee", "ou"};
    static const std::vector<std::string> accented = {"é", "è", "ö", "ü", "ñ", "å", "ç", "á"};
    static const std::vector<std::string> codas = {"", "", "n", "r", "s", "l", "t", "x"};
    Vocabulary v;
    std::unordered_set<std::string> seen;
    std::uniform_int_distribution<int> syllables(1, 4);
    std::uniform_int_distribution<int> percent(0, 99);
    while (std::ssize(v.words) < count) {
        std::string word;
        const int n = syllables(random);
        for (int s = 0; s < n; ++s) {
            word += onsets[random() % onsets.size()];
            word += percent(random) < 6 ? accented[random() % accented.size()]
                                        : vowels[random() % vowels.size()];
            word += codas[random() % codas.size()];
        }
        if (word.size() >= 2 && seen.insert(word).second)
            v.words.push_back(word);
    }
    return v;
}

inline std::string capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

inline std::string phrase(const Vocabulary& v, const Zipf& zipf, int words,
                          std::mt19937_64& random) {
    std::string out;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            out += ' ';
        out += capitalised(v.words[static_cast<std::size_t>(zipf.draw(random))]);
    }
    return out;
}

inline void check(const std::expected<void, store::sqlite::Error>& done, const char* what) {
    if (!done)
        throw std::runtime_error(std::string(what) + ": " + done.error().text());
}

// A 32-hex-digit cover name, as the cover store writes them.
inline std::string cover_hash_text(std::mt19937_64& random) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hash;
    for (int i = 0; i < 32; ++i)
        hash += kHex[random() % 16];
    return hash + ".jpg";
}

// What the catalogue screens read beyond tracks, plays, ratings and track likes: covers with
// their accents on albums and tracks, album and artist likes, featured and composer credits,
// artist photos (one hidden), play sources, sample rates and bit depths, labels, some lyrics,
// and one untitled folder album of 2,001 tracks.
inline void add_catalogue_extras(store::sqlite::Connection& db, const LibraryShape& shape,
                                 std::mt19937_64& random) {
    std::uniform_int_distribution<int> percent(0, 99);
    auto any_track = [&] { return static_cast<std::int64_t>(random() % shape.tracks) + 1; };
    auto any_album = [&] { return static_cast<std::int64_t>(random() % shape.albums) + 1; };
    auto any_artist = [&] { return static_cast<std::int64_t>(random() % shape.artists) + 1; };
    static const std::vector<std::string> accents = {"#1e3a5f", "#8c2f39", "#2d6a4f",
                                                     "#f4a261", "#6c757d", "#3a0ca3"};

    // Covers: three albums in five have one (the tracks show it too), one track in fifty has a
    // cover of its own.
    for (std::int64_t album = 1; album <= shape.albums; ++album) {
        if (percent(random) >= 60)
            continue;
        const auto hash = cover_hash_text(random);
        const auto& accent = accents[random() % accents.size()];
        check(db.run("INSERT INTO covers (hash, source, width, height, accent, created_at) "
                     "VALUES (?1, 'embedded', 600, 600, ?2, 1)",
                     hash, accent),
              "album cover");
        check(db.run("UPDATE albums SET cover_hash = ?1, accent_color = ?2 WHERE id = ?3", hash,
                     accent, album),
              "album cover link");
    }
    check(db.exec("UPDATE tracks SET cover_hash = (SELECT cover_hash FROM albums al WHERE "
                  "al.id = tracks.album_id)"),
          "track covers");
    for (int i = 0; i < shape.tracks / 50; ++i) {
        const auto hash = cover_hash_text(random);
        check(db.run("INSERT INTO covers (hash, source, accent, created_at) VALUES (?1, 'user', "
                     "?2, 1)",
                     hash, accents[random() % accents.size()]),
              "track cover");
        check(db.run("UPDATE tracks SET cover_hash = ?1 WHERE id = ?2", hash, any_track()),
              "track cover link");
    }

    for (int i = 0; i < shape.albums / 20; ++i)
        check(db.run("INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) VALUES "
                     "('album', ?1, ?2)",
                     any_album(), static_cast<std::int64_t>(i + 1)),
              "album like");
    for (int i = 0; i < shape.artists / 25; ++i)
        check(db.run("INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) VALUES "
                     "('artist', ?1, ?2)",
                     any_artist(), static_cast<std::int64_t>(i + 1)),
              "artist like");

    // Featured guests on one track in twenty, a composer on one in twelve.
    for (std::int64_t track = 1; track <= shape.tracks; ++track) {
        if (percent(random) < 5)
            check(db.run("INSERT OR IGNORE INTO track_artists (track_id, artist_id, role, "
                         "position) VALUES (?1, ?2, 'feat', 0)",
                         track, any_artist()),
                  "feat credit");
        if (percent(random) < 8)
            check(db.run("INSERT OR IGNORE INTO track_artists (track_id, artist_id, role, "
                         "position) VALUES (?1, ?2, 'composer', 0)",
                         track, any_artist()),
                  "composer credit");
    }

    // Photos for the first 400 artists (the most credited), or all of a smaller library's; the
    // first one's info is hidden.
    const std::int64_t photographed = std::min<std::int64_t>(400, shape.artists);
    for (std::int64_t artist = 1; artist <= photographed; ++artist)
        check(db.run("INSERT INTO artist_profile (artist_id, mbid, mb_name, photo_hash, "
                     "fetched_at) VALUES (?1, ?2, (SELECT name FROM artists WHERE id = ?1), ?3, "
                     "1)",
                     artist, "mbid-" + std::to_string(artist), cover_hash_text(random)),
              "artist photo");
    check(db.run("INSERT INTO artist_info_hidden (artist_id, hidden_at) VALUES (1, 1)"),
          "hidden artist");

    check(db.exec("UPDATE play_events SET source_kind = CASE id % 5 WHEN 0 THEN 'album' WHEN 1 "
                  "THEN 'playlist' WHEN 2 THEN 'artist' WHEN 3 THEN 'radio' END"),
          "play sources");
    check(db.exec("UPDATE tracks SET sample_rate_hz = CASE id % 4 WHEN 0 THEN 48000 WHEN 1 THEN "
                  "96000 ELSE 44100 END, bit_depth = CASE WHEN codec IN ('flac', 'alac') THEN "
                  "CASE id % 3 WHEN 0 THEN 24 ELSE 16 END END"),
          "stream data");

    static const std::vector<std::string> colors = {"gray", "red",  "orange", "amber", "green",
                                                    "teal", "blue", "violet", "pink"};
    for (int l = 0; l < 12; ++l)
        check(db.run("INSERT INTO labels (name, color, position, created_at) VALUES (?1, ?2, ?3, "
                     "1)",
                     "Label " + std::to_string(l + 1), colors[static_cast<std::size_t>(l) % 9],
                     static_cast<std::int64_t>(l)),
              "label");
    for (int i = 0; i < shape.tracks / 20; ++i)
        check(db.run("INSERT OR IGNORE INTO label_tracks (label_id, track_id) VALUES (?1, ?2)",
                     static_cast<std::int64_t>(random() % 12) + 1, any_track()),
              "label link");

    for (int i = 0; i < shape.tracks / 30; ++i)
        check(
            db.run("INSERT OR IGNORE INTO lyrics (track_id, source, kind, content, fetched_at) "
                   "VALUES (?1, ?2, ?3, ?4, 1)",
                   any_track(), i % 3 == 0 ? "online" : "sidecar", i % 2 == 0 ? "synced" : "plain",
                   i % 2 == 0 ? "[00:01.00]la la\n[00:05.00]la" : "la la\nla"),
            "lyrics");

    // One folder of 2,001 tracks without an album title.
    check(db.run("INSERT INTO albums (title, album_artist_id) VALUES ('', 1)"), "untitled");
    const auto untitled = db.last_insert_rowid();
    check(db.run("UPDATE tracks SET album_id = ?1, path = '/music/Untitled/' || id || '.flac', "
                 "rel_path = 'Untitled/' || id || '.flac', dir = '/music/Untitled/' WHERE id "
                 "BETWEEN 50001 AND 52001",
                 untitled),
          "untitled tracks");
}

// A new database at `path` with the first `version` migrations only (all of them when absent).
inline void create_schema(const std::filesystem::path& path, std::optional<std::int64_t> version) {
    if (!version) {
        auto opened = store::open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store::close_store_pools(opened->store);
        return;
    }
    auto db =
        store::sqlite::Connection::open(path.string(), store::sqlite::OpenMode::ReadWriteCreate);
    if (!db)
        throw std::runtime_error(db.error().text());
    check(db->exec("PRAGMA journal_mode = WAL"), "journal");
    const auto all = store::migrations::all_migrations();
    const auto ran = store::migrations::run_migrations(
        *db, all.subspan(0, std::min(all.size(), static_cast<std::size_t>(*version))));
    if (!ran)
        throw std::runtime_error(ran.error().text());
}

// How the rows that triggers keep get written: filled once after the bulk writes (the fast
// road), or by the triggers as each row is written (the program's own road, which the fill is
// checked against).
enum class DerivedRows { FilledOnce, ByTriggers };

// `count` plays of the tracks of `popularity` (most played first, drawn through `track_zipf`
// over its ranks), started at random in the three years before `now`, each heard for three
// minutes; 85 in 100 ran to the end and count. The schema's triggers, when present, keep the
// play statistics.
inline void write_play_events(store::sqlite::Connection& db,
                              const std::vector<std::int64_t>& popularity, const Zipf& track_zipf,
                              int count, std::int64_t now, std::mt19937_64& random) {
    const std::int64_t three_years = 3LL * 365 * 86'400'000;
    std::uniform_int_distribution<int> percent(0, 99);
    auto play = db.prepare(
        "INSERT INTO play_events (track_id, started_at, played_ms, completed, counted) VALUES "
        "(?1, ?2, ?3, ?4, ?4)");
    if (!play)
        throw std::runtime_error("prepare play");
    for (int p = 0; p < count; ++p) {
        const auto id = popularity[static_cast<std::size_t>(track_zipf.draw(random))];
        play->reset();
        check(play->bind_all(id, now - static_cast<std::int64_t>(random() % three_years),
                             std::int64_t{180'000}, std::int64_t{percent(random) < 85 ? 1 : 0}),
              "bind play");
        check(play->run(), "play");
    }
}

// Writes the library into a new database at `path` (which must not exist yet), migrated fully
// or to `version`. The same shape gives the same rows whatever the schema.
inline void build_track_library(const std::filesystem::path& path, const LibraryShape& shape,
                                std::optional<std::int64_t> version = std::nullopt,
                                DerivedRows derived = DerivedRows::FilledOnce) {
    create_schema(path, version);
    auto db = store::sqlite::Connection::open(path.string(), store::sqlite::OpenMode::ReadWrite);
    if (!db)
        throw std::runtime_error(db.error().text());
    // The whole build is one transaction: a page cache that holds the file keeps it from
    // spilling pages to the log before the commit, and statement journals stay in memory.
    check(db->exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; "
                   "PRAGMA synchronous = OFF; PRAGMA cache_size = -1048576; "
                   "PRAGMA temp_store = MEMORY"),
          "pragmas");
    if (derived == DerivedRows::FilledOnce)
        set_triggers_aside(*db);
    else if (schema_has(*db,
                        "SELECT count(*) FROM sqlite_master WHERE name = "
                        "'online_match_unsettled'"))
        // The program's road keeps the lookup lists from its writers of track rows; these rows
        // are written with plain statements, so the connection's own triggers stand in for them.
        check(db->exec(hand_written_tracks_triggers_sql()), "the lookup lists' triggers");

    std::mt19937_64 random(20261215);
    const auto vocabulary = make_vocabulary(shape.words, random);
    const Zipf word_zipf(shape.words);
    const Zipf artist_zipf(shape.artists);
    const Zipf track_zipf(shape.tracks);
    std::uniform_int_distribution<int> percent(0, 99);
    const std::int64_t now = 1'765'800'000'000;  // December 2025
    const std::int64_t three_years = 3LL * 365 * 86'400'000;

    auto transaction = store::sqlite::Transaction::begin(*db);
    if (!transaction)
        throw std::runtime_error(transaction.error().text());
    check(db->run("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/music', 1)"),
          "root");
    std::vector<std::string> genre_names;
    for (int g = 0; g < shape.genres; ++g) {
        genre_names.push_back("Genre " +
                              capitalised(vocabulary.words[static_cast<std::size_t>(g * 7)]));
        check(db->run("INSERT INTO genres (name) VALUES (?1)", genre_names.back()), "genre");
    }

    std::unordered_set<std::string> artist_names;
    std::vector<std::string> artists;
    while (std::ssize(artists) < shape.artists) {
        auto name = phrase(vocabulary, word_zipf, 1 + static_cast<int>(random() % 3), random);
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (artist_names.insert(key).second)
            artists.push_back(name);
    }
    for (const auto& name : artists)
        check(db->run("INSERT INTO artists (name) VALUES (?1)", name), "artist");

    struct Album {
        std::int64_t artist;
        std::int64_t year;
        std::string title;
    };
    std::vector<Album> albums;
    std::unordered_set<std::string> album_keys;
    while (std::ssize(albums) < shape.albums) {
        Album a{artist_zipf.draw(random) + 1, 1950 + static_cast<std::int64_t>(random() % 75),
                phrase(vocabulary, word_zipf, 1 + static_cast<int>(random() % 4), random)};
        std::string key = a.title;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (album_keys.insert(key + "|" + std::to_string(a.artist)).second)
            albums.push_back(a);
    }
    for (const auto& a : albums)
        check(db->run("INSERT INTO albums (title, album_artist_id, year) VALUES (?1, ?2, ?3)",
                      a.title, a.artist, a.year),
              "album");

    auto track = db->prepare(
        "INSERT INTO tracks (root_id, path, rel_path, title, album_id, disc_no, track_no, year, "
        "genre_text, duration_ms, codec, added_at, updated_at) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, "
        "?7, ?8, ?9, ?10, ?11, ?11)");
    auto link = db->prepare(
        "INSERT INTO track_artists (track_id, artist_id, role, position) VALUES (?1, ?2, 'main', "
        "?3)");
    auto genre = db->prepare("INSERT INTO track_genres (track_id, genre_id) VALUES (?1, ?2)");
    if (!track || !link || !genre)
        throw std::runtime_error("prepare");
    static const std::vector<std::string> codecs = {"flac", "flac", "flac", "mp3",  "mp3",
                                                    "mp3",  "mp3",  "aac",  "opus", "alac"};
    for (int i = 0; i < shape.tracks; ++i) {
        const std::size_t album_index = static_cast<std::size_t>(i % shape.albums);
        const Album& album = albums[album_index];
        const std::int64_t disc = percent(random) < 10 ? 2 : 1;
        const std::int64_t number = i / shape.albums + 1;
        const auto title =
            phrase(vocabulary, word_zipf, 1 + static_cast<int>(random() % 5), random);
        const auto genre_id = static_cast<std::int64_t>(random() % shape.genres) + 1;
        const std::string rel = artists[static_cast<std::size_t>(album.artist - 1)] + "/" +
                                album.title + "/Disc " + std::to_string(disc) + "/" +
                                std::to_string(number) + " " + title + ".flac";
        track->reset();
        check(track->bind_all("/music/" + rel, rel, title,
                              static_cast<std::int64_t>(album_index + 1), disc, number, album.year,
                              genre_names[static_cast<std::size_t>(genre_id - 1)],
                              static_cast<std::int64_t>(120'000 + random() % 300'000),
                              codecs[random() % codecs.size()],
                              now - static_cast<std::int64_t>(random() % three_years)),
              "bind track");
        check(track->run(), "track");
        const auto id = db->last_insert_rowid();
        link->reset();
        check(link->bind_all(id, album.artist, std::int64_t{0}), "bind link");
        check(link->run(), "link");
        if (percent(random) < 10) {
            const auto guest = static_cast<std::int64_t>(artist_zipf.draw(random) + 1);
            if (guest != album.artist) {
                link->reset();
                check(link->bind_all(id, guest, std::int64_t{1}), "bind guest");
                check(link->run(), "guest");
            }
        }
        genre->reset();
        check(genre->bind_all(id, genre_id), "bind genre");
        check(genre->run(), "genre link");
    }

    // Track ids in a shuffled popularity order, so that plays are not bunched by album.
    std::vector<std::int64_t> popularity(static_cast<std::size_t>(shape.tracks));
    for (std::size_t i = 0; i < popularity.size(); ++i)
        popularity[i] = static_cast<std::int64_t>(i + 1);
    std::shuffle(popularity.begin(), popularity.end(), random);
    write_play_events(*db, popularity, track_zipf, shape.play_events, now, random);
    for (int r = 0; r < shape.tracks / 7; ++r)
        check(db->run("INSERT OR REPLACE INTO ratings (track_id, stars, updated_at) VALUES (?1, "
                      "?2, 1)",
                      static_cast<std::int64_t>(random() % shape.tracks) + 1,
                      static_cast<std::int64_t>(random() % 11)),
              "rating");
    for (int f = 0; f < shape.tracks / 20; ++f)
        check(db->run("INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) VALUES "
                      "('track', ?1, 1)",
                      static_cast<std::int64_t>(random() % shape.tracks) + 1),
              "favorite");
    add_catalogue_extras(*db, shape, random);
    if (derived == DerivedRows::FilledOnce)
        fill_derived_rows(*db);
    check(transaction->commit(), "commit");
    // No ANALYZE: the program never runs it, so the planner works without statistics here too.
    check(db->exec("PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
}

// The library of `shape` with every migration, or (`version` given) with the first `version`
// only, built on first use and kept: in the folder ZUNO_BENCH_DATA names, else the build tree's
// test data (ZUNO_TEST_DATA), else /tmp. Its folder is keyed by the generator's digest, the
// migrations it runs, the shape and the version, so a change to any of them builds a new file.
inline std::filesystem::path track_library_path(std::optional<std::int64_t> version = std::nullopt,
                                                const LibraryShape& shape = {}) {
    const char* bench_data = std::getenv("ZUNO_BENCH_DATA");
    const auto test_data = test_data_folder();
    const std::filesystem::path parent = bench_data != nullptr ? std::filesystem::path(bench_data)
                                         : test_data           ? *test_data
                                                               : "/tmp";
    KeyDigest key;
    key.add(kTrackLibraryGeneratorDigest);
    const auto all = store::migrations::all_migrations();
    const auto count =
        version ? std::min(all.size(), static_cast<std::size_t>(*version)) : all.size();
    for (const auto& migration : all.first(count))
        key.add(migration.sql);
    for (const int part :
         {shape.tracks, shape.artists, shape.albums, shape.words, shape.play_events, shape.genres})
        key.add(part);
    // The stem names every part of the shape that differs from the default: a new folder
    // removes the stem's folders made under other keys, so two shapes must never share one.
    std::string stem = "zuno-track-library";
    const LibraryShape plain;
    const auto name_part = [&stem](int value, int plain_value, const char* what) {
        if (value != plain_value)
            stem += "-" + std::to_string(value) + "-" + what;
    };
    name_part(shape.tracks, plain.tracks, "tracks");
    name_part(shape.artists, plain.artists, "artists");
    name_part(shape.albums, plain.albums, "albums");
    name_part(shape.words, plain.words, "words");
    name_part(shape.play_events, plain.play_events, "plays");
    name_part(shape.genres, plain.genres, "genres");
    if (version)
        stem += "-schema-" + std::to_string(*version);
    const auto folder = made_once(parent, stem, key.hex(), [&](const std::filesystem::path& made) {
        build_track_library(made / "library.db", shape, version);
    });
    return folder / "library.db";
}

}  // namespace zuno::testing
