#pragma once
// The cover store: one folder per distinct picture under "covers/<content hash>/" in the local
// data folder, holding the picture ("src.jpg", "src.png" or "src.webp") and its details file
// "meta" ("<width> <height> <light accent> <dark accent>", "-" for no accent). A picture over
// 2 MiB or over 1,024 pixels a side is kept as a JPEG fitted into 1,024 × 1,024; any other is
// kept byte for byte. Blocking: run it on the blocking pool.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/covers/image_decoder.hpp"
#include "zuno/core/covers/known_covers.hpp"
#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/track_extras.hpp"

namespace zuno::core::covers {

using StoredCover = domain::CoverInfo;
using domain::CoverSource;

inline constexpr std::uint64_t kMaxDetailsFileBytes = 256;
inline constexpr std::uint64_t kMaxKeptPictureBytes = 2'097'152;
inline constexpr std::uint32_t kMaxKeptPictureSide = 1'024;

// The first 16 bytes of the BLAKE3 digest of `bytes`, as 32 lowercase hexadecimal digits.
std::string cover_content_hash(std::string_view bytes);

// The file at `relative` ("/"-separated, portable names) under the local data folder, when it is
// a regular file (no link) of at most `cap` bytes; nothing otherwise, without a log line.
// Creates nothing.
std::optional<std::string> read_cached_file(const ipc::AppFolders& folders,
                                            std::string_view relative, std::uint64_t cap);

// Stores `bytes` (once: a complete folder for the same bytes answers from its details file
// without decoding) and describes the stored cover with the caller's `source`. With `known`,
// a cover stored or found complete before answers from there while its picture is still a
// regular file. A C++ exception anywhere inside is contained, logged as a warning and answered
// as ERROR_DECODE_COVER_IMAGE.
std::expected<StoredCover, domain::AppError> store_cover_art(
    const ipc::AppFolders& folders, std::string_view bytes, CoverSource source,
    const ImageDecoder& decode = limited_image_decoder(), KnownCovers* known = nullptr);

}  // namespace zuno::core::covers
