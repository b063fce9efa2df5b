/*
 * Connects WebKit's automation signals to a single existing view. The application info is attached
 * to the view; when a session starts, it is given that info and a handler that hands out the view
 * once. `allow_automation` has to come first, as the context starts no sessions without it.
 */
#include "platform/gtk/automation.hpp"

#include <webkit2/webkit2.h>

#include <array>
#include <charconv>

namespace zuno::core::platform::gtk {
namespace {

// The view's application info, read by each new session; it lives as long as the view.
constexpr const char* info_key = "zuno-automation-info";
// Set on a session once it has been given the view.
constexpr const char* given_key = "zuno-automation-view-given";

// Reads up to three dotted fields: "2.7" gives 2, 7, 0 and "1.x.3" gives 1, 0, 3. A fourth field
// is ignored.
std::array<guint64, 3> version_parts(std::string_view version) {
    std::array<guint64, 3> parts{0, 0, 0};
    for (auto& part : parts) {
        const auto dot = version.find('.');
        const auto field = version.substr(0, dot);
        if (std::from_chars(field.data(), field.data() + field.size(), part).ec != std::errc{})
            part = 0;
        // Without this stop the prefix length would wrap to 0 and the same field be read again,
        // making "2" into 2, 2, 2.
        if (dot == std::string_view::npos)
            break;
        version.remove_prefix(dot + 1);
    }
    return parts;
}

WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer data) {
    // The mark sits on the session, not the view, so a later session can be given the view again.
    if (g_object_get_data(G_OBJECT(session), given_key) != nullptr)
        return nullptr;
    g_object_set_data(G_OBJECT(session), given_key, GINT_TO_POINTER(1));
    return WEBKIT_WEB_VIEW(data);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* info = static_cast<WebKitApplicationInfo*>(g_object_get_data(G_OBJECT(data), info_key));
    if (info != nullptr)
        webkit_automation_session_set_application_info(session, info);
    // Tied to the view's lifetime: the handler goes with it, so `data` cannot outlive the view.
    g_signal_connect_object(session, "create-web-view", G_CALLBACK(&on_create_web_view), data,
                            G_CONNECT_DEFAULT);
}

}  // namespace

void allow_automation(WebKitWebContext* context) {
    webkit_web_context_set_automation_allowed(context, TRUE);
}

void answer_automation_sessions(WebKitWebContext* context, WebKitWebView* view,
                                const std::string& name, std::string_view version) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, name.c_str());
    const auto parts = version_parts(version);
    webkit_application_info_set_version(info, parts[0], parts[1], parts[2]);
    // The view takes over the only reference to the info and drops it when it is finalised, hence
    // no unref here.
    g_object_set_data_full(G_OBJECT(view), info_key, info, [](gpointer held) {
        webkit_application_info_unref(static_cast<WebKitApplicationInfo*>(held));
    });
    g_signal_connect_object(context, "automation-started", G_CALLBACK(&on_automation_started), view,
                            G_CONNECT_DEFAULT);
}

}  // namespace zuno::core::platform::gtk
