#pragma once
// An address read by libcurl's URL parser into the parts the client looks at. The parser lowers
// the scheme's case and, asked to, drops a port equal to the scheme's default.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::online::curl {

struct UrlParts {
    std::string scheme;
    std::string user;      // empty when absent
    std::string password;  // empty when absent
    std::optional<std::string> port;
    std::string host;  // empty when absent; an IPv6 literal keeps its brackets
    std::string path;  // as written, percent-encoding kept
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

// Why the parser refused the address.
enum class UrlParseFailure { Invalid, NoHost };

// Parses an absolute address of any scheme; an explicit default port counts as no port.
std::expected<UrlParts, UrlParseFailure> parse_url(std::string_view address);

// The address `base` with its path and query replaced (query nullopt: none).
std::expected<std::string, UrlParseFailure> with_path_and_query(
    std::string_view base, const std::string& path, const std::optional<std::string>& query);

// The absolute address of `reference` (a Location value) read against `base`.
std::expected<std::string, UrlParseFailure> resolve_reference(std::string_view base,
                                                              std::string_view reference);

}  // namespace zuno::online::curl
