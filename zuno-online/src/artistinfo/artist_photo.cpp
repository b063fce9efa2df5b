/*
 * Fetches the bytes of a Commons picture by file name: the name is checked, a request with a fixed
 * width, accept type and size limit is built, and the byte cache answers it.
 */
#include "zuno/online/artistinfo/artist_photo.hpp"

#include "zuno/online/artistinfo/wiki_helpers.hpp"
#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/check_online_url.hpp"

namespace zuno::online {

std::expected<OnlineRequest, OnlineError> artist_photo_request(const ServiceEndpoints& endpoints,
                                                               std::string_view file) {
    auto request =
        check_online_url(endpoints.commons, {"wiki", "Special:FilePath", std::string(file)},
                         {{"width", std::string(kArtistPhotoWidth)}});
    if (!request) {
        return std::unexpected(request.error());
    }
    request->accept = std::string(kArtistPhotoAccept);
    request->max_bytes = kArtistPhotoMaxBytes;
    return request;
}

std::expected<std::optional<std::string>, OnlineError> fetch_artist_photo(
    OnlineClient& client, const ServiceEndpoints& endpoints, std::string_view file) {
    // The name is checked here because artist_photo_request does not check it. A refused name is
    // answered as nothing, before any request or cache key is made from it.
    if (!commons_image_title(file)) {
        return std::optional<std::string>{};
    }
    auto request = artist_photo_request(endpoints, file);
    if (!request) {
        return std::unexpected(request.error());
    }
    const std::string key = std::string(kArtistPhotoKeyPrefix) + std::string(file);
    return fetch_bytes_cached(client, *request, key, kArtistPhotoLifetime,
                              kArtistPhotoNotFoundLifetime);
}

}  // namespace zuno::online
