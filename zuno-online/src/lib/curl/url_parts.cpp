/*
 * Takes addresses apart and rebuilds them with libcurl's URL API. The three public functions start
 * from the same strict parse and hand its failure on unchanged; they then read parts out, splice
 * in a new path and query, or resolve a reference on the parsed handle. Text that libcurl
 * allocates is copied into a std::string before it is released.
 */
#include "lib/curl/url_parts.hpp"

#include <string>

#include "lib/curl/handles.hpp"

namespace zuno::online::curl {
namespace {

// The first flag lets the parser accept schemes that libcurl itself cannot transfer.
constexpr unsigned kParseFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_NO_DEFAULT_PORT;

// A part that libcurl reports as missing and a failed read both come back as nullopt, so callers
// cannot tell them apart.
std::optional<std::string> url_part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    // Takes ownership at once, so the libcurl string is released even if the copy below throws.
    const CurlText owned(text);
    return std::string(owned.get());
}

std::expected<UrlHandle, UrlParseFailure> parsed_handle(std::string_view address) {
    UrlHandle url = make_url_handle();
    if (!url) {
        return std::unexpected(UrlParseFailure::Invalid);
    }
    // curl_url_set needs a terminated string, which a string_view does not promise.
    const std::string text(address);
    // An embedded NUL would cut the text short; refuse it instead.
    if (text.find('\0') != std::string::npos) {
        return std::unexpected(UrlParseFailure::Invalid);
    }
    const CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, text.c_str(), kParseFlags);
    // A missing host is told apart from the other refusals; each remaining error code becomes
    // Invalid.
    if (code == CURLUE_NO_HOST) {
        return std::unexpected(UrlParseFailure::NoHost);
    }
    if (code != CURLUE_OK) {
        return std::unexpected(UrlParseFailure::Invalid);
    }
    return url;
}

}  // namespace

std::expected<UrlParts, UrlParseFailure> parse_url(std::string_view address) {
    auto url = parsed_handle(address);
    if (!url) {
        return std::unexpected(url.error());
    }
    CURLU* handle = url->get();
    UrlParts parts;
    parts.scheme = url_part(handle, CURLUPART_SCHEME).value_or("");
    parts.user = url_part(handle, CURLUPART_USER).value_or("");
    parts.password = url_part(handle, CURLUPART_PASSWORD).value_or("");
    parts.port = url_part(handle, CURLUPART_PORT, CURLU_NO_DEFAULT_PORT);
    parts.host = url_part(handle, CURLUPART_HOST).value_or("");
    parts.path = url_part(handle, CURLUPART_PATH).value_or("");
    parts.query = url_part(handle, CURLUPART_QUERY);
    parts.fragment = url_part(handle, CURLUPART_FRAGMENT);
    return parts;
}

std::expected<std::string, UrlParseFailure> with_path_and_query(
    std::string_view base, const std::string& path, const std::optional<std::string>& query) {
    auto url = parsed_handle(base);
    if (!url) {
        return std::unexpected(url.error());
    }
    CURLU* handle = url->get();
    // Read before the fragment is cleared below, as it would otherwise be lost from the result.
    const std::optional<std::string> fragment = url_part(handle, CURLUPART_FRAGMENT);
    // libcurl writes percent-encodings in small letters when it puts an address together, so
    // only the part before the path is its; the path, query and fragment are appended as built.
    if (curl_url_set(handle, CURLUPART_PATH, "/", 0) != CURLUE_OK ||
        curl_url_set(handle, CURLUPART_QUERY, nullptr, 0) != CURLUE_OK ||
        curl_url_set(handle, CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK) {
        return std::unexpected(UrlParseFailure::Invalid);
    }
    auto whole = url_part(handle, CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
    // The check makes sure that the character removed next is the slash of the placeholder path
    // and not part of the host.
    if (!whole || !whole->ends_with('/')) {
        return std::unexpected(UrlParseFailure::Invalid);
    }
    whole->pop_back();
    *whole += path;
    // A query that is present but empty still adds a bare "?".
    if (query) {
        *whole += "?" + *query;
    }
    if (fragment) {
        *whole += "#" + *fragment;
    }
    return *whole;
}

std::expected<std::string, UrlParseFailure> resolve_reference(std::string_view base,
                                                              std::string_view reference) {
    auto url = parsed_handle(base);
    if (!url) {
        return std::unexpected(url.error());
    }
    const std::string text(reference);
    if (text.empty() || text.find('\0') != std::string::npos ||
        curl_url_set(url->get(), CURLUPART_URL, text.c_str(), kParseFlags) != CURLUE_OK) {
        return std::unexpected(UrlParseFailure::Invalid);
    }
    auto whole = url_part(url->get(), CURLUPART_URL);
    if (!whole) {
        return std::unexpected(UrlParseFailure::Invalid);
    }
    return *whole;
}

}  // namespace zuno::online::curl
