// A stand-in for the desktop's file manager on a test's own session bus: it owns
// org.freedesktop.FileManager1, serves ShowItems, ShowFolders and ShowItemProperties, and writes
// each call as one JSON line {"method", "uris", "startupId"} to the record file. Once the name
// is its own it creates the ready file. It answers every call, or answers each with the D-Bus
// error NAME, or never answers at all. SIGTERM or SIGINT ends it.
//
// usage: zuno-file-manager-standin <record.jsonl> <ready-file> [--error NAME | --never-answer]
#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Answers file manager calls over D-Bus and logs them, all on one thread inside the main loop.
// main parses the options into a StandIn on its stack and passes its address as user data to the
// bus and signal callbacks, so they share state without locks. Once the bus is connected the
// object is registered, then the name is acquired and the ready file written. Each call is
// recorded first and answered, refused or held afterwards. Whatever quits the loop leads back to
// the cleanup in main.
constexpr const char* kInterfaceXml =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowFolders'><arg type='as' name='URIs' direction='in'/>"
    "<arg type='s' name='StartupId' direction='in'/></method>"
    "<method name='ShowItems'><arg type='as' name='URIs' direction='in'/>"
    "<arg type='s' name='StartupId' direction='in'/></method>"
    "<method name='ShowItemProperties'><arg type='as' name='URIs' direction='in'/>"
    "<arg type='s' name='StartupId' direction='in'/></method>"
    "</interface></node>";

struct StandIn {
    std::string record;
    std::string ready;
    // When never_answer is also set, that wins, because on_method_call tests it first.
    std::string error_name;  // empty: answer normally
    bool never_answer = false;
    GMainLoop* loop = nullptr;
    GDBusNodeInfo* node = nullptr;
    // Each entry is still owed a return call, which is what releases it; main makes those calls
    // after the loop.
    std::vector<GDBusMethodInvocation*> unanswered;
};

// The file is opened in append mode and closed within this function, so the line is written before
// the caller gets its reply, and a test may read the record as soon as its call returns.
void record_call(const StandIn& self, const gchar* method, GVariant* parameters) {
    GVariantIter* uris = nullptr;
    const gchar* startup_id = nullptr;
    // "as" allocates an iterator that must be freed below, while "&s" only borrows a pointer into
    // parameters.
    g_variant_get(parameters, "(as&s)", &uris, &startup_id);
    nlohmann::json line = {
        {"method", method}, {"uris", nlohmann::json::array()}, {"startupId", startup_id}};
    const gchar* uri = nullptr;
    while (g_variant_iter_next(uris, "&s", &uri)) {
        line["uris"].push_back(uri);
    }
    g_variant_iter_free(uris);
    std::ofstream out(self.record, std::ios::app);
    // With the default error handler, dump would throw on invalid UTF-8; replace substitutes those
    // bytes instead.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// Serves all three methods, since their arguments have the same shape. GDBus checks them against
// the introspection data first, so the format string in record_call fits.
void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto& self = *static_cast<StandIn*>(data);
    record_call(self, method, parameters);
    if (self.never_answer) {
        self.unanswered.push_back(invocation);  // kept: never replied to
        return;
    }
    if (!self.error_name.empty()) {
        g_dbus_method_invocation_return_dbus_error(invocation, self.error_name.c_str(),
                                                   "the stand-in was told to fail");
        return;
    }
    // A null value stands for an empty tuple, which suits methods declared without out arguments.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

const GDBusInterfaceVTable kVtable = {on_method_call, nullptr, nullptr, {nullptr}};

// GDBus calls this before it requests the name, so the object already exists when clients see the
// name owned. A registration id of 0 means failure.
void on_bus_acquired(GDBusConnection* connection, const gchar*, gpointer data) {
    auto& self = *static_cast<StandIn*>(data);
    GError* error = nullptr;
    if (g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1",
                                          self.node->interfaces[0], &kVtable, &self, nullptr,
                                          &error) == 0) {
        std::fprintf(stderr, "could not register the object: %s\n", error->message);
        g_error_free(error);
        g_main_loop_quit(self.loop);
    }
}

void on_name_acquired(GDBusConnection*, const gchar*, gpointer data) {
    auto& self = *static_cast<StandIn*>(data);
    std::ofstream(self.ready) << "ready\n";
}

// Also called when no bus connection could be made, or when another process already owns the name.
void on_name_lost(GDBusConnection*, const gchar*, gpointer data) {
    auto& self = *static_cast<StandIn*>(data);
    std::fprintf(stderr, "the name org.freedesktop.FileManager1 is not ours\n");
    g_main_loop_quit(self.loop);
}

// GLib dispatches this from the main loop rather than in signal context, so quitting the loop here
// is allowed.
gboolean on_signal(gpointer data) {
    g_main_loop_quit(static_cast<StandIn*>(data)->loop);
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <record.jsonl> <ready-file> [--error NAME | --never-answer]\n",
                     argv[0]);
        return 2;
    }
    StandIn self;
    self.record = argv[1];
    self.ready = argv[2];
    for (int i = 3; i < argc; ++i) {
        // A trailing --error without a NAME fails the bounds test and ends as an unknown argument:
        // with argc 4 and i 3, i + 1 is not below 4, so the exit code is 2.
        if (std::strcmp(argv[i], "--error") == 0 && i + 1 < argc) {
            self.error_name = argv[++i];
        } else if (std::strcmp(argv[i], "--never-answer") == 0) {
            self.never_answer = true;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    self.node = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
    self.loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, on_signal, &self);
    g_unix_signal_add(SIGINT, on_signal, &self);
    const guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1",
                                       G_BUS_NAME_OWNER_FLAGS_NONE, on_bus_acquired,
                                       on_name_acquired, on_name_lost, &self, nullptr);
    g_main_loop_run(self.loop);
    g_bus_unown_name(owner);
    for (auto* invocation : self.unanswered) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                   "the stand-in ended");
    }
    g_main_loop_unref(self.loop);
    g_dbus_node_info_unref(self.node);
    return 0;
}
