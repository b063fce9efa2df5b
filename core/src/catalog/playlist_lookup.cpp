#include "zuno/core/catalog/playlist_lookup.hpp"

#include "zuno/core/playlists/playlists.hpp"

namespace zuno::core::catalog {
namespace {

// A live smart playlist is summed up with the system clock.
class StorePlaylists final : public PlaylistLookup {
  public:
    explicit StorePlaylists(store::Store store) : store_(std::move(store)) {}
    std::expected<std::optional<domain::PlaylistDto>, store::StoreError> find(
        std::int64_t playlist_id) const override {
        return playlists::lookup_playlist(store_, playlist_id);
    }

  private:
    store::Store store_;
};

}  // namespace

std::shared_ptr<const PlaylistLookup> make_playlist_lookup(store::Store store) {
    return std::make_shared<const StorePlaylists>(std::move(store));
}

}  // namespace zuno::core::catalog
