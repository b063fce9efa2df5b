/*
 * Stores a picture under a folder named after the hash of its bytes, so equal input ends up in one
 * place. The path goes from the in-memory KnownCovers, to the details file on disk, to a full
 * decode that works out size and accents and writes both files. Later steps run only when the
 * earlier ones find nothing usable. All of it runs inside the picture guard, which turns a C++
 * exception into an AppError.
 */
#include <sys/stat.h>

#include "covers/cover_details.hpp"
#include "covers/fit_size.hpp"
#include "covers/picture_guard.hpp"
#include "lib/swscale/resample.hpp"
#include "zuno/core/covers/accents.hpp"
#include "zuno/core/covers/cover_store.hpp"
#include "zuno/core/covers/decode_image.hpp"
#include "zuno/core/covers/encode_cover_jpeg.hpp"
#include "zuno/domain/hex.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/atomic_write.hpp"
#include "zuno/fs/blake3_digest.hpp"
#include "zuno/fs/checked_read.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::covers {
namespace {

using domain::AppError;
using domain::Severity;

constexpr std::string_view kCoversTarget = "zuno_lib::covers";
constexpr std::string_view kStoredExtensions[] = {"jpg", "png", "webp"};

AppError cover_error(std::string_view code, Severity severity, std::string message,
                     std::shared_ptr<const domain::ErrorCause> cause) {
    return domain::attach_error_source(AppError(code, severity, std::move(message)),
                                       std::move(cause));
}

std::shared_ptr<const domain::ErrorCause> file_cause(const fs::FileSafetyError& error) {
    return std::make_shared<const domain::ErrorCause>(error.display());
}

// The first of src.jpg, src.png and src.webp that is a regular file (a link or a folder does
// not count), confined to the local data folder.
std::optional<std::filesystem::path> stored_picture(const ipc::AppFolders& folders,
                                                    const std::string& folder) {
    // Only one extension is expected per cover, but which one depends on the picture, so each is
    // tried in turn.
    for (auto extension : kStoredExtensions) {
        auto path = fs::join_app_path(folders.local, folder + "/src." + std::string(extension));
        if (!path)
            continue;
        struct stat info {};
        if (::lstat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return std::move(*path);
    }
    return std::nullopt;
}

// The picture as it is kept: the input bytes, or a JPEG fitted into 1,024 × 1,024.
struct KeptPicture {
    std::string extension;
    std::string bytes;
};

std::expected<KeptPicture, AppError> kept_form(std::string_view bytes,
                                               const lib::image::RgbImage& picture) {
    const auto format = sniff_image_format(bytes);
    const std::uint32_t longer = std::max(picture.width, picture.height);
    // A small enough picture keeps its original bytes and format, which avoids a second lossy
    // encode. Both the byte count and the longer side must fit; an unrecognised format is
    // re-encoded.
    if (format && bytes.size() <= kMaxKeptPictureBytes && longer <= kMaxKeptPictureSide)
        return KeptPicture{std::string(image_format_extension(*format)), std::string(bytes)};

    // Taking the smaller of the longer side and the limit keeps a picture from being enlarged.
    // With a limit of 1024, 3000 × 2000 has the factor 1024 / 3000 and becomes 1024 × 683, while
    // 500 × 400 in too many bytes stays 500 × 400.
    const auto size =
        fit_into_square(picture.width, picture.height, std::min(longer, kMaxKeptPictureSide));
    auto fitted =
        lib::swscale::resample(picture, size.width, size.height, lib::swscale::Filter::Lanczos3);
    if (!fitted) {
        return std::unexpected(cover_error(
            "ERROR_SAVE_COVER_IMAGE", Severity::Warning, "Could not encode the cover image",
            std::make_shared<const domain::ErrorCause>(std::move(fitted.error()))));
    }
    auto encoded = encode_cover_jpeg(*fitted);
    if (!encoded)
        return std::unexpected(std::move(encoded.error()));
    return KeptPicture{"jpg", std::move(*encoded)};
}

std::expected<StoredCover, AppError> store_unguarded(const ipc::AppFolders& folders,
                                                     std::string_view bytes, CoverSource source,
                                                     const ImageDecoder& decode,
                                                     KnownCovers* known_covers) {
    // The hash is taken from the input bytes, not from the kept form, so the same input finds its
    // folder even after it was scaled down.
    const std::string content_hash = cover_content_hash(bytes);
    const std::string folder = "covers/" + content_hash;

    // Stays empty when there is no KnownCovers. Otherwise it is held until the function returns,
    // so a waiting call with the same hash finds the finished cover.
    std::unique_lock<std::mutex> picture_lock;
    if (known_covers) {
        if (auto known = known_covers->find(folders.local, content_hash)) {
            // The source belongs to this request, not to the stored picture, so the remembered one
            // is replaced.
            known->source = source;
            return std::move(*known);
        }
        picture_lock = known_covers->lock_picture(content_hash);
        // Another reader may have stored it while this one waited.
        if (auto known = known_covers->find(folders.local, content_hash)) {
            known->source = source;
            return std::move(*known);
        }
    }
    // Details alone are not enough: the picture must be there too. If either is missing or the
    // details do not parse, the code falls through and stores the cover anew.
    if (auto details = read_cached_file(folders, folder + "/meta", kMaxDetailsFileBytes)) {
        if (auto known = parse_cover_details(*details)) {
            if (auto picture = stored_picture(folders, folder)) {
                // The name ends in ".jpg" even when the stored file is src.png or src.webp; it
                // identifies the cover and is not a path to the file.
                known->hash = content_hash + ".jpg";
                known->source = source;
                if (known_covers) {
                    known_covers->remember(folders.local, content_hash, *known,
                                           std::move(*picture));
                }
                return std::move(*known);
            }
        }
    }

    auto picture = decode(bytes, COVER_IMAGE_LIMITS);
    if (!picture) {
        return std::unexpected(cover_error("ERROR_DECODE_COVER_IMAGE", Severity::Warning,
                                           "Could not decode cover image",
                                           picture.error().as_cause()));
    }
    StoredCover cover;
    cover.hash = content_hash + ".jpg";
    cover.source = source;
    // These are the sides of the decoded input. The kept picture may be smaller.
    cover.width = picture->width;
    cover.height = picture->height;
    // Without accents both fields stay empty and are written as "-" in the details.
    if (auto accents = extract_cover_accents(*picture)) {
        cover.accent = std::move(accents->light);
        cover.accent_dark = std::move(accents->dark);
    }

    // Failure to join the path and failure to make the folder are folded into one result, so both
    // end in the same error below.
    auto joined = fs::join_checked_path(folders.local, folder);
    if (joined) {
        if (auto made = fs::ensure_folder_inside_root(folders.local, *joined); !made)
            joined = std::unexpected(std::move(made.error()));
    }
    if (!joined) {
        return std::unexpected(cover_error("ERROR_CREATE_COVERS_DIR", Severity::High,
                                           "Could not create covers directory",
                                           file_cause(joined.error())));
    }

    auto kept = kept_form(bytes, *picture);
    if (!kept)
        return std::unexpected(std::move(kept.error()));
    // Both files are written before either is flushed, so that one flush of the disk takes
    // them both; the picture still goes in place first, and each only once it is on the disk.
    const auto image_error = [](const fs::FileSafetyError& error) {
        return cover_error("ERROR_SAVE_COVER_IMAGE", Severity::Warning,
                           "Could not save the cover image", file_cause(error));
    };
    const auto details_error = [](const fs::FileSafetyError& error) {
        return cover_error("ERROR_SAVE_COVER_IMAGE", Severity::Warning,
                           "Could not save the cover details", file_cause(error));
    };
    auto image =
        fs::StagedFile::stage(folders.local, folder + "/src." + kept->extension, kept->bytes);
    if (!image)
        return std::unexpected(image_error(image.error()));
    auto details =
        fs::StagedFile::stage(folders.local, folder + "/meta", format_cover_details(cover));
    // The details file marks a cover as complete, so it goes last. If the work stops between the
    // two commits, a picture without details remains, and the next call treats it as not stored
    // and writes it again.
    if (details)
        details->wait_written();
    if (auto placed = image->commit(); !placed)
        return std::unexpected(image_error(placed.error()));
    // A failed details file is reported only now, after the picture is in place, where the
    // thumbnail code can already read it.
    if (!details)
        return std::unexpected(details_error(details.error()));
    if (auto placed = details->commit(); !placed)
        return std::unexpected(details_error(placed.error()));
    // Remembered only after both commits, so KnownCovers does not name a cover whose writing
    // failed.
    if (known_covers) {
        known_covers->remember(folders.local, content_hash, cover,
                               *joined / ("src." + kept->extension));
    }
    return cover;
}

}  // namespace

std::string cover_content_hash(std::string_view bytes) {
    const auto digest = fs::blake3_digest(bytes);
    // The first 16 bytes of the digest give a name of 32 lowercase hexadecimal digits.
    return domain::hex_lower(std::span(digest.data(), 16));
}

// A refused path and a failed read both come back as nothing, so callers treat them as a cache
// miss.
std::optional<std::string> read_cached_file(const ipc::AppFolders& folders,
                                            std::string_view relative, std::uint64_t cap) {
    auto path = fs::join_app_path(folders.local, relative);
    if (!path)
        return std::nullopt;
    auto bytes = fs::read_file_capped(*path, cap);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

std::expected<StoredCover, domain::AppError> store_cover_art(const ipc::AppFolders& folders,
                                                             std::string_view bytes,
                                                             CoverSource source,
                                                             const ImageDecoder& decode,
                                                             KnownCovers* known) {
    // Two results are nested here: the outer error is a caught exception's message, the inner
    // value is the cover or an ordinary AppError, passed on unchanged. The lambda captures by
    // reference, which works because it runs before this call returns.
    auto guarded =
        guard_picture_work([&] { return store_unguarded(folders, bytes, source, decode, known); });
    if (guarded)
        return std::move(*guarded);
    domain::log::warn(kCoversTarget, "A picture panicked the image decoder and was skipped",
                      {{"panic", "panicked: " + guarded.error()}});
    return std::unexpected(AppError("ERROR_DECODE_COVER_IMAGE", Severity::Warning,
                                    "The image decoder panicked on a cover"));
}

}  // namespace zuno::core::covers
