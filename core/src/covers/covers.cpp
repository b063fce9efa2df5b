/*
 * Binds the cover functions of this namespace to one set of app folders, one decoder and the state
 * they share. The folder image cache and the thumbnail claims live in the object, so calls must go
 * through the same Covers object to profit from earlier answers and to wait for each other.
 */
#include "zuno/core/covers/covers.hpp"

namespace zuno::core::covers {

Covers::Covers(std::shared_ptr<const ipc::AppFolders> folders, CoversOptions options)
    : folders_(std::move(folders))
    , decode_(std::move(options.decode))
    , folder_images_(std::move(options.clock)) {}

std::expected<StoredCover, domain::AppError> Covers::store_cover_art(std::string_view bytes,
                                                                     CoverSource source) const {
    // The qualifier is needed: inside the class the plain name finds the member and hides the free
    // function.
    return covers::store_cover_art(*folders_, bytes, source, decode_);
}

std::optional<StoredCover> Covers::use_folder_image_as_cover(const std::filesystem::path& folder) {
    return covers::use_folder_image_as_cover(*folders_, folder, folder_images_, decode_);
}

std::optional<std::string> Covers::load_cover_thumbnail(std::string_view content_hash,
                                                        std::uint32_t size) {
    return load_cover_thumbnail(*folders_, content_hash, size);
}

// Claims are keyed by hash and size without the folders, so the same thumbnail asked for in two
// folder sets is made one after the other.
std::optional<std::string> Covers::load_cover_thumbnail(const ipc::AppFolders& folders,
                                                        std::string_view content_hash,
                                                        std::uint32_t size) {
    return covers::load_cover_thumbnail(folders, content_hash, size, thumbnails_in_flight_,
                                        decode_);
}

std::optional<std::filesystem::path> Covers::cover_thumbnail_file(std::string_view content_hash) {
    return covers::cover_thumbnail_file(*folders_, content_hash, thumbnails_in_flight_, decode_);
}

}  // namespace zuno::core::covers
