#pragma once
// Where the `zuno` scheme gets cover thumbnails: the cover store in the program
// (StoredCoverThumbnails), none in a shell made without covers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "assets/zuno_scheme/asset_folders.hpp"

namespace zuno::core::assets {

class CoverThumbnails {
  public:
    virtual ~CoverThumbnails() = default;
    // The thumbnail's JPEG bytes at `size` pixels, or nothing. Called on a worker thread.
    virtual std::optional<std::string> load_cover_thumbnail(const AssetFolders& folders,
                                                            std::string_view cover_hash,
                                                            std::uint32_t size) = 0;
};

class NoCoverThumbnails final : public CoverThumbnails {
  public:
    std::optional<std::string> load_cover_thumbnail(const AssetFolders&, std::string_view,
                                                    std::uint32_t) override {
        return std::nullopt;
    }
};

}  // namespace zuno::core::assets
