/*
 * Runs a small D-Bus service on a main loop thread and shares what it receives with the test
 * thread. The constructor returns once the bus name is acquired or the attempt has failed, so
 * ready() is the first thing to ask. After that a test sets the answers, triggers a call and
 * collects it with take() or wait_for_received(). Calls are handled on the service thread; one
 * mutex guards the answers, the flags and the recorded calls, and a condition variable announces
 * changes. The destructor ends the loop and joins the thread.
 */
#pragma once
// A notification server for tests, on the session bus of the test run: owns
// org.freedesktop.Notifications on a thread of its own, answers the capabilities it is given,
// and records each Notify call with the time it arrived (or answers it with an error when told
// to).
#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zuno::testing {

struct ReceivedNotification {
    std::string app_name, summary, body;
    // A string keeps its quotes in this form, so the text 'a' is three characters long, while a
    // boolean is plain true or false.
    std::map<std::string, std::string> hints;  // each hint's value printed as GVariant text
    std::chrono::steady_clock::time_point at;  // when the call reached the server
};

class RecordingNotificationServer {
  public:
    RecordingNotificationServer() {
        // Started in the body, when all members are constructed, because run() uses the mutex, the
        // condition variable and the flags at once.
        thread_ = std::thread([this] { run(); });
        std::unique_lock lock(mutex_);
        // The predicate also covers a result that arrives before this wait begins. run() sets
        // context_ and loop_ before either flag changes under the mutex, so the destructor can
        // read both pointers without a lock.
        changed_.wait(lock, [&] { return owned_ || failed_; });
    }
    ~RecordingNotificationServer() {
        // Attaches quit to the service thread's context instead of calling it here. If the loop
        // has not started yet, the source waits in the context and ends the loop on its first
        // turns; a direct g_main_loop_quit at that moment would be lost when g_main_loop_run
        // begins.
        g_main_context_invoke(context_, &RecordingNotificationServer::quit, loop_);
        thread_.join();
    }
    RecordingNotificationServer(const RecordingNotificationServer&) = delete;
    RecordingNotificationServer& operator=(const RecordingNotificationServer&) = delete;

    bool ready() const {
        const std::lock_guard lock(mutex_);
        return owned_;
    }
    void set_capabilities(std::vector<std::string> caps) {
        const std::lock_guard lock(mutex_);
        caps_ = std::move(caps);
    }
    void refuse_with(std::optional<std::string> error) {
        const std::lock_guard lock(mutex_);
        refusal_ = std::move(error);
    }
    std::vector<ReceivedNotification> take() {
        const std::lock_guard lock(mutex_);
        // Hands the calls over and leaves an empty list under one lock, so a call arriving
        // meanwhile lands in either this batch or the next.
        return std::exchange(received_, {});
    }
    // Waits, at most `limit`, until `count` calls are recorded since the last `take`.
    bool wait_for_received(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, which on_call needs to record. The result is false when the
        // limit passes with fewer calls, and a count of 0 returns true at once.
        return changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
    }

  private:
    static constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

    static gboolean quit(gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }

    void run() {
        context_ = g_main_context_new();
        // GDBus delivers method calls and name callbacks to the context that is the thread default
        // at registration, so this push has to come before both registrations below. It is what
        // makes on_call run on this thread, and a test thread blocked in a call can still get its
        // answer.
        g_main_context_push_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable{
            &RecordingNotificationServer::on_call, nullptr, nullptr, {}};
        guint object = 0;
        guint name = 0;
        if (bus != nullptr && node != nullptr) {
            // The object is registered before the name is requested, so whoever finds the name
            // also finds the object behind it.
            object = g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                                       node->interfaces[0], &vtable, this, nullptr,
                                                       nullptr);
            name = g_bus_own_name_on_connection(
                bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
                &RecordingNotificationServer::on_acquired, &RecordingNotificationServer::on_lost,
                this, nullptr);
        } else {
            // No callback will come without a bus connection or a parsed interface, so the waiting
            // constructor is released here. The loop below runs all the same, which lets the
            // destructor end both cases in one way.
            const std::lock_guard lock(mutex_);
            failed_ = true;
            changed_.notify_all();
        }
        g_main_loop_run(loop_);
        // Zero means that the step was not reached or gave no id. The name goes before the object,
        // the reverse of the setup.
        if (name != 0) {
            g_bus_unown_name(name);
        }
        if (object != 0) {
            g_dbus_connection_unregister_object(bus, object);
        }
        if (node != nullptr) {
            g_dbus_node_info_unref(node);
        }
        if (bus != nullptr) {
            g_object_unref(bus);
        }
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    static void on_acquired(GDBusConnection*, const gchar*, gpointer self) {
        auto& server = *static_cast<RecordingNotificationServer*>(self);
        const std::lock_guard lock(server.mutex_);
        server.owned_ = true;
        server.changed_.notify_all();
    }
    static void on_lost(GDBusConnection*, const gchar*, gpointer self) {
        auto& server = *static_cast<RecordingNotificationServer*>(self);
        const std::lock_guard lock(server.mutex_);
        // Also called when the name could not be acquired in the first place, and that is the case
        // that counts as a failure. After an earlier on_acquired this leaves failed_ false.
        server.failed_ = !server.owned_;
        server.changed_.notify_all();
    }

    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                        const gchar* method, GVariant* parameters,
                        GDBusMethodInvocation* invocation, gpointer self) {
        // Taken before the lock, so time spent waiting for the mutex does not count as arrival
        // time.
        const auto arrived = std::chrono::steady_clock::now();
        auto& server = *static_cast<RecordingNotificationServer*>(self);
        const std::string_view name(method);
        const std::lock_guard lock(server.mutex_);
        if (name == "GetCapabilities") {
            GVariantBuilder caps;
            g_variant_builder_init(&caps, G_VARIANT_TYPE("as"));
            for (const auto& cap : server.caps_) {
                g_variant_builder_add(&caps, "s", cap.c_str());
            }
            // g_variant_new takes over the builder's content for "as", so the builder needs no
            // clearing.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &caps));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "recorder", "zuno tests", "1", "1.2"));
        } else if (name == "Notify") {
            // A refused call is answered with the error and not recorded, so it does not count for
            // wait_for_received.
            if (server.refusal_) {
                g_dbus_method_invocation_return_dbus_error(
                    invocation, "org.freedesktop.DBus.Error.Failed", server.refusal_->c_str());
                return;
            }
            // The "&s" strings point into parameters and are not freed; the two iterators are
            // allocated and are freed below. Building the record copies the texts, so it can
            // outlive this call.
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            gint32 timeout = 0;
            GVariantIter* actions = nullptr;
            GVariantIter* hints = nullptr;
            g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary,
                          &body, &actions, &hints, &timeout);
            ReceivedNotification received{app, summary, body, {}, arrived};
            const gchar* key = nullptr;
            GVariant* value = nullptr;
            // The key is borrowed, but each value comes with a reference that has to be dropped in
            // the loop. If a key appears twice, the later value replaces the earlier one.
            while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
                gchar* text = g_variant_print(value, FALSE);
                received.hints[key] = text;
                g_free(text);
                g_variant_unref(value);
            }
            g_variant_iter_free(actions);
            g_variant_iter_free(hints);
            server.received_.push_back(std::move(received));
            server.changed_.notify_all();
            // The id is the size after the push, so it is at least 1. The first call after a
            // take() gets 1 again.
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(u)", static_cast<guint32>(server.received_.size())));
        } else {
            // Reached for CloseNotification; a null value is sent as an empty reply.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool owned_ = false;
    bool failed_ = false;
    std::vector<std::string> caps_{"body"};
    std::optional<std::string> refusal_;
    std::vector<ReceivedNotification> received_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

}  // namespace zuno::testing
