/*
 * Sends one track notification to the desktop's notification server through libnotify. The
 * server's capabilities are read afresh on each `show`, so the choice between plain and escaped
 * body text follows the server that answers at that moment. A failed step comes back as text for
 * the caller to log, and no object is kept between two calls.
 */
#include "integration/notifications/libnotify/libnotify_notifications.hpp"

#include <libnotify/notify.h>

#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::integration::notifications {
namespace {

using platform::gtk::GCharPtr;
using platform::gtk::GErrorPtr;

// Whether the server reads the body as markup.
bool server_reads_body_markup() {
    // The list and its strings belong to the caller, so both are freed below. An empty list leaves
    // `markup` false and the body goes out as it stands.
    GList* caps = notify_get_server_caps();
    bool markup = false;
    for (GList* cap = caps; cap != nullptr; cap = cap->next) {
        markup = markup || std::string_view(static_cast<const char*>(cap->data)) == "body-markup";
    }
    g_list_free_full(caps, g_free);
    return markup;
}

// Takes ownership of `raw`, which may be null. The message is copied into the returned string
// before the error is freed.
std::string error_text(GError* raw) {
    const GErrorPtr error(raw);
    return error ? error->message : "the notification server refused it";
}

class LibnotifyNotifications final : public NotificationFacility {
  public:
    std::expected<void, std::string> show(const TrackNotification& notification) override {
        std::string body = notification.body;
        if (server_reads_body_markup()) {
            // For a markup server "R&B" becomes "R&amp;B"; unescaped, the ampersand or a "<" in a
            // name would be read as markup.
            body = GCharPtr(g_markup_escape_text(notification.body.c_str(), -1)).get();
        }
        auto shown = platform::gtk::adopt(
            notify_notification_new(notification.title.c_str(), body.c_str(), nullptr));
        if (!shown) {
            return std::unexpected(std::string("could not make the notification"));
        }
        if (notification.icon) {
            GError* error = nullptr;
            GCharPtr uri(g_filename_to_uri(notification.icon->c_str(), nullptr, &error));
            if (!uri) {
                return std::unexpected("the cover's file name: " + error_text(error));
            }
            notify_notification_set_hint(shown.get(), "image-path",
                                         g_variant_new_string(uri.get()));
        }
        notify_notification_set_hint(shown.get(), "transient", g_variant_new_boolean(TRUE));
        GError* error = nullptr;
        if (!notify_notification_show(shown.get(), &error)) {
            return std::unexpected(error_text(error));
        }
        return {};
    }
};

}  // namespace

std::shared_ptr<NotificationFacility> make_libnotify_notifications() {
    // libnotify's initialised flag is process-wide, so a second call makes another facility
    // without initialising again.
    if (!notify_is_initted()) {
        notify_init("Zuno");
    }
    return std::make_shared<LibnotifyNotifications>();
}

}  // namespace zuno::core::integration::notifications
