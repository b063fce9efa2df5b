/*
 * Starts the default application for a URI through GIO and turns a failure into an error text,
 * with a guard that frees the GError on either return path.
 */
#include "platform/gtk/link_opener.hpp"

#include <gio/gio.h>

namespace zuno::core::platform::gtk {
namespace {

struct LaunchError {
    GError* error = nullptr;
    LaunchError() = default;
    LaunchError(const LaunchError&) = delete;
    LaunchError& operator=(const LaunchError&) = delete;
    ~LaunchError() {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
};

}  // namespace

std::expected<void, std::string> open_with_default_handler(const std::string& uri) {
    LaunchError failure;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure.error) == FALSE) {
        // The message is copied into a string before the guard's destructor frees it.
        return std::unexpected(failure.error != nullptr ? std::string(failure.error->message)
                                                        : std::string("unknown error"));
    }
    return {};
}

}  // namespace zuno::core::platform::gtk
