#pragma once
// The covers of one run: the cover store, folder images and thumbnails over the program's
// folders, with the folder image cache, the known covers and the thumbnails in flight that the
// whole process shares. Start-up makes one; the application state holds it and hands it to the
// `zuno` scheme and the library scan. Every call blocks: run them on the blocking pool.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/covers/cover_store.hpp"
#include "zuno/core/covers/folder_image.hpp"
#include "zuno/core/covers/thumbnails.hpp"

namespace zuno::core::covers {

struct CoversOptions {
    ImageDecoder decode = limited_image_decoder();
    FolderImageCache::Clock clock = [] { return std::chrono::steady_clock::now(); };
};

class Covers {
  public:
    explicit Covers(std::shared_ptr<const ipc::AppFolders> folders, CoversOptions options = {});

    const ipc::AppFolders& folders() const { return *folders_; }

    std::expected<StoredCover, domain::AppError> store_cover_art(std::string_view bytes,
                                                                 CoverSource source) const;
    std::optional<StoredCover> use_folder_image_as_cover(const std::filesystem::path& folder);
    std::optional<std::string> load_cover_thumbnail(std::string_view content_hash,
                                                    std::uint32_t size);
    // The same, under other folders (the `zuno` scheme passes the ones it captured).
    std::optional<std::string> load_cover_thumbnail(const ipc::AppFolders& folders,
                                                    std::string_view content_hash,
                                                    std::uint32_t size);
    std::optional<std::filesystem::path> cover_thumbnail_file(std::string_view content_hash);

    FolderImageCache& folder_image_cache() { return folder_images_; }
    KnownCovers& known_covers() { return known_covers_; }

  private:
    std::shared_ptr<const ipc::AppFolders> folders_;
    ImageDecoder decode_;
    FolderImageCache folder_images_;
    KnownCovers known_covers_;
    ThumbnailsInFlight thumbnails_in_flight_;
};

}  // namespace zuno::core::covers
