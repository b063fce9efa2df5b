#pragma once
// The two requests made of the cover archive: the listing of a release and one image of it at
// one of three sizes. Release ids go through `normalize_mbid`; an id without the shape, or an
// image id of 0, answers nothing without a request. Blocking: call them on a blocking pool's
// thread.
//
// | what            | cache key                              | answer kept | 404 kept | limit  |
// |-----------------|----------------------------------------|-------------|----------|--------|
// | listing         | "caa:release:<id>"                     | 30 days     | 30 days  | 1 MiB  |
// | `Small` image   | "caa:img:<id>:<image id>:250"          | 180 days    | 30 days  | 2 MiB  |
// | `Medium` image  | none (a 404 is not remembered either)  |             |          | 8 MiB  |
// | `Large` image   | none                                   |             |          | 8 MiB  |
//
// Image files are named "<image id>-<size text>.jpg" whatever their format; the bytes must
// begin with a JPEG, PNG or WebP signature (`looks_like_image`), anything else is Unreadable.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/coverart/cover_listing.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

enum class CoverSize : std::uint8_t { Small, Medium, Large };

// "250", "500", "1200".
std::string_view cover_size_text(CoverSize size) noexcept;
// 2 MiB for `Small`, 8 MiB for the others.
std::uint64_t cover_size_limit(CoverSize size) noexcept;

inline constexpr std::uint64_t kCoverListingMaxBytes = 1'048'576;
inline constexpr std::string_view kCoverListingAccept = "application/json";
inline constexpr std::string_view kCoverImageAccept = "image/jpeg, image/png, image/webp";
inline constexpr Duration kCoverListingLifetime = std::chrono::seconds(2'592'000);
inline constexpr Duration kCoverNotFoundLifetime = std::chrono::seconds(2'592'000);
inline constexpr Duration kSmallCoverLifetime = std::chrono::seconds(15'552'000);

// The keys, from an id already normalised.
std::string cover_listing_cache_key(std::string_view release_id);
std::string cover_image_cache_key(std::string_view release_id, std::uint64_t image_id);
// "123-250.jpg".
std::string cover_image_file_name(std::uint64_t image_id, CoverSize size);

// Nothing for an id without the shape or a release the archive does not know; otherwise the
// listing as `read_cover_listing` gives it (possibly empty), or the request's error
// (`Unreadable` for an answer that does not read).
std::expected<std::optional<std::vector<CoverArtImage>>, OnlineError> find_release_covers(
    const CoverArtClient& archive, std::string_view release_id);

// Nothing for an id without the shape, an image id of 0 or an image the archive does not have;
// otherwise the image's bytes, or the request's error.
std::expected<std::optional<std::string>, OnlineError> download_cover_image(
    const CoverArtClient& archive, std::string_view release_id, std::uint64_t image_id,
    CoverSize size);

}  // namespace zuno::online
