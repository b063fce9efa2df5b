#pragma once
// The content security policy every page of the front end runs under, as ordered directives,
// and the list of directives the serving step must leave exactly as written.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuno::core::assets {

struct ContentSecurityPolicy {
    std::vector<std::pair<std::string, std::string>> directives;  // name → space-separated sources
    std::vector<std::string> frozen;                              // directives never changed

    // Replaces a directive's sources (adds it at the end when missing).
    void set(std::string_view name, std::string sources);
    const std::string* find(std::string_view name) const;
};

// The program's policy. On Linux the IPC travels over the web view's message handler, so
// `connect-src` admits nothing, and the `zuno` scheme's origin is `zuno://localhost`, which
// the "zuno:" source already covers.
ContentSecurityPolicy app_content_security_policy();

// The header value for an HTML page: `script-src` gains "'self'" (when missing), then every
// module hash, then the page's own inline-script hashes; frozen directives stay as written.
std::string content_security_policy_header(const ContentSecurityPolicy& policy,
                                           std::span<const std::string_view> module_hashes,
                                           std::span<const std::string_view> page_hashes);

}  // namespace zuno::core::assets
