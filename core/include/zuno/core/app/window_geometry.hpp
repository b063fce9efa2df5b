#pragma once
// Bringing back the full layout's size when the main window comes back too small for it (for
// example at the size of a compact layout), and the minimum size of the full layout.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "zuno/core/layout/layout_state.hpp"

namespace zuno::core::app {

using layout::FullGeometry;

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The window operations the two steps use; each gives the framework's error text on failure.
class WindowGeometry {
  public:
    virtual ~WindowGeometry() = default;
    virtual std::expected<bool, std::string> is_maximized() const = 0;
    virtual std::expected<bool, std::string> is_fullscreen() const = 0;
    virtual std::expected<double, std::string> scale_factor() const = 0;
    virtual std::expected<PhysicalSize, std::string> inner_size() const = 0;
    virtual std::expected<void, std::string> set_inner_size_physical(std::uint32_t width,
                                                                     std::uint32_t height) = 0;
    virtual std::expected<void, std::string> set_inner_size_logical(double width,
                                                                    double height) = 0;
    virtual std::expected<void, std::string> set_position_physical(std::int32_t x,
                                                                   std::int32_t y) = 0;
    virtual std::expected<void, std::string> maximize() = 0;
};

inline constexpr double kFullLayoutMinWidth = 640;
inline constexpr double kFullLayoutMinHeight = 400;
inline constexpr double kResetWidth = 1024;
inline constexpr double kResetHeight = 680;

// A window that is not maximized or fullscreen and is smaller than 640 × 400 logical pixels
// gets the saved record's size, position and maximized state, when that record is itself large
// enough. The first change that fails is logged and ends the step.
void restore_full_layout_geometry(WindowGeometry& window,
                                  const std::optional<FullGeometry>& record);

// A window still smaller than 640 × 400 logical pixels (and neither maximized nor fullscreen)
// is set to 1024 × 680 logical pixels; its position stays.
void enforce_full_layout_minimum(WindowGeometry& window);

}  // namespace zuno::core::app
