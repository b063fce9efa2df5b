#pragma once
// The cover an album shows when the user chose one: `album_cover_choice` keeps the choice, so
// that a scan leaves the album's cover alone, and the album shows the chosen cover at once.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/track_extras.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

struct AlbumCoverState {
    std::optional<std::string> cover_hash;     // albums.cover_hash
    std::optional<std::string> choice_source;  // "online" or "user" when the user chose one
    // The release to ask the cover archive about: the one most tracks carry in their tags, else
    // that of an accepted online match; equal counts go to the smaller id.
    std::optional<std::string> release_mbid;

    bool operator==(const AlbumCoverState&) const = default;
};

// Nothing when no album has `album_id`. Reads through the read pool; blocking. A failure is
// `Failed` with DB_COVERS_READ_FAILED.
std::expected<std::optional<AlbumCoverState>, StoreError> album_cover_options(
    const Store& store, std::int64_t album_id);

// Records `cover` (already stored) as the album's chosen cover and makes the album show it,
// all in one transaction. Gives the cover hash, or nothing when nothing changed: a source other
// than Online or User, or no album with that id. A failure is DB_COVERS_WRITE_FAILED.
std::expected<std::optional<std::string>, domain::AppError> set_album_cover(
    const Store& store, std::int64_t album_id, const domain::CoverInfo& cover,
    domain::CoverSource source);

// Forgets the album's chosen cover and shows again the cover most of its tracks use (a tie goes
// to the cover of the lowest track id), in one transaction. Gives that cover, or nothing when
// no track has one; an id of no album changes nothing and gives nothing. A failure is
// DB_COVERS_WRITE_FAILED.
std::expected<std::optional<std::string>, domain::AppError> revert_album_cover(
    const Store& store, std::int64_t album_id);

}  // namespace zuno::store
