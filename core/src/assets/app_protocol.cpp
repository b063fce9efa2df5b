/*
 * Turns a request path into a response from the embedded asset table. relative_path normalizes the
 * path, then serve_app_asset tries it and its fall-backs as table keys, decompresses the first
 * match and picks the content type from that entry's key. HTML entries also get a policy header
 * made from the table's hashes. Table keys start with "/", which relative_path removes and its
 * callers put back.
 */
#include "assets/app_protocol.hpp"

#include <array>

#include "zuno/domain/log.hpp"

namespace zuno::core::assets {
namespace {

constexpr std::string_view log_target = "zuno_lib::assets";

// Gives -1 for a character that is no hexadecimal digit, which percent_decode takes as a sign to
// keep the "%" as text.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so "%4" at the end stays as it is. Decoding is a
        // single pass: "%2541" becomes "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex_value(text[i + 1]);
            int lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The path without one trailing "/", decoded, without its leading "/"; empty means the shell.
std::string relative_path(std::string_view request_path) {
    // Done before decoding, so an encoded "%2F" at the end is kept, whereas the leading slash goes
    // after decoding and may have been written encoded. "/about/" gives "about".
    if (!request_path.empty() && request_path.back() == '/')
        request_path.remove_suffix(1);
    std::string path = percent_decode(request_path);
    if (path.empty())
        return "index.html";
    if (path.front() == '/')
        path.erase(0, 1);
    return path.empty() ? std::string("index.html") : path;
}

}  // namespace

std::string asset_key_for_path(std::string_view request_path) {
    return "/" + relative_path(request_path);
}

// The comparison is case-sensitive, so a key ending in ".PNG" gets the octet-stream default.
std::string_view content_type_for_key(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> types{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".svg", "image/svg+xml"},
        {".woff2", "application/font-woff"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".webp", "image/webp"},
    }};
    for (auto [suffix, type] : types) {
        if (ends_with(key, suffix))
            return type;
    }
    return "application/octet-stream";
}

std::optional<AppAssetResponse> serve_app_asset(const AssetTable& table,
                                                const ContentSecurityPolicy& policy,
                                                std::string_view request_path) {
    const std::string path = relative_path(request_path);
    // For "/about" the keys tried are "/about", "/about.html", "/about/index.html" and at last
    // "/index.html".
    const std::array<std::string, 4> candidates{path, path + ".html", path + "/index.html",
                                                "index.html"};
    const AssetEntry* entry = nullptr;
    for (std::size_t i = 0; i < candidates.size() && entry == nullptr; ++i) {
        entry = table.find("/" + candidates[i]);
        // The last candidate has no successor, so this bound also keeps candidates[i + 1] inside
        // the array.
        if (entry == nullptr && i + 1 < candidates.size()) {
            domain::log::debug(log_target, "Asset `" + candidates[i] + "` not found; fallback to " +
                                               candidates[i + 1]);
        }
    }
    if (entry == nullptr)
        return std::nullopt;
    auto bytes = decompress(*entry);
    if (!bytes)
        return std::nullopt;

    // Key and type come from the entry that answered, not from the request: an unknown "/x.png"
    // that falls back to the shell is sent as text/html.
    AppAssetResponse response{std::string(entry->key), std::move(*bytes),
                              std::string(content_type_for_key(entry->key)), std::nullopt};
    // The inline hashes are looked up by the entry's key, so a page reached through a fall-back
    // still gets its own.
    if (ends_with(entry->key, ".html")) {
        response.content_security_policy = content_security_policy_header(
            policy, table.module_hashes, table.inline_hashes_of(entry->key));
    }
    return response;
}

}  // namespace zuno::core::assets
