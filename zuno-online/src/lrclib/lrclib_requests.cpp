/*
 * Builds the lyrics service's requests and cache keys, and runs the search. The request builders
 * share one helper that checks the address and sets the size limit and accept header. Only the
 * search sends anything here: it cleans its input, sends the request and passes the body to
 * lrclib_search_answer.
 */
#include "zuno/online/lrclib/lrclib_requests.hpp"

#include <utility>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/client/send_online_request.hpp"
#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace {

// Keeps neighbouring fields apart in a key: without it, artist "ab" with title "c" would collide
// with artist "a" and title "bc".
constexpr char kKeySeparator[] = "\x1F";

std::expected<OnlineRequest, OnlineError> lrclib_request(const LrclibClient& lrclib,
                                                         const std::vector<std::string>& segments,
                                                         const std::vector<QueryPair>& query,
                                                         std::uint64_t max_bytes) {
    // Segments and query pairs are handed over separately, so callers here never join an address
    // themselves.
    auto request = check_online_url(lrclib.base, segments, query);
    if (!request) {
        return std::unexpected(request.error());
    }
    request->max_bytes = max_bytes;
    request->accept = std::string(kLrclibAcceptHeader);
    return request;
}

}  // namespace

// Lowercasing lets queries that differ only in case share an entry. A missing album is keyed as
// empty text and a missing duration as 0, a value lrclib_request_fields never produces. The order
// of the fields is part of the key, so changing it orphans stored entries.
std::string lrclib_get_cache_key(const LrclibQuery& cleaned) {
    std::string key(kLrclibGetKeyPrefix);
    key += domain::text::lowercase_full(cleaned.artist);
    key += kKeySeparator;
    key += domain::text::lowercase_full(cleaned.title);
    key += kKeySeparator;
    key += domain::text::lowercase_full(cleaned.album.value_or(std::string()));
    key += kKeySeparator;
    key += std::to_string(cleaned.duration_secs.value_or(0));
    return key;
}

std::string lrclib_id_cache_key(std::int64_t id) {
    return std::string(kLrclibIdKeyPrefix) + std::to_string(id);
}

std::expected<OnlineRequest, OnlineError> lrclib_get_request(const LrclibClient& lrclib,
                                                             const LrclibQuery& cleaned) {
    std::vector<QueryPair> query{{"artist_name", cleaned.artist}, {"track_name", cleaned.title}};
    // Absent fields are left out of the query instead of being sent empty.
    if (cleaned.album) {
        query.emplace_back("album_name", *cleaned.album);
    }
    if (cleaned.duration_secs) {
        query.emplace_back("duration", std::to_string(*cleaned.duration_secs));
    }
    return lrclib_request(lrclib, {"api", "get"}, query, kLrclibGetMaxBytes);
}

std::expected<OnlineRequest, OnlineError> lrclib_id_request(const LrclibClient& lrclib,
                                                            std::int64_t id) {
    return lrclib_request(lrclib, {"api", "get", std::to_string(id)}, {}, kLrclibGetMaxBytes);
}

std::expected<std::vector<LrclibRecord>, OnlineError> lrclib_search(const LrclibClient& lrclib,
                                                                    std::string_view artist,
                                                                    std::string_view title,
                                                                    std::stop_token stop) {
    const std::string cleaned_title = clean_online_text(title, kNameBudget);
    // A title with nothing left after cleaning is a successful search with no results, and no
    // request is made.
    if (cleaned_title.empty()) {
        return std::vector<LrclibRecord>{};
    }
    const std::string cleaned_artist = clean_online_text(artist, kNameBudget);
    std::vector<QueryPair> query{{"track_name", cleaned_title}};
    // The artist is optional here; without it the search goes by title alone.
    if (!cleaned_artist.empty()) {
        query.emplace_back("artist_name", cleaned_artist);
    }
    auto request = lrclib_request(lrclib, {"api", "search"}, query, kLrclibSearchMaxBytes);
    if (!request) {
        return std::unexpected(request.error());
    }
    // Tested after the request is built, so a bad base address is reported even when there is no
    // client.
    if (!lrclib.client) {
        return std::unexpected(OnlineError::disabled());
    }
    auto sent = send_online_request(
        *lrclib.client, *request, [](std::uint64_t) {}, stop);
    if (!sent) {
        // The error is either an OnlineError, passed on as it is, or the sign of a stop.
        if (const auto* error = std::get_if<OnlineError>(&sent.error())) {
            return std::unexpected(*error);
        }
        // Stopped by the caller: nothing was read.
        return std::unexpected(OnlineError::failed());
    }
    return lrclib_search_answer(sent->body);
}

}  // namespace zuno::online
