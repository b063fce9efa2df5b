#pragma once
// The geometry operations of a GtkWindow: GTK sizes and positions are logical pixels, so
// physical values are divided by the widget's scale factor. Main thread only.
#include <gtk/gtk.h>

#include "zuno/core/app/window_geometry.hpp"

namespace zuno::core::platform::gtk {

class GtkWindowGeometry final : public app::WindowGeometry {
  public:
    explicit GtkWindowGeometry(GtkWidget* window) : window_(window) {}

    std::expected<bool, std::string> is_maximized() const override;
    std::expected<bool, std::string> is_fullscreen() const override;
    std::expected<double, std::string> scale_factor() const override;
    std::expected<app::PhysicalSize, std::string> inner_size() const override;
    std::expected<void, std::string> set_inner_size_physical(std::uint32_t width,
                                                             std::uint32_t height) override;
    std::expected<void, std::string> set_inner_size_logical(double width, double height) override;
    std::expected<void, std::string> set_position_physical(std::int32_t x, std::int32_t y) override;
    std::expected<void, std::string> maximize() override;

  private:
    GtkWidget* window_;  // not owned
};

}  // namespace zuno::core::platform::gtk
