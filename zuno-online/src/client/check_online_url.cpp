/*
 * Builds a request address from a base, extra path segments and query pairs, encoding each added
 * piece before curl::with_path_and_query joins the parts. One bad piece rejects the whole address.
 * The host is matched against the allowed services later, in send_online_request.
 */
#include "zuno/online/client/check_online_url.hpp"

#include "lib/curl/url_parts.hpp"
#include "zuno/online/client/url_encoding.hpp"

namespace zuno::online {

std::expected<OnlineRequest, OnlineError> check_online_url(std::string_view base,
                                                           const std::vector<std::string>& segments,
                                                           const std::vector<QueryPair>& query) {
    const auto invalid = std::unexpected(OnlineError::url_rejected(UrlRefusal::InvalidAddress));
    auto parts = curl::parse_url(base);
    if (!parts || !parts->path.starts_with('/')) {
        return invalid;
    }
    std::string path = parts->path;
    // Base path /api/ with segments a and b becomes /api/a/b; a lone / is kept, so the path still
    // starts with one.
    if (path.size() > 1 && path.ends_with('/')) {
        path.pop_back();
    }
    for (const std::string& segment : segments) {
        // An empty segment would double the slash, and . or .. could be resolved away and climb
        // out of the base path.
        if (segment.empty() || segment == "." || segment == "..") {
            return std::unexpected(OnlineError::url_rejected(UrlRefusal::PathSegment));
        }
        if (!path.ends_with('/')) {
            path.push_back('/');
        }
        append_path_segment_encoded(path, segment);
    }
    std::optional<std::string> query_text = parts->query;
    if (!query.empty()) {
        std::string pairs;
        for (const auto& [name, value] : query) {
            if (!pairs.empty()) {
                pairs.push_back('&');
            }
            append_form_encoded(pairs, name);
            pairs.push_back('=');
            append_form_encoded(pairs, value);
        }
        // The base's own query stays in front: x=1 with the pair a=b gives x=1&a=b. An empty one
        // is replaced, which avoids a leading &.
        query_text = query_text && !query_text->empty() ? *query_text + "&" + pairs : pairs;
    }
    auto url = curl::with_path_and_query(base, path, query_text);
    if (!url) {
        return invalid;
    }
    OnlineRequest request;
    request.url = std::move(*url);
    return request;
}

}  // namespace zuno::online
