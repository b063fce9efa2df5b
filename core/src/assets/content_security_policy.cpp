/*
 * Holds the page policy as an ordered list of directives and writes it out as a header value.
 * Lookups scan the list by name, and set replaces in place, so the order stays stable. The header
 * function works on copies of the sources, so one policy can serve pages with different hashes.
 */
#include "assets/content_security_policy.hpp"

#include <algorithm>

namespace zuno::core::assets {

void ContentSecurityPolicy::set(std::string_view name, std::string sources) {
    for (auto& [key, value] : directives) {
        if (key == name) {
            value = std::move(sources);
            return;
        }
    }
    directives.emplace_back(std::string(name), std::move(sources));
}

// The pointer leads into the directives vector, so a later set that appends a directive can
// invalidate it.
const std::string* ContentSecurityPolicy::find(std::string_view name) const {
    for (const auto& [key, value] : directives) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// Under CSP a hash or nonce in a source list makes browsers ignore 'unsafe-inline', so style-src
// must not gain one; its entry in frozen marks that.
ContentSecurityPolicy app_content_security_policy() {
    return ContentSecurityPolicy{
        .directives =
            {
                {"base-uri", "'none'"},
                {"connect-src", "'none'"},
                {"default-src", "'self'"},
                {"font-src", "'self' data:"},
                {"form-action", "'none'"},
                {"frame-src", "'none'"},
                {"img-src", "'self' zuno: data: blob:"},
                {"media-src", "'none'"},
                {"object-src", "'none'"},
                {"script-src", "'self'"},
                {"style-src", "'self' 'unsafe-inline'"},
                {"worker-src", "'self' blob:"},
            },
        .frozen = {"style-src"},
    };
}

namespace {

// Compares whole space-separated sources, so "data:" is not found in "xdata: blob:".
bool has_source(std::string_view sources, std::string_view source) {
    std::size_t at = 0;
    while (at < sources.size()) {
        auto end = sources.find(' ', at);
        if (end == std::string_view::npos)
            end = sources.size();
        if (sources.substr(at, end - at) == source)
            return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

std::string content_security_policy_header(const ContentSecurityPolicy& policy,
                                           std::span<const std::string_view> module_hashes,
                                           std::span<const std::string_view> page_hashes) {
    std::string header;
    for (const auto& [name, sources] : policy.directives) {
        std::string value = sources;
        bool frozen =
            std::find(policy.frozen.begin(), policy.frozen.end(), name) != policy.frozen.end();
        // With no hashes at all script-src stays as written, and even a missing 'self' is not
        // added.
        bool additions = !module_hashes.empty() || !page_hashes.empty();
        if (name == "script-src" && !frozen && additions) {
            if (!has_source(value, "'self'"))
                value = value.empty() ? "'self'" : value + " 'self'";
            // Hashes are appended verbatim and must already carry their quotes. Sources "'self'"
            // with module hash H and page hash P give "script-src 'self' H P".
            for (auto hash : module_hashes)
                value.append(" ").append(hash);
            for (auto hash : page_hashes)
                value.append(" ").append(hash);
        }
        // Written before each directive but the first, so the header has no trailing separator.
        if (!header.empty())
            header += "; ";
        header.append(name).append(" ").append(value);
    }
    return header;
}

}  // namespace zuno::core::assets
