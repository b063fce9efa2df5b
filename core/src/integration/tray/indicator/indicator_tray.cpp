/*
 * Shows the tray as a status notifier item with a GTK menu, using the Ayatana indicator library.
 * `make_indicator_tray` first makes sure of a session bus and a host for the item, then returns
 * the backend wrapped so that its calls run on the main thread. The backend is filled in steps:
 * rows and separators, then the menu, then the icon, which is written to disk because the
 * indicator finds it by name in a folder. Row clicks and host changes come back as GTK signals and
 * are passed to the handlers received with the icon.
 */
#include "integration/tray/indicator/indicator_tray.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include <array>
#include <system_error>
#include <vector>

#include "integration/tray/indicator/status_notifier_host.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "zuno/core/integration/tray/main_thread_tray.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::integration::tray {
namespace {

using platform::gtk::adopt;
using platform::gtk::GErrorPtr;
using platform::gtk::GObjectPtr;

constexpr const char* kIconName = "zuno-tray";
// Must stay `kIconName` plus ".png", since the indicator is given only the name and the folder.
constexpr std::string_view kIconFileName = "zuno-tray.png";
constexpr int kIconSide = 64;
// Sizes the arrays indexed by the row's enum value, so it must grow with the rows; `at` throws for
// a value of 7 or more.
constexpr std::size_t kRowCount = 7;

std::size_t row_index(TrayRow row) {
    return static_cast<std::size_t>(row);
}

// Checks that the bytes are a 64 × 64 image with an alpha channel.
std::expected<void, std::string> check_icon_image(std::span<const std::uint8_t> png) {
    GObjectPtr<GdkPixbufLoader> loader = adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader) {
        return std::unexpected(std::string("no PNG decoder"));
    }
    GError* raw = nullptr;
    // A failed write has already filled `raw`, so the close then gets no error slot: a GError that
    // is set must not be overwritten. The result is true only if both calls succeed.
    bool written = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &raw) != FALSE;
    // Closed in every case: a loader finalized open complains.
    written = gdk_pixbuf_loader_close(loader.get(), written ? &raw : nullptr) != FALSE && written;
    if (!written) {
        GErrorPtr error(raw);
        return std::unexpected(std::string("the tray icon does not decode: ") +
                               (raw != nullptr ? raw->message : "unknown error"));
    }
    // Borrowed from the loader, so it is not released here and is valid only while the loader
    // lives.
    GdkPixbuf* image = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (image == nullptr || gdk_pixbuf_get_width(image) != kIconSide ||
        gdk_pixbuf_get_height(image) != kIconSide || !gdk_pixbuf_get_has_alpha(image)) {
        return std::unexpected(std::string("the tray icon is not a 64 x 64 RGBA image"));
    }
    return {};
}

class IndicatorTray final : public TrayBackend {
  public:
    explicit IndicatorTray(std::filesystem::path icon_folder)
        : icon_folder_(std::move(icon_folder)) {}

    IndicatorTray(const IndicatorTray&) = delete;
    IndicatorTray& operator=(const IndicatorTray&) = delete;

    // Signals are disconnected first, because their data points into this object and tearing down
    // the widgets must not call back into it. Then the indicator lets go of the menu, the menu is
    // destroyed, and last the references held on rows and separators are dropped.
    ~IndicatorTray() override {
        if (indicator_ && connection_handler_ != 0) {
            g_signal_handler_disconnect(indicator_.get(), connection_handler_);
        }
        for (auto& click : clicks_) {
            if (click.item != nullptr && click.handler != 0) {
                g_signal_handler_disconnect(click.item, click.handler);
            }
        }
        indicator_.reset();
        if (menu_) {
            gtk_widget_destroy(menu_.get());  // its own toplevel holds it too
        }
        menu_.reset();
        for (auto* row : rows_) {
            if (row != nullptr) {
                g_object_unref(row);
            }
        }
        for (auto* separator : separators_) {
            g_object_unref(separator);
        }
    }

    TrayResult create_row(TrayRow row, std::string_view label, bool enabled) override {
        auto& slot = rows_.at(row_index(row));
        // A second creation would overwrite the pointer that holds the reference to the first
        // item.
        if (slot != nullptr) {
            return std::unexpected(std::string("the tray row exists already"));
        }
        // Mnemonic labels throughout: the menu's exporter sends a label set later as it stands,
        // so every label is written escaped, and the item reads it the same way.
        GtkWidget* item = gtk_menu_item_new_with_mnemonic(dbusmenu_label(label).c_str());
        // Turns the floating reference into one this object owns, so the item lives on even if it
        // is never put in a menu.
        g_object_ref_sink(item);
        gtk_widget_set_sensitive(item, enabled ? TRUE : FALSE);
        slot = item;
        // The signal gets the address of this array slot, which stays put because the array has a
        // fixed size and the class cannot be copied.
        clicks_[row_index(row)] = Click{this, row, item, 0};
        clicks_[row_index(row)].handler = g_signal_connect(
            item, "activate", G_CALLBACK(&IndicatorTray::on_activate), &clicks_[row_index(row)]);
        return {};
    }

    TrayResult create_separator() override {
        GtkWidget* separator = gtk_separator_menu_item_new();
        g_object_ref_sink(separator);
        separators_.push_back(separator);
        return {};
    }

    TrayResult build_menu(std::span<const std::optional<TrayRow>> layout) override {
        GtkWidget* menu = gtk_menu_new();
        menu_ = GObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref_sink(menu)));
        // Empty entries take the separators in the order they were created: the first gap gets the
        // first one, the second gap the next.
        std::size_t next_separator = 0;
        for (const auto& entry : layout) {
            GtkWidget* item = nullptr;
            if (entry) {
                item = rows_.at(row_index(*entry));
            } else if (next_separator < separators_.size()) {
                item = separators_[next_separator++];
            }
            // Reached both for a row that was never created and for a gap with no separator left.
            if (item == nullptr) {
                return std::unexpected(std::string("the tray menu names a row not created"));
            }
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
        }
        gtk_widget_show_all(menu);
        return {};
    }

    TrayResult create_icon(TrayIconSpec spec) override {
        if (!menu_) {
            return std::unexpected(std::string("the tray icon needs its menu first"));
        }
        // Checked before anything touches the disk, so a bad image leaves no folder or file
        // behind.
        if (auto checked = check_icon_image(spec.png); !checked) {
            return checked;
        }
        std::error_code made;
        std::filesystem::create_directories(icon_folder_, made);
        if (made) {
            return std::unexpected("could not make the tray icon's folder: " + made.message());
        }
        const std::string_view bytes(reinterpret_cast<const char*>(spec.png.data()),
                                     spec.png.size());
        if (auto written = fs::write_via_temp_file(icon_folder_ / kIconFileName, bytes); !written) {
            return std::unexpected("could not write the tray icon: " + written.error().display());
        }
        // Set before the signals are connected and the icon becomes active, so the first host
        // change already finds its handler.
        on_row_clicked_ = std::move(spec.on_row_clicked);
        on_host_changed_ = std::move(spec.on_host_changed);
        indicator_ = adopt(app_indicator_new_with_path(spec.id.c_str(), kIconName,
                                                       APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                       icon_folder_.c_str()));
        if (!indicator_) {
            return std::unexpected(std::string("the status notifier item could not be made"));
        }
        app_indicator_set_title(indicator_.get(), spec.tooltip.c_str());
        app_indicator_set_menu(indicator_.get(), GTK_MENU(menu_.get()));
        // A row that was never created is passed over; the icon then simply has no secondary
        // action.
        if (GtkWidget* target = rows_.at(row_index(spec.secondary_target))) {
            app_indicator_set_secondary_activate_target(indicator_.get(), target);
        }
        connection_handler_ =
            g_signal_connect(indicator_.get(), APP_INDICATOR_SIGNAL_CONNECTION_CHANGED,
                             G_CALLBACK(&IndicatorTray::on_connection_changed), this);
        // An indicator starts out passive, which hides it. It is made active last, when the title,
        // the menu and the handlers are in place.
        app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_ACTIVE);
        return {};
    }

    TrayResult set_label(TrayRow row, std::string_view label) override {
        GtkWidget* item = rows_.at(row_index(row));
        if (item == nullptr) {
            return std::unexpected(std::string("no such tray row"));
        }
        // Escaped just as at creation, so an underscore in a track title reads the same after an
        // update.
        gtk_menu_item_set_label(GTK_MENU_ITEM(item), dbusmenu_label(label).c_str());
        return {};
    }

    TrayResult set_enabled(TrayRow row, bool enabled) override {
        GtkWidget* item = rows_.at(row_index(row));
        if (item == nullptr) {
            return std::unexpected(std::string("no such tray row"));
        }
        gtk_widget_set_sensitive(item, enabled ? TRUE : FALSE);
        return {};
    }

  private:
    // What a row's signal needs to find its way back: the tray to call, the row to report, and the
    // item and handler id to disconnect later. A handler of 0 means not connected.
    struct Click {
        IndicatorTray* tray = nullptr;
        TrayRow row = TrayRow::NowPlaying;
        GtkWidget* item = nullptr;
        gulong handler = 0;
    };

    static void on_activate(GtkMenuItem*, gpointer data) {
        const auto* click = static_cast<const Click*>(data);
        // Empty until `create_icon` has stored the handler, so an earlier activation is ignored.
        if (click->tray->on_row_clicked_) {
            click->tray->on_row_clicked_(click->row);
        }
    }

    static void on_connection_changed(AppIndicator*, gboolean connected, gpointer data) {
        auto* self = static_cast<IndicatorTray*>(data);
        if (self->on_host_changed_) {
            self->on_host_changed_(connected != FALSE);
        }
    }

    std::filesystem::path icon_folder_;
    // Each non-null entry holds one reference of its own, released in the destructor; null marks a
    // row not yet created.
    std::array<GtkWidget*, kRowCount> rows_{};
    std::array<Click, kRowCount> clicks_{};
    std::vector<GtkWidget*> separators_;
    GObjectPtr<GtkWidget> menu_;
    GObjectPtr<AppIndicator> indicator_;
    gulong connection_handler_ = 0;
    std::function<void(TrayRow)> on_row_clicked_;
    std::function<void(bool)> on_host_changed_;
};

}  // namespace

// Doubles each underscore, since a single one would mark the next letter as a mnemonic and vanish
// from the label: "a_b" becomes "a__b". Working by bytes leaves UTF-8 text intact, because "_"
// never occurs inside a multi-byte character.
std::string dbusmenu_label(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    for (const char c : label) {
        out.push_back(c);
        if (c == '_') {
            out.push_back('_');
        }
    }
    return out;
}

// A folder of its own under the user's runtime directory, created only when the icon is written.
std::filesystem::path default_tray_icon_folder() {
    return std::filesystem::path(g_get_user_runtime_dir()) / "zuno";
}

std::expected<std::shared_ptr<TrayBackend>, std::string> make_indicator_tray(
    runtime::MainThread& main, const std::filesystem::path& icon_folder) {
    GError* raw = nullptr;
    // Blocks until the bus answers or fails. The connection is needed here only for the host check
    // and is released on return.
    GObjectPtr<GDBusConnection> bus = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    if (!bus) {
        GErrorPtr error(raw);
        return std::unexpected(std::string("no session bus: ") +
                               (raw != nullptr ? raw->message : "unknown error"));
    }
    // Asked before any widget exists: without a host the caller gets the reason and no backend.
    if (auto host = status_notifier_host_ready(bus.get()); !host) {
        return std::unexpected(host.error());
    }
    return tray_on_main_thread(std::make_shared<IndicatorTray>(icon_folder), main);
}

}  // namespace zuno::core::integration::tray
