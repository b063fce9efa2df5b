#include "platform/gtk/file_manager.hpp"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <fmt/format.h>

namespace zuno::core::platform::gtk {
namespace {

struct ErrorText {
    GError* error = nullptr;
    ~ErrorText() {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    std::string text() const { return error != nullptr ? error->message : "unknown error"; }
};

}  // namespace

std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& item) {
    ErrorText failure;
    gchar* uri = g_filename_to_uri(item.c_str(), nullptr, &failure.error);
    if (uri == nullptr) {
        return std::unexpected(failure.text());
    }
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure.error);
    if (bus == nullptr) {
        g_free(uri);
        return std::unexpected(failure.text());
    }
    const gchar* uris[] = {uri, nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &failure.error);
    g_free(uri);
    g_object_unref(bus);
    if (reply == nullptr) {
        return std::unexpected(failure.text());
    }
    g_variant_unref(reply);
    return {};
}

std::string webkit_version() {
    return fmt::format("{}.{}.{}", webkit_get_major_version(), webkit_get_minor_version(),
                       webkit_get_micro_version());
}

}  // namespace zuno::core::platform::gtk
