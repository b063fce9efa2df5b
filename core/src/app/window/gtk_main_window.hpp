#pragma once
// The main window's operations over its GtkWindow; main thread only.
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
    std::expected<void, std::string> set_decorations(bool on) override;
    std::expected<void, std::string> unminimize() override;
    std::expected<void, std::string> focus() override;
    std::expected<bool, std::string> is_maximized() const override;
    std::expected<bool, std::string> is_fullscreen() const override;
    std::expected<bool, std::string> is_always_on_top() const override;
    std::expected<void, std::string> maximize() override;
    std::expected<void, std::string> unmaximize() override;
    std::expected<void, std::string> minimize() override;
    std::expected<void, std::string> close() override;
    std::expected<void, std::string> start_drag() override;
    std::expected<void, std::string> set_fullscreen(bool on) override;

  private:
    // Whether the realized window's state has `flag`; an unrealized window has none.
    std::expected<bool, std::string> has_state(GdkWindowState flag) const;
    GtkWidget* window_;
};

}  // namespace zuno::core::platform::gtk
