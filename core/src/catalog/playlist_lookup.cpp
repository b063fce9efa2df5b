#include "zuno/core/catalog/playlist_lookup.hpp"

namespace zuno::core::catalog {
namespace {

// The playlist store (`fetch_playlist_row`, `playlist_row_to_dto`) is not part of this build yet.
class NoPlaylists final : public PlaylistLookup {
  public:
    std::expected<std::optional<domain::PlaylistDto>, store::StoreError> find(
        std::int64_t) const override {
        return std::nullopt;
    }
};

}  // namespace

std::shared_ptr<const PlaylistLookup> make_no_playlists_lookup() {
    return std::make_shared<const NoPlaylists>();
}

}  // namespace zuno::core::catalog
