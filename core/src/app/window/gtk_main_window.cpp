/*
 * Carries out window commands and queries on one GtkWindow, converting between the callers'
 * physical pixels and GTK's logical ones. The operations first pass the widget through live_window
 * and hand its error back, or an empty result where the method has no error to give. A size
 * request is remembered twice: here, for set_min_size to repeat, and in the requested-size keeper,
 * whose entry is dropped before the window is maximized, minimized or made fullscreen. Success
 * means that GTK took the request; the window manager may act on it later or not at all.
 */
#include "app/window/gtk_main_window.hpp"

#include <algorithm>
#include <cmath>

#include "app/window/live_window.hpp"
#include "app/window/requested_size_keeper.hpp"
#include "platform/gtk/x11_window.hpp"

namespace zuno::core::platform::gtk {
// The widget must not be null. The reference keeps the object's memory valid even after GTK has
// destroyed the window, so later calls can still examine the pointer and report an error.
GtkMainWindow::GtkMainWindow(GtkWidget* window) : window_(window) {
    g_object_ref(window_);
}

GtkMainWindow::~GtkMainWindow() {
    g_object_unref(window_);
}

std::expected<bool, std::string> GtkMainWindow::is_visible() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return gtk_widget_get_visible(GTK_WIDGET(*w)) != FALSE;
}

std::expected<bool, std::string> GtkMainWindow::is_minimized() const {
    return has_state(GDK_WINDOW_STATE_ICONIFIED);
}

std::expected<bool, std::string> GtkMainWindow::has_state(GdkWindowState flag) const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(*w));
    if (native == nullptr) {
        return false;
    }
    // The state is a set of bits, so one flag is tested on its own: a window can be iconified and
    // maximized at the same time, and both queries then answer true.
    return (gdk_window_get_state(native) & flag) != 0;
}

std::expected<void, std::string> GtkMainWindow::show() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_widget_show(GTK_WIDGET(*w));
    return {};
}

std::expected<void, std::string> GtkMainWindow::hide() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_widget_hide(GTK_WIDGET(*w));
    return {};
}

std::expected<bool, std::string> GtkMainWindow::has_focus() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return gtk_window_is_active(*w) != FALSE;
}

std::expected<void, std::string> GtkMainWindow::set_decorations(bool on) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_set_decorated(*w, on ? TRUE : FALSE);
    return {};
}

std::expected<void, std::string> GtkMainWindow::unminimize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_deiconify(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::focus() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    // Presenting does more than move the focus: GTK also shows a hidden window, restores a
    // minimized one and raises it.
    gtk_window_present(*w);
    return {};
}

std::expected<bool, std::string> GtkMainWindow::is_maximized() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return gtk_window_is_maximized(*w) != FALSE;
}

std::expected<bool, std::string> GtkMainWindow::is_fullscreen() const {
    return has_state(GDK_WINDOW_STATE_FULLSCREEN);
}

std::expected<bool, std::string> GtkMainWindow::is_always_on_top() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return on_top_requested_;
}

std::expected<void, std::string> GtkMainWindow::maximize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    // The keeper lets go of the size before the state changes, so that it has no old size to hold
    // against the maximized window. The copy in size_requested_ stays.
    forget_requested_size(window_);
    gtk_window_maximize(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::unmaximize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_unmaximize(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::minimize() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    forget_requested_size(window_);
    gtk_window_iconify(*w);
    return {};
}

std::expected<void, std::string> GtkMainWindow::close() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_close(*w);  // emits delete-event, as the system's close button does
    return {};
}

// The command arrives through the page's script message handler, so there is no current GTK
// event to take the button and time from: the drag takes button 1, the seat pointer's position
// and the current time.
std::expected<void, std::string> GtkMainWindow::start_drag() {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(*w)));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return std::unexpected(std::string("no pointer to drag with"));
    }
    gint x = 0;
    gint y = 0;
    // These are root-window coordinates, which is what the move drag expects; coordinates relative
    // to the window would make the drag start from the wrong point.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(*w, 1, x, y, GDK_CURRENT_TIME);
    return {};
}

std::expected<void, std::string> GtkMainWindow::set_fullscreen(bool on) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    // Only entering fullscreen drops the kept size; leaving it asks GTK for the earlier state and
    // touches no remembered size.
    if (on) {
        forget_requested_size(window_);
        gtk_window_fullscreen(*w);
    } else {
        gtk_window_unfullscreen(*w);
    }
    return {};
}

namespace {

// Never below 1, so that to_logical can divide by it and a multiplication cannot turn a size into
// zero.
int scale_of(GtkWidget* widget) {
    return std::max(1, gtk_widget_get_scale_factor(widget));
}

// A physical length in logical pixels, at least 1.
int to_logical(double physical, int scale) {
    // Rounds to the nearest whole pixel, halves upwards: 1001 at scale 2 is 500.5 and gives 501. A
    // length of 0 gives 1, since GTK does not accept an empty window size.
    return std::max(1, static_cast<int>(std::lround(physical / scale)));
}

// Logical to physical: a work area at (10, 20) of 1920 × 1050 at scale 2 becomes (20, 40) and 3840
// × 2100. Negative lengths are raised to 0 before the unsigned conversion, which would otherwise
// turn them into huge values; positions keep their sign, as a monitor can lie left of or above the
// origin.
ipc::PixelRect scaled(const GdkRectangle& logical, int scale) {
    return {
        logical.x * scale, logical.y * scale,
        static_cast<std::uint32_t>(std::max(0, logical.width)) * static_cast<std::uint32_t>(scale),
        static_cast<std::uint32_t>(std::max(0, logical.height)) *
            static_cast<std::uint32_t>(scale)};
}

ipc::MonitorInfo monitor_info(GdkMonitor* monitor) {
    ipc::MonitorInfo info;
    // GDK may know no model name, and a std::string cannot be built from null, so the name is then
    // empty. The work area leaves out panels and docks where the window system reports them.
    const char* model = gdk_monitor_get_model(monitor);
    info.name = model != nullptr ? model : "";
    const int scale = std::max(1, gdk_monitor_get_scale_factor(monitor));
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    info.work_area = scaled(area, scale);
    info.scale_factor = static_cast<double>(scale);
    info.primary = gdk_monitor_is_primary(monitor) != FALSE;
    return info;
}

}  // namespace

std::expected<bool, std::string> GtkMainWindow::has_decorations() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return gtk_window_get_decorated(*w) != FALSE;
}

std::expected<double, std::string> GtkMainWindow::scale_factor() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    return static_cast<double>(scale_of(window_));
}

std::expected<ipc::PhysicalSize, std::string> GtkMainWindow::inner_size() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gint width = 0;
    gint height = 0;
    // GTK reports the size without the window manager's frame, in logical pixels: 800 × 600 at
    // scale 2 is returned as 1600 × 1200.
    gtk_window_get_size(*w, &width, &height);
    const auto scale = static_cast<std::uint32_t>(scale_of(window_));
    return ipc::PhysicalSize{static_cast<std::uint32_t>(std::max(0, width)) * scale,
                             static_cast<std::uint32_t>(std::max(0, height)) * scale};
}

std::expected<ipc::PhysicalPosition, std::string> GtkMainWindow::outer_position() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gint x = 0;
    gint y = 0;
    gtk_window_get_position(*w, &x, &y);  // the frame's corner, with the default gravity
    const int scale = scale_of(window_);
    return ipc::PhysicalPosition{x * scale, y * scale};
}

std::expected<void, std::string> GtkMainWindow::set_inner_size(ipc::PhysicalSize size) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    const int scale = scale_of(window_);
    // Remembered in logical pixels, so a later repeat needs no conversion. Odd physical sizes do
    // not survive the round trip: a width of 1601 at scale 2 is stored as 801, which reads back as
    // 1602.
    size_requested_ = std::pair{to_logical(size.width, scale), to_logical(size.height, scale)};
    gtk_window_resize(*w, size_requested_->first, size_requested_->second);
    keep_requested_size(window_, size_requested_->first, size_requested_->second);
    return {};
}

std::expected<void, std::string> GtkMainWindow::set_inner_size_logical(double width,
                                                                       double height) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    // The lengths are logical already, so a scale of 1 leaves just the rounding and the lower
    // limit: 320.5 becomes 321 and 0 becomes 1.
    size_requested_ = std::pair{to_logical(width, 1), to_logical(height, 1)};
    gtk_window_resize(*w, size_requested_->first, size_requested_->second);
    keep_requested_size(window_, size_requested_->first, size_requested_->second);
    return {};
}

std::expected<void, std::string> GtkMainWindow::set_outer_position(ipc::PhysicalPosition position) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    const int scale = scale_of(window_);
    // Whole-number division drops the remainder towards zero, unlike the rounding of sizes: at
    // scale 2, 101 becomes 50 and -101 becomes -50.
    gtk_window_move(*w, position.x / scale, position.y / scale);
    return {};
}

std::expected<void, std::string> GtkMainWindow::set_min_size(
    std::optional<ipc::PhysicalSize> size) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    const int scale = scale_of(window_);
    GdkGeometry hints{};
    // Removing the minimum leaves the smallest possible one, 1 × 1.
    hints.min_width = size ? to_logical(size->width, scale) : 1;
    hints.min_height = size ? to_logical(size->height, scale) : 1;
    // The order matters: the new hints go in first, then the keeper learns the same minimum, and
    // the size is asked for last, so that it is judged by the new limit. If 320 × 90 was requested
    // under a minimum of 400 × 300, lowering the minimum to 300 × 80 lets the repeated request
    // take effect.
    gtk_window_set_geometry_hints(*w, nullptr, &hints, GDK_HINT_MIN_SIZE);
    set_kept_size_minimum(window_, hints.min_width, hints.min_height);
    if (size_requested_) {
        gtk_window_resize(*w, size_requested_->first, size_requested_->second);
    }
    return {};
}

std::expected<void, std::string> GtkMainWindow::set_always_on_top(bool on) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    gtk_window_set_keep_above(*w, on ? TRUE : FALSE);
    // Recorded only once the window has proved alive and the request has gone out, since
    // is_always_on_top answers from this field alone.
    on_top_requested_ = on;
    return {};
}

// The frame's look is the `_GTK_THEME_VARIANT` hint on the X window, which window managers may
// follow or ignore; other display servers have no such hint.
std::expected<void, std::string> GtkMainWindow::set_theme(ipc::WindowTheme theme) {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    // The hint needs a native window, which exists only after realizing; this makes the call
    // usable while the window is still hidden.
    gtk_widget_realize(window_);
    GdkWindow* native = gtk_widget_get_window(window_);
    if (!is_x11_window(native)) {
        return std::unexpected(std::string("the window system takes no frame theme"));
    }
    // A theme that is neither dark nor light gives null, which names no variant.
    const char* variant = theme == ipc::WindowTheme::Dark    ? "dark"
                          : theme == ipc::WindowTheme::Light ? "light"
                                                             : nullptr;
    set_x11_theme_variant(native, variant);
    return {};
}

std::optional<ipc::MonitorInfo> GtkMainWindow::current_monitor_info() const {
    auto w = live_window(window_);
    if (!w) {
        return std::nullopt;
    }
    // Although the method is const, it may create the native window here, because GDK looks the
    // monitor up by that window. A destroyed window, a missing native window and an unknown
    // monitor all give the same empty result.
    gtk_widget_realize(window_);
    GdkWindow* native = gtk_widget_get_window(window_);
    if (native == nullptr) {
        return std::nullopt;
    }
    GdkMonitor* monitor =
        gdk_display_get_monitor_at_window(gtk_widget_get_display(window_), native);
    if (monitor == nullptr) {
        return std::nullopt;
    }
    return monitor_info(monitor);
}

std::expected<std::vector<ipc::MonitorInfo>, std::string> GtkMainWindow::monitors() const {
    auto w = live_window(window_);
    if (!w) {
        return std::unexpected(w.error());
    }
    GdkDisplay* display = gtk_widget_get_display(window_);
    std::vector<ipc::MonitorInfo> found;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        // GDK can return null for an index, for instance when a monitor has just gone, so such an
        // entry is skipped. The list can therefore be shorter than the count, or empty, and an
        // empty list is not an error.
        if (GdkMonitor* monitor = gdk_display_get_monitor(display, i)) {
            found.push_back(monitor_info(monitor));
        }
    }
    return found;
}

}  // namespace zuno::core::platform::gtk
