#pragma once
// Every album's title and album artist's name, read once for rows that carry only the album id:
// a list of the whole library would otherwise seek the albums and artists tables for each track.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::radio {

struct AlbumNames {
    std::string title;
    std::optional<std::string> album_artist;  // none when the album's artist row is missing
};

class AlbumNameTable {
  public:
    // Read on the caller's transaction, so it matches the rows read beside it.
    static std::expected<AlbumNameTable, sqlite::Error> read(sqlite::Connection& db);

    // The names a track row's join would give: none for a track without an album or whose album
    // row is missing (the row's album is then empty and its album artist NULL).
    const AlbumNames* find(std::optional<std::int64_t> album_id) const;

  private:
    std::unordered_map<std::int64_t, AlbumNames> albums_;
};

}  // namespace zuno::store::radio
