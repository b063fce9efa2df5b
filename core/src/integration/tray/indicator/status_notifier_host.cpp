#include "integration/tray/indicator/status_notifier_host.hpp"

#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::integration::tray {
namespace {

constexpr int kWatcherTimeoutMs = 2'000;

}  // namespace

std::expected<void, std::string> status_notifier_host_ready(GDBusConnection* bus) {
    using platform::gtk::GErrorPtr;
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kWatcherTimeoutMs, nullptr, &raw);
    if (reply == nullptr) {
        GErrorPtr error(raw);
        return std::unexpected(std::string("no status notifier watcher on the session bus: ") +
                               (raw != nullptr ? raw->message : "no answer"));
    }
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    const bool registered = g_variant_is_of_type(boxed, G_VARIANT_TYPE_BOOLEAN) &&
                            g_variant_get_boolean(boxed) != FALSE;
    g_variant_unref(boxed);
    g_variant_unref(reply);
    if (!registered) {
        return std::unexpected(std::string("no status notifier host is registered"));
    }
    return {};
}

}  // namespace zuno::core::integration::tray
