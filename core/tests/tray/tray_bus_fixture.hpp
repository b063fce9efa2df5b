/*
 * Runs the tray and reads it back in one process, so the test thread has to keep the default main
 * context turning while it waits for an answer. A test starts the watcher, keeps the result of
 * make_tray() in `tray_`, and calls find_item(), which fills in the addresses that layout(),
 * click() and middle_click() use. The bus reads and clicks go through call(), which iterates the
 * context until the reply arrives. Replies are owned by whoever asked, and a failed call shows up
 * as null, an empty list or a default row.
 */
#pragma once
// The real tray on the test's own session bus: a stand-in panel (the status-notifier watcher of
// tests/support, a separate process) and the program's indicator over a real library.db, the
// play queue and the test engine link. The test reads the item and its menu back over the bus
// as a panel does: the watcher's item list, the item's `Menu`, dbusmenu's `GetLayout`, and
// sends `Event` "clicked" and `SecondaryActivate`.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "integration/tray/indicator/indicator_tray.hpp"
#include "platform/gtk/glib_main_thread.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_exit.hpp"
#include "zuno/core/ipc/app_state.hpp"

namespace zuno::core::integration::tray::testing {

// One menu row as the panel reads it.
struct BusRow {
    // The menu's own id for the row, which click() takes. It is not the row's position.
    std::int32_t id = 0;
    std::string label;
    // dbusmenu leaves out properties that have their default value, so a row without `enabled`
    // counts as enabled.
    bool enabled = true;
    bool separator = false;
};

// Adds the application state the tray works on to the queue fixture. Neither the watcher nor the
// tray is started here, so a test can choose their order.
class TrayOnBus : public playback::testing::QueuePlaybackFixture {
  protected:
    TrayOnBus() {
        // This is the process's shared connection, so the destructor gives back its reference and
        // does not close it. Without a session bus the pointer stays null.
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        state_->store = std::make_shared<const store::Store>(store_);
        state_->catalog = catalog::make_catalog_store(store_);
        state_->engine = engine_.handle;
        state_->queue = queue_;
        state_->playback = context_;
        app().states().manage(state_);
        app().states().find_or_create<ipc::MainWindowSlot>()->set(window_);
        // The program's exit is replaced by a counter, so a click on quit can be observed without
        // ending the test process.
        app().states().manage(std::make_shared<ipc::AppExit>(ipc::AppExit{[this] { ++exits_; }}));
    }

    ~TrayOnBus() override {
        // The tray goes first, while the panel and the connection are still there for it to leave.
        tray_.reset();
        stop_watcher();
        if (bus_ != nullptr) {
            g_object_unref(bus_);
        }
    }

    void start_watcher() {
        GError* error = nullptr;
        watcher_ = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error, "/usr/bin/python3",
                                    ZUNO_STATUS_NOTIFIER_WATCHER, nullptr);
        // A failed assertion leaves this function but not the test that called it.
        ASSERT_NE(watcher_, nullptr) << (error ? error->message : "");
        watcher_out_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(watcher_));
        // Waits for the watcher's own word that it is up, so a tray made after this call finds a
        // panel.
        ASSERT_EQ(read_watcher_line(), "ready");
    }

    // Blocks in the read and does not turn the main context, so nothing served on that context is
    // answered meanwhile.
    std::string read_watcher_line() {
        gsize length = 0;
        gchar* line = g_data_input_stream_read_line_utf8(watcher_out_, &length, nullptr, nullptr);
        // The end of the stream and a read error give a null line, which becomes an empty string
        // here.
        std::string text = line != nullptr ? line : "";
        g_free(line);
        return text;
    }

    void stop_watcher() {
        // Makes a second call harmless: the destructor calls this even when a test has already
        // stopped the panel.
        if (watcher_ == nullptr) {
            return;
        }
        g_subprocess_send_signal(watcher_, SIGTERM);
        // Waits for the process to end, so on return the panel is gone and not just asked to go.
        g_subprocess_wait(watcher_, nullptr, nullptr);
        g_object_unref(watcher_out_);
        g_object_unref(watcher_);
        watcher_ = nullptr;
        watcher_out_ = nullptr;
    }

    // The tray over the real indicator, its clicks' tasks on the blocking pool.
    std::shared_ptr<TrayState> make_tray() {
        // The posting function keeps this plain pointer, which is valid as long as the inherited
        // `host_` is. The tray must not be kept beyond the fixture.
        auto* runtime = &host_.runtime();
        return create_tray(app(), make_indicator_tray(main_, folder_.path() / "icons"), {},
                           [runtime](std::function<void()> task) {
                               (void)runtime->blocking().post(std::move(task));
                           });
    }

    bool iterate_until(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        // The condition is tried before the time limit, so one that already holds succeeds
        // whatever the timeout.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            // The iteration does not block. When there was nothing to dispatch it sleeps 1 ms and
            // looks again, so a change made by a pool thread is noticed although it wakes no
            // source here.
            if (!g_main_context_iteration(nullptr, FALSE)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // A call answered while the main context keeps iterating (the menu is served on it).
    GVariant* call(const std::string& dest, const std::string& path, const char* interface,
                   const char* method, GVariant* parameters) {
        // Lives on this stack frame and is written by the callback. The bus call gives up after 5
        // s and the wait lasts up to 10 s, so a silent peer ends in a null value while the frame
        // still exists.
        struct Answer {
            GVariant* value = nullptr;
            bool done = false;
        } answer;
        g_dbus_connection_call(
            bus_, dest.c_str(), path.c_str(), interface, method, parameters, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5'000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* a = static_cast<Answer*>(data);
                a->value =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                a->done = true;
            },
            &answer);
        iterate_until([&] { return answer.done; });
        // The caller must unref the reply. The error text is not kept, so null covers a refusal, a
        // timeout and a missing service alike.
        return answer.value;
    }

    GVariant* property(const std::string& dest, const std::string& path, const char* interface,
                       const char* name) {
        GVariant* reply = call(dest, path, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", interface, name));
        if (reply == nullptr) {
            return nullptr;
        }
        GVariant* value = nullptr;
        // `Get` wraps its value in a variant inside a tuple. This unpacks it with a reference of
        // its own, so the reply can go and the caller must unref the value.
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }

    // The items the stand-in panel holds ("<unique name>/<object path>").
    std::vector<std::string> registered_items() {
        std::vector<std::string> items;
        GVariant* list = property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                  "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems");
        // A panel that does not answer counts as one without items, which lets find_item() keep
        // asking.
        if (list == nullptr) {
            return items;
        }
        GVariantIter iter;
        g_variant_iter_init(&iter, list);
        const gchar* entry = nullptr;
        // `&s` lends a pointer into the list, so the text is copied before the list is released.
        while (g_variant_iter_next(&iter, "&s", &entry)) {
            items.emplace_back(entry);
        }
        g_variant_unref(list);
        return items;
    }

    // Waits for the item and finds its menu.
    bool find_item() {
        // Each try is a full round trip to the watcher, and its call() turns the context too,
        // which lets the indicator register in the meantime.
        if (!iterate_until([&] { return !registered_items().empty(); })) {
            return false;
        }
        const auto entry = registered_items().front();
        // The entry is cut at the first slash, which stays with the path: ":1.7/a/b" gives the
        // service ":1.7" and the path "/a/b".
        const auto slash = entry.find('/');
        item_service_ = entry.substr(0, slash);
        item_path_ = entry.substr(slash);
        GVariant* menu = property(item_service_, item_path_, "org.kde.StatusNotifierItem", "Menu");
        if (menu == nullptr) {
            return false;
        }
        menu_path_ = g_variant_get_string(menu, nullptr);
        g_variant_unref(menu);
        return true;
    }

    std::vector<BusRow> layout() {
        std::vector<BusRow> rows;
        // Asks from the root item 0, with -1 for no depth limit and an empty name list for all
        // properties.
        GVariant* reply = call(item_service_, menu_path_, "com.canonical.dbusmenu", "GetLayout",
                               g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
        if (reply == nullptr) {
            return rows;
        }
        // The reply is a revision number and the root item; the root is its id, its properties and
        // its children, hence the indexes 1 and 2.
        GVariant* root = g_variant_get_child_value(reply, 1);
        GVariant* children = g_variant_get_child_value(root, 2);
        for (gsize i = 0; i < g_variant_n_children(children); ++i) {
            // Every child comes boxed in a variant, so it is opened once more before its fields
            // can be read.
            GVariant* boxed = g_variant_get_child_value(children, i);
            GVariant* child = g_variant_get_variant(boxed);
            BusRow row;
            GVariant* props = nullptr;
            // The null skips the child's own children: rows of a submenu are not reported.
            g_variant_get(child, "(i@a{sv}@av)", &row.id, &props, nullptr);
            const gchar* text = nullptr;
            if (g_variant_lookup(props, "label", "&s", &text)) {
                row.label = text;
            }
            // A gboolean is as wide as an int, so the lookup cannot write into the bool of the row
            // directly.
            gboolean enabled = TRUE;
            if (g_variant_lookup(props, "enabled", "b", &enabled)) {
                row.enabled = enabled != FALSE;
            }
            const gchar* type = nullptr;
            // The lookup comes first, so `type` is not turned into a string while it is still
            // null.
            row.separator =
                g_variant_lookup(props, "type", "&s", &type) && std::string(type) == "separator";
            g_variant_unref(props);
            g_variant_unref(child);
            g_variant_unref(boxed);
            rows.push_back(row);
        }
        g_variant_unref(children);
        g_variant_unref(root);
        g_variant_unref(reply);
        return rows;
    }

    // The row at a menu position (0 for the top; separators count).
    BusRow row_at(std::size_t position) {
        auto rows = layout();
        // The layout is fetched anew, so the row shows the menu as it is now. A position past the
        // end gives a default row with id 0 and no label.
        return position < rows.size() ? rows[position] : BusRow{};
    }

    // Returns once the event is answered. The click's task may still be running on the blocking
    // pool, so its effect has to be waited for, for instance with iterate_until().
    void click(std::int32_t id) {
        GVariant* reply = call(item_service_, menu_path_, "com.canonical.dbusmenu", "Event",
                               g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u));
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
    }

    void middle_click() {
        // Goes to the item itself and not to its menu; the two numbers are screen coordinates.
        GVariant* reply = call(item_service_, item_path_, "org.kde.StatusNotifierItem",
                               "SecondaryActivate", g_variant_new("(ii)", 0, 0));
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
    }

    // Declared before `tray_`, so it is destroyed after it: the indicator is built on this object.
    platform::gtk::GlibMainThread main_;
    GDBusConnection* bus_ = nullptr;
    GSubprocess* watcher_ = nullptr;
    GDataInputStream* watcher_out_ = nullptr;
    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<app::FakeWindow> window_ = std::make_shared<app::FakeWindow>();
    // Atomic because the exit callback may run on a pool thread while the test thread reads the
    // count.
    std::atomic<int> exits_{0};
    std::shared_ptr<TrayState> tray_;
    std::string item_service_;
    std::string item_path_;
    std::string menu_path_;
};

// Menu positions: the now-playing row, a separator, play/pause, previous, next, like, a
// separator, show/hide, quit.
inline constexpr std::size_t kNowPlayingAt = 0, kPlayPauseAt = 2, kPreviousAt = 3, kNextAt = 4,
                             kLikeAt = 5, kShowHideAt = 7, kQuitAt = 8;

}  // namespace zuno::core::integration::tray::testing
