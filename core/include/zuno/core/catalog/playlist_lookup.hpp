#pragma once
// How Home turns a playlist play source into its card: the live playlist of an id as its wire
// form, or nothing when there is none (a soft-deleted one included).
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

#include "zuno/domain/playlist_dto.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::catalog {

class PlaylistLookup {
  public:
    virtual ~PlaylistLookup() = default;
    // A failing read: "DB_PLAYLISTS_READ_FAILED".
    virtual std::expected<std::optional<domain::PlaylistDto>, store::StoreError> find(
        std::int64_t playlist_id) const = 0;
};

// The lookup over the playlist store: the playlist as the sidebar shows it.
std::shared_ptr<const PlaylistLookup> make_playlist_lookup(store::Store store);

}  // namespace zuno::core::catalog
