#pragma once
// The download of an artist's photo from the media repository: the 640-pixel rendition of the
// file, through the response cache. Blocking: call it on a blocking pool's thread.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/online/client/online_client.hpp"
#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/online_request.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

inline constexpr std::string_view kArtistPhotoAccept = "image/jpeg, image/png, image/webp";
inline constexpr std::uint64_t kArtistPhotoMaxBytes = 6'291'456;  // 6 MiB
inline constexpr std::string_view kArtistPhotoWidth = "640";
inline constexpr std::string_view kArtistPhotoKeyPrefix = "commons:photo:";
inline constexpr Duration kArtistPhotoLifetime = std::chrono::seconds(15'552'000);  // 180 days
inline constexpr Duration kArtistPhotoNotFoundLifetime = std::chrono::seconds(2'592'000);  // 30

// The request of the photo: <commons>/wiki/Special:FilePath/<file>?width=640, its Accept and
// its 6 MiB limit. The redirect to the file host is followed by the client's redirect policy.
std::expected<OnlineRequest, OnlineError> artist_photo_request(const ServiceEndpoints& endpoints,
                                                               std::string_view file);

// Nothing, without a request, for a title `commons_image_title` refuses, and for a 404 (kept
// for 30 days); the bytes, which begin with a JPEG, PNG or WebP signature (kept for 180 days);
// or the request's error unchanged (an answer that is no such picture: `Unreadable`, not kept).
std::expected<std::optional<std::string>, OnlineError> fetch_artist_photo(
    OnlineClient& client, const ServiceEndpoints& endpoints, std::string_view file);

}  // namespace zuno::online
