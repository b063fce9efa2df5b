#pragma once
// Which album a track belongs to: the album lookup by identity, the grouping decision of a saved or
// edited track, and carrying an album's user data over to another album.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "catalog/names.hpp"
#include "lib/sqlite/connection.hpp"

namespace zuno::store::catalog {

// Finds the album of this grouping title, album artist and folder (filling in a missing year), or
// creates it. The caller passes a folder only for an empty title and a year only for a titled one.
std::expected<std::int64_t, sqlite::Error> find_or_create_album(
    sqlite::Connection& connection, const std::string& title, std::int64_t album_artist_id,
    std::optional<std::int32_t> year, const std::optional<std::string>& folder,
    NameCache* cache = nullptr);

struct AlbumGroupingInput {
    std::optional<std::int32_t> year;
    std::string album_title;                      // as read or edited; may be empty
    std::string folder;                           // the track's dir, with its trailing separator
    std::optional<std::string> album_artist_tag;  // trimmed; absent when empty
    std::optional<std::string> artist_text;       // absent when empty
    bool compilation = false;
    // The path of the track being saved, whose own earlier row must not count as another member
    // of its previous album; absent for a track that has no row yet.
    std::optional<std::string> saved_track_path;
};

struct AlbumChoice {
    std::int64_t album_id;
    std::int64_t album_artist_id;
};

// Nothing when no album artist can be named for the track.
std::expected<std::optional<AlbumChoice>, sqlite::Error> regroup_track_album(
    sqlite::Connection& connection, const AlbumGroupingInput& input, NameCache* cache = nullptr);

// The same two on a unit of work that keeps its prepared statements (a save's batch).
std::expected<std::int64_t, sqlite::Error> find_or_create_album(
    sqlite::StatementCache& statements, const std::string& title, std::int64_t album_artist_id,
    std::optional<std::int32_t> year, const std::optional<std::string>& folder,
    NameCache* cache = nullptr);
std::expected<std::optional<AlbumChoice>, sqlite::Error> regroup_track_album(
    sqlite::StatementCache& statements, const AlbumGroupingInput& input,
    NameCache* cache = nullptr);

// Likes, the chosen cover and labels of `from` carried over to `into` (keeping what `into` has).
std::expected<void, sqlite::Error> merge_album_into(sqlite::Connection& connection,
                                                    std::int64_t from, std::int64_t into);

}  // namespace zuno::store::catalog
