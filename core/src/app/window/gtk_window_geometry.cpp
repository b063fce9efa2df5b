/*
 * Answers questions about one GtkWindow and asks it to resize, move or maximize. Each method first
 * passes the stored widget through live_window and returns that error when the window is missing
 * or being destroyed, so no GTK window call follows a failed check. Physical sizes and positions
 * are converted with the scale factor read at that moment, so nothing is cached when the window
 * changes monitor.
 */
#include "app/window/gtk_window_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "app/window/live_window.hpp"

namespace zuno::core::platform::gtk {
namespace {

// Rounds to the nearest logical pixel and never goes below 1, because gtk_window_resize needs
// positive sizes. At scale 2, 801 physical pixels become 401 logical ones, which inner_size then
// reports as 802, and 0 becomes 1.
int logical(double physical, int scale) {
    return std::max(1, static_cast<int>(std::lround(physical / scale)));
}

}  // namespace

std::expected<bool, std::string> GtkWindowGeometry::is_maximized() const {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    return gtk_window_is_maximized(*w) != FALSE;
}

std::expected<bool, std::string> GtkWindowGeometry::is_fullscreen() const {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    // The state lives on the GdkWindow, which exists only once the widget is realized; before that
    // the answer is an error, not "no".
    GdkWindow* native = gtk_widget_get_window(window_);
    if (native == nullptr)
        return std::unexpected(std::string("the main window has no native window yet"));
    return (gdk_window_get_state(native) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

std::expected<double, std::string> GtkWindowGeometry::scale_factor() const {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    return static_cast<double>(gtk_widget_get_scale_factor(window_));
}

std::expected<app::PhysicalSize, std::string> GtkWindowGeometry::inner_size() const {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    gint width = 0;
    gint height = 0;
    gtk_window_get_size(*w, &width, &height);
    const auto scale = static_cast<std::uint32_t>(gtk_widget_get_scale_factor(window_));
    return app::PhysicalSize{static_cast<std::uint32_t>(width) * scale,
                             static_cast<std::uint32_t>(height) * scale};
}

std::expected<void, std::string> GtkWindowGeometry::set_inner_size_physical(std::uint32_t width,
                                                                            std::uint32_t height) {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    const int scale = gtk_widget_get_scale_factor(window_);
    gtk_window_resize(*w, logical(width, scale), logical(height, scale));
    return {};
}

std::expected<void, std::string> GtkWindowGeometry::set_inner_size_logical(double width,
                                                                           double height) {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    // The values are already logical, so scale 1 leaves only the rounding and the lower limit of
    // 1.
    gtk_window_resize(*w, logical(width, 1), logical(height, 1));
    return {};
}

std::expected<void, std::string> GtkWindowGeometry::set_position_physical(std::int32_t x,
                                                                          std::int32_t y) {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    const int scale = gtk_widget_get_scale_factor(window_);
    // Integer division drops the fraction towards zero, unlike the rounding used for sizes: at
    // scale 2, 101 becomes 50 and -3 becomes -1. Negative coordinates are passed on, not raised to
    // a minimum.
    gtk_window_move(*w, x / scale, y / scale);
    return {};
}

std::expected<void, std::string> GtkWindowGeometry::maximize() {
    auto w = live_window(window_);
    if (!w)
        return std::unexpected(w.error());
    gtk_window_maximize(*w);
    return {};
}

}  // namespace zuno::core::platform::gtk
