#pragma once
// Answers a WebKit custom-scheme request with a status, headers in order, and a body.
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zuno::core::platform::gtk {

struct SchemeReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::optional<std::string> content_type;
};

// Main thread only.
void finish_scheme_request(WebKitURISchemeRequest* request, SchemeReply reply);

}  // namespace zuno::core::platform::gtk
