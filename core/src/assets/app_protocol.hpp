#pragma once
// How a request of the page to the app's own origin becomes a response: path fall-backs,
// content type, and the security policy header of HTML pages.
#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_table.hpp"
#include "assets/content_security_policy.hpp"

namespace zuno::core::assets {

// The scheme that serves the embedded assets, and the page's origin on it. The `zuno` scheme
// of covers and backgrounds is a different one, and never a navigation target.
inline constexpr std::string_view app_scheme = "zuno-app";
inline constexpr std::string_view app_origin = "zuno-app://localhost";

struct AppAssetResponse {
    std::string key;  // the table entry that answered
    std::string body;
    std::string content_type;
    std::optional<std::string> content_security_policy;  // HTML only
};

// The key a request path is looked up under first ("/" and "" give "/index.html").
std::string asset_key_for_path(std::string_view request_path);

// Unknown paths get the page shell; nothing only when the table has no "/index.html" or an
// entry does not decompress.
std::optional<AppAssetResponse> serve_app_asset(const AssetTable& table,
                                                const ContentSecurityPolicy& policy,
                                                std::string_view request_path);

std::string_view content_type_for_key(std::string_view key);

}  // namespace zuno::core::assets
