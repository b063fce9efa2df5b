/*
 * Looks up which covers a release has and downloads one of them. Both functions normalise the
 * release id, build a checked request and only then need a client. Listings and small images go
 * through the cached fetches, while larger images are requested directly on every call. An empty
 * optional means that there is nothing to find, whereas an error means that the question could not
 * be answered.
 */
#include "zuno/online/coverart/cover_art_requests.hpp"

#include <utility>
#include <variant>

#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/client/send_online_request.hpp"
#include "zuno/online/text/mbid.hpp"

namespace zuno::online {
namespace {

constexpr std::uint64_t kSmallCoverMaxBytes = 2'097'152;
constexpr std::uint64_t kLargerCoverMaxBytes = 8'388'608;

// The segments go to `check_online_url` separately, and its error is passed on unchanged. The size
// limit and Accept value are set only on a request that passed.
std::expected<OnlineRequest, OnlineError> archive_request(const CoverArtClient& archive,
                                                          const std::vector<std::string>& segments,
                                                          std::uint64_t max_bytes,
                                                          std::string_view accept) {
    auto request = check_online_url(archive.base, segments, {});
    if (!request) {
        return std::unexpected(request.error());
    }
    request->max_bytes = max_bytes;
    request->accept = std::string(accept);
    return request;
}

// Lets the cached fetch test a body with the same reader that `find_release_covers` uses on it
// afterwards.
bool listing_reads(std::string_view body) {
    return read_cover_listing(body).has_value();
}

}  // namespace

std::string_view cover_size_text(CoverSize size) noexcept {
    switch (size) {
        case CoverSize::Small:
            return "250";
        case CoverSize::Medium:
            return "500";
        case CoverSize::Large:
            return "1200";
    }
    // Reached only by a value outside the enumerators, which is treated as medium.
    return "500";
}

std::uint64_t cover_size_limit(CoverSize size) noexcept {
    return size == CoverSize::Small ? kSmallCoverMaxBytes : kLargerCoverMaxBytes;
}

// Expects the normalised id, as `find_release_covers` passes it; other spellings of one id would
// give separate keys.
std::string cover_listing_cache_key(std::string_view release_id) {
    return "caa:release:" + std::string(release_id);
}

// The size in the key is fixed because small covers are the only ones that `download_cover_image`
// caches.
std::string cover_image_cache_key(std::string_view release_id, std::uint64_t image_id) {
    return "caa:img:" + std::string(release_id) + ":" + std::to_string(image_id) + ":" +
           std::string(cover_size_text(CoverSize::Small));
}

// Image 42 in the large size gives "42-1200.jpg", which also serves as the last segment of the
// download address.
std::string cover_image_file_name(std::uint64_t image_id, CoverSize size) {
    return std::to_string(image_id) + "-" + std::string(cover_size_text(size)) + ".jpg";
}

std::expected<std::optional<std::vector<CoverArtImage>>, OnlineError> find_release_covers(
    const CoverArtClient& archive, std::string_view release_id) {
    using Answer = std::optional<std::vector<CoverArtImage>>;
    const auto id = normalize_mbid(release_id);
    // An id that cannot be normalised names no release, so the answer is "none" without any
    // request.
    if (!id) {
        return Answer();
    }
    auto request =
        archive_request(archive, {"release", *id}, kCoverListingMaxBytes, kCoverListingAccept);
    if (!request) {
        return std::unexpected(request.error());
    }
    // Comes after the request is built, so an address that fails its check is reported even when
    // there is no client.
    if (!archive.client) {
        return std::unexpected(OnlineError::disabled());
    }
    auto body = fetch_json_cached(*archive.client, *request, cover_listing_cache_key(*id),
                                  kCoverListingLifetime, kCoverNotFoundLifetime, &listing_reads);
    if (!body) {
        return std::unexpected(body.error());
    }
    // No body means no listing was found. A listing that reads well but holds no usable image
    // gives an empty vector instead.
    if (!*body) {
        return Answer();
    }
    auto images = read_cover_listing(**body);
    if (!images) {
        return std::unexpected(images.error());
    }
    return Answer(std::move(*images));
}

std::expected<std::optional<std::string>, OnlineError> download_cover_image(
    const CoverArtClient& archive, std::string_view release_id, std::uint64_t image_id,
    CoverSize size) {
    using Answer = std::optional<std::string>;
    const auto id = normalize_mbid(release_id);
    // Listings never yield image id 0, so it is answered like an unknown cover.
    if (!id || image_id == 0) {
        return Answer();
    }
    auto request = archive_request(archive, {"release", *id, cover_image_file_name(image_id, size)},
                                   cover_size_limit(size), kCoverImageAccept);
    if (!request) {
        return std::unexpected(request.error());
    }
    if (!archive.client) {
        return std::unexpected(OnlineError::disabled());
    }
    if (size == CoverSize::Small) {
        // The cached fetch checks every body with `looks_like_image`, stored or fresh.
        return fetch_bytes_cached(*archive.client, *request, cover_image_cache_key(*id, image_id),
                                  kSmallCoverLifetime, kCoverNotFoundLifetime);
    }
    // The larger sizes bypass the cache, and the progress callback is there only to fill the
    // parameter.
    auto sent = send_online_request(*archive.client, *request, [](std::uint64_t) {});
    if (!sent) {
        const auto* error = std::get_if<OnlineError>(&sent.error());
        if (error == nullptr) {
            return std::unexpected(OnlineError::failed());  // no stop token was given
        }
        // A 404 is an ordinary answer here, meaning that this cover does not exist in this size;
        // other errors are passed on.
        if (error->status_code() == std::uint16_t{404}) {
            return Answer();
        }
        return std::unexpected(*error);
    }
    // This path has no cached fetch to check the body, so a successful answer that is not an
    // image, such as an HTML page, has to be rejected here.
    if (!looks_like_image(sent->body)) {
        return std::unexpected(OnlineError::unreadable());
    }
    return Answer(std::move(sent->body));
}

}  // namespace zuno::online
