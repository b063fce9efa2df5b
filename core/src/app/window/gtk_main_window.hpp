#pragma once
// The main window's operations over its GtkWindow; main thread only. GTK sizes and positions
// are logical pixels (X11 scales by a whole number): physical = logical × the scale factor.
#include <gtk/gtk.h>

#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::platform::gtk {

class GtkMainWindow final : public ipc::MainWindow {
  public:
    // Keeps a reference to `window` for as long as it lives.
    explicit GtkMainWindow(GtkWidget* window);
    ~GtkMainWindow() override;
    GtkMainWindow(const GtkMainWindow&) = delete;
    GtkMainWindow& operator=(const GtkMainWindow&) = delete;

    std::expected<bool, std::string> is_visible() const override;
    std::expected<bool, std::string> is_minimized() const override;
    std::expected<void, std::string> show() override;
    std::expected<void, std::string> hide() override;
    std::expected<void, std::string> set_decorations(bool on) override;
    std::expected<void, std::string> unminimize() override;
    std::expected<void, std::string> focus() override;
    std::expected<bool, std::string> has_focus() const override;
    std::expected<bool, std::string> is_maximized() const override;
    std::expected<bool, std::string> is_fullscreen() const override;
    std::expected<bool, std::string> is_always_on_top() const override;
    std::expected<void, std::string> maximize() override;
    std::expected<void, std::string> unmaximize() override;
    std::expected<void, std::string> minimize() override;
    std::expected<void, std::string> close() override;
    std::expected<void, std::string> start_drag() override;
    std::expected<void, std::string> set_fullscreen(bool on) override;
    std::expected<bool, std::string> has_decorations() const override;
    std::expected<double, std::string> scale_factor() const override;
    std::expected<ipc::PhysicalSize, std::string> inner_size() const override;
    std::expected<ipc::PhysicalPosition, std::string> outer_position() const override;
    std::expected<void, std::string> set_inner_size(ipc::PhysicalSize size) override;
    std::expected<void, std::string> set_inner_size_logical(double width, double height) override;
    std::expected<void, std::string> set_outer_position(ipc::PhysicalPosition position) override;
    std::expected<void, std::string> set_min_size(std::optional<ipc::PhysicalSize> size) override;
    std::expected<void, std::string> set_always_on_top(bool on) override;
    std::expected<void, std::string> set_theme(ipc::WindowTheme theme) override;
    std::optional<ipc::MonitorInfo> current_monitor_info() const override;
    std::expected<std::vector<ipc::MonitorInfo>, std::string> monitors() const override;

  private:
    // Whether the realized window's state has `flag`; an unrealized window has none.
    std::expected<bool, std::string> has_state(GdkWindowState flag) const;
    GtkWidget* window_;
    // GTK cannot tell whether a window is kept above others: the last request stands for it.
    bool on_top_requested_ = false;
    // The last inner size asked for, in logical pixels: a change of the minimum asks for it
    // again, so that the new hints never leave the window at the size it had before.
    std::optional<std::pair<int, int>> size_requested_;
};

}  // namespace zuno::core::platform::gtk
