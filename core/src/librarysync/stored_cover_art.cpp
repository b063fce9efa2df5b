/*
 * Connects the file readers to the cover art code. The adapter passes embedded pictures and folder
 * images on to the covers functions, lending them the known covers and the folder image cache of
 * one shared Covers object. The factory at the end bundles the adapter with the media reading
 * function.
 */
#include "zuno/core/librarysync/stored_cover_art.hpp"

#include "zuno/core/mediascan/read_media_file.hpp"

namespace zuno::core::librarysync {
namespace {

class StoredCoverArt final : public CoverArtStore {
  public:
    explicit StoredCoverArt(std::shared_ptr<covers::Covers> covers) : covers_(std::move(covers)) {}

    std::expected<std::optional<domain::CoverInfo>, domain::AppError> store_embedded(
        const ipc::AppFolders& folders, std::string_view bytes) override {
        auto stored =
            covers::store_cover_art(folders, bytes, domain::CoverSource::Embedded,
                                    covers::limited_image_decoder(), &covers_->known_covers());
        // A storage error is handed to the caller, not turned into a missing cover.
        if (!stored) {
            return std::unexpected(std::move(stored.error()));
        }
        return std::optional(std::move(*stored));
    }

    std::optional<domain::CoverInfo> folder_image(const ipc::AppFolders& folders,
                                                  const std::filesystem::path& folder) override {
        return covers::use_folder_image_as_cover(folders, folder, covers_->folder_image_cache());
    }

  private:
    // Shared ownership keeps the caches alive as long as the adapter that uses them.
    std::shared_ptr<covers::Covers> covers_;
};

}  // namespace

std::shared_ptr<CoverArtStore> stored_cover_art(std::shared_ptr<covers::Covers> covers) {
    return std::make_shared<StoredCoverArt>(std::move(covers));
}

std::shared_ptr<const FileReaderParts> program_reader_parts(
    std::shared_ptr<covers::Covers> covers) {
    // Only the two members set below are changed; the others keep their defaults.
    auto parts = std::make_shared<FileReaderParts>();
    parts->read_media = &mediascan::read_media_file;
    parts->covers = stored_cover_art(std::move(covers));
    return parts;
}

}  // namespace zuno::core::librarysync
