#pragma once
// The `zuno` scheme's thumbnails from the cover store: `load_cover_thumbnail` of the run's
// covers, under the folders the scheme captured.
#include <memory>

#include "assets/zuno_scheme/cover_thumbnails.hpp"
#include "zuno/core/covers/covers.hpp"

namespace zuno::core::assets {

class StoredCoverThumbnails final : public CoverThumbnails {
  public:
    explicit StoredCoverThumbnails(std::shared_ptr<covers::Covers> covers)
        : covers_(std::move(covers)) {}
    std::optional<std::string> load_cover_thumbnail(const AssetFolders& folders,
                                                    std::string_view cover_hash,
                                                    std::uint32_t size) override;

  private:
    std::shared_ptr<covers::Covers> covers_;
};

}  // namespace zuno::core::assets
