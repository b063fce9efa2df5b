#include "app/navigation_guard.hpp"

#include <glib.h>

#include <memory>
#include <string>

#include "assets/app_protocol.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {
namespace {

// The scheme as the parser sees it, lower case; for an unparsable address the text before
// the first ':' (or nothing).
std::string scheme_of(std::string_view address) {
    std::string text(address);
    const char* scheme = g_uri_peek_scheme(text.c_str());  // interned, lower case
    return scheme != nullptr ? std::string(scheme) : std::string();
}

}  // namespace

bool navigation_allowed(std::string_view address) {
    if (address == "about:blank")
        return true;
    std::string text(address);
    platform::gtk::GUriPtr uri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return false;
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    if (scheme == nullptr || host == nullptr)
        return false;
    return std::string_view(scheme) == assets::app_scheme && std::string_view(host) == "localhost";
}

bool navigation_guard(std::string_view address) {
    if (navigation_allowed(address))
        return true;
    domain::log::warn("zuno_lib::app::bootstrap", "Blocked a navigation away from the app",
                      {{"scheme", scheme_of(address)}});
    return false;
}

}  // namespace zuno::core::app
