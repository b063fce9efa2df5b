/*
 * Passes a thumbnail request on to the cover store with the folders in the store's own type;
 * covers_ must point to a live store.
 */
#include "assets/zuno_scheme/stored_cover_thumbnails.hpp"

namespace zuno::core::assets {

std::optional<std::string> StoredCoverThumbnails::load_cover_thumbnail(const AssetFolders& folders,
                                                                       std::string_view cover_hash,
                                                                       std::uint32_t size) {
    ipc::AppFolders app;
    app.config = folders.config_dir;
    app.local = folders.cache_dir;
    // The same folder read_asset_file reads covers from.
    app.covers = folders.cache_dir / "covers";
    return covers_->load_cover_thumbnail(app, cover_hash, size);
}

}  // namespace zuno::core::assets
