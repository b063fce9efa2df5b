#pragma once
// A small library written with plain SQL into the real schema (the triggers keep the search
// indexes and the shown texts), and the store opened over it for the operations under test.
#include <optional>
#include <string>

#include "catalog_fixture.hpp"

namespace zuno::store::testing {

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

class TrackLibrary : public CatalogDatabase {
  protected:
    std::int64_t artist(const std::string& name) {
        exec(db(), "INSERT OR IGNORE INTO artists (name) VALUES (" + quote(name) + ")");
        return std::stoll(one(db(), "SELECT id FROM artists WHERE name = " + quote(name)));
    }

    std::int64_t add(const TrackSpec& spec) {
        std::optional<std::int64_t> album;
        if (!spec.album.empty()) {
            const auto owner = artist(spec.artist.empty() ? "Unknown" : spec.artist);
            exec(db(), "INSERT OR IGNORE INTO albums (title, album_artist_id) VALUES (" +
                           quote(spec.album) + ", " + std::to_string(owner) + ")");
            album =
                std::stoll(one(db(), "SELECT id FROM albums WHERE title = " + quote(spec.album) +
                                         " AND album_artist_id = " + std::to_string(owner)));
        }
        const auto n = ++count_;
        const std::string rel =
            spec.rel_path.empty() ? "t" + std::to_string(n) + ".flac" : spec.rel_path;
        exec(db(),
             "INSERT INTO tracks (root_id, path, rel_path, title, album_id, year, codec, "
             "genre_text, added_at, updated_at, missing_since, root_offline) VALUES (" +
                 std::to_string(spec.root) + ", " + quote("/m/" + rel) + ", " + quote(rel) + ", " +
                 quote(spec.title) + ", " + (album ? std::to_string(*album) : "NULL") + ", " +
                 (spec.year ? std::to_string(*spec.year) : "NULL") + ", " + quote(spec.codec) +
                 ", " + (spec.genre.empty() ? "NULL" : quote(spec.genre)) + ", " +
                 std::to_string(n) + ", 1, " + (spec.missing ? "5" : "NULL") + ", " +
                 (spec.offline ? "1" : "0") + ")");
        const auto id = db().last_insert_rowid();
        if (!spec.artist.empty())
            exec(db(), "INSERT INTO track_artists (track_id, artist_id, role) VALUES (" +
                           std::to_string(id) + ", " + std::to_string(artist(spec.artist)) +
                           ", 'main')");
        if (!spec.genre.empty()) {
            exec(db(), "INSERT OR IGNORE INTO genres (name) VALUES (" + quote(spec.genre) + ")");
            exec(db(), "INSERT INTO track_genres (track_id, genre_id) SELECT " +
                           std::to_string(id) +
                           ", id FROM genres WHERE name = " + quote(spec.genre));
        }
        return id;
    }

    // The store over the file, opened once the rows are written.
    Store& store() {
        if (!opened_) {
            auto opened = open_store(folder_ / "library.db", {});
            if (!opened)
                throw std::runtime_error(opened.error().debug());
            opened_ = std::move(opened->store);
        }
        return *opened_;
    }

    void TearDown() override {
        if (opened_)
            close_store_pools(*opened_);
    }

    static std::string quote(const std::string& s) {
        std::string out = "'";
        for (char c : s) {
            out += c;
            if (c == '\'')
                out += '\'';
        }
        return out + "'";
    }

  private:
    std::optional<Store> opened_;
    int count_ = 0;
};

}  // namespace zuno::store::testing
