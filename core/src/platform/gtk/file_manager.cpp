/*
 * Reveals an item by asking the desktop's file manager over D-Bus, and falls back to opening the
 * containing folder when nobody provides that service. Paths are first turned into file URIs,
 * which both routes need. Failures come back as text, but an unreachable bus counts as having no
 * file manager and leads to the fallback. The calls are synchronous, so the calling thread waits
 * for them.
 */
#include "platform/gtk/file_manager.hpp"

#include <gio/gio.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::platform::gtk {
namespace {

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

// Accepts an empty error, so callers can pass on whatever GLib left behind.
std::string gerror_text(const GErrorPtr& error) {
    return error ? std::string(error->message) : std::string("unknown error");
}

std::expected<GCharPtr, std::string> file_uri(const std::filesystem::path& path) {
    GError* raw = nullptr;
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
    GErrorPtr error(raw);
    if (!uri) {
        return std::unexpected(gerror_text(error));
    }
    return uri;
}

// What came of asking the file manager over the bus.
enum class Asked { Done, NobodyServes };

// The errors that mean no file manager answers on this bus.
bool nobody_serves(const GError* error) {
    // Error codes are only unique within their domain, so the domain has to be compared first.
    if (error->domain != G_DBUS_ERROR) {
        return false;
    }
    switch (error->code) {
        // The first two mean that nobody owns the name, the other three that its owner lacks the
        // object, interface or method. Other bus errors are reported as failures instead of
        // starting the fallback.
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_UNKNOWN_METHOD:
        case G_DBUS_ERROR_UNKNOWN_OBJECT:
        case G_DBUS_ERROR_UNKNOWN_INTERFACE:
            return true;
        default:
            return false;
    }
}

// A connection of our own to the session bus, so that each reveal sees the bus of the
// environment it runs in; none when no bus can be reached.
struct SessionConnection {
    GObjectPtr<GDBusConnection> connection;
    // Finds the address, then connects; if either step fails, `connection` stays empty. The error
    // is freed but not passed on, because the caller only tests for a connection.
    SessionConnection() {
        GError* raw = nullptr;
        GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
        GErrorPtr address_error(raw);
        if (!address) {
            return;
        }
        raw = nullptr;
        connection = adopt(g_dbus_connection_new_for_address_sync(
            address.get(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &raw));
        GErrorPtr connect_error(raw);
    }
    ~SessionConnection() {
        if (connection) {
            // Closing is fine because the connection is private; GIO's shared session connection
            // is not touched.
            g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
        }
    }
    SessionConnection(const SessionConnection&) = delete;
    SessionConnection& operator=(const SessionConnection&) = delete;
};

std::expected<Asked, std::string> ask_show_items(const gchar* uri, int timeout_ms) {
    SessionConnection bus;
    if (!bus.connection) {
        return Asked::NobodyServes;
    }
    // The "^as" in the format below reads an array that ends in null; the empty string after it
    // fills the startup id argument.
    std::array<const gchar*, 2> uris{uri, nullptr};
    GError* raw = nullptr;
    GVariantPtr reply(g_dbus_connection_call_sync(
        bus.connection.get(), kFileManagerName, kFileManagerPath, kFileManagerName, "ShowItems",
        g_variant_new("(^ass)", uris.data(), ""), nullptr, G_DBUS_CALL_FLAGS_NONE, timeout_ms,
        nullptr, &raw));
    GErrorPtr error(raw);
    if (reply) {
        return Asked::Done;
    }
    // Taking a timeout for absence would open the folder as well, and the user could end up with
    // two windows.
    if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        return Asked::Done;  // asked; the file manager may still be starting
    }
    if (error && nobody_serves(error.get())) {
        return Asked::NobodyServes;
    }
    return std::unexpected(gerror_text(error));
}

}  // namespace

std::expected<void, std::string> FileManagerReveal::show_item(const std::filesystem::path& item) {
    struct stat info {};
    // Building a URI does not look at the disk, so a missing item has to be caught here. `lstat`
    // does not follow links, so a link whose target is gone can still be shown.
    if (::lstat(item.c_str(), &info) != 0) {
        return std::unexpected(fmt::format(
            "the item is not there: {}", std::error_code(errno, std::system_category()).message()));
    }
    auto uri = file_uri(item);
    if (!uri) {
        return std::unexpected(std::move(uri.error()));
    }
    // The timeout limits the wait for the file manager's reply, not the time taken to connect to
    // the bus.
    auto asked = ask_show_items(uri->get(), options_.show_items_timeout_ms);
    if (!asked) {
        return std::unexpected(std::move(asked.error()));
    }
    if (*asked == Asked::Done) {
        return {};
    }
    // Nobody shows items here: the folder that holds it, opened as the desktop opens folders.
    const auto parent = item.parent_path();
    // For "/music/a.flac" this opens "/music", without selecting the item.
    return open_with_default(parent.empty() ? item : parent);
}

std::expected<void, std::string> FileManagerReveal::open_with_default(
    const std::filesystem::path& path) {
    auto uri = file_uri(path);
    if (!uri) {
        return std::unexpected(std::move(uri.error()));
    }
    GError* raw = nullptr;
    // Success means that a handler was launched, not that it has shown anything.
    const gboolean launched = g_app_info_launch_default_for_uri(uri->get(), nullptr, &raw);
    GErrorPtr error(raw);
    if (!launched) {
        return std::unexpected(gerror_text(error));
    }
    return {};
}

// Asks the loaded library, so the result is the version in use at run time, not the one compiled
// against.
std::string webkit_version() {
    return fmt::format("{}.{}.{}", webkit_get_major_version(), webkit_get_minor_version(),
                       webkit_get_micro_version());
}

}  // namespace zuno::core::platform::gtk
