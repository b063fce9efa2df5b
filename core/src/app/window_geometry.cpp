/*
 * Gives the window a size the full layout can work with, either by putting back a saved rectangle
 * or by resetting a too small window to a default size. Both functions leave a maximized or
 * fullscreen window alone and do nothing when its size can't be read. Sizes arrive in physical
 * pixels and are divided by the scale before being held against the layout's minimum.
 */
#include "zuno/core/app/window_geometry.hpp"

#include "zuno/core/layout/layout_geometry.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {
namespace {

constexpr std::string_view kLayoutTarget = "zuno_lib::app::layout";
constexpr std::string_view kWindowTarget = "zuno_lib::app::window";

// Maximized or fullscreen; a query that fails counts as "no".
bool fills_the_screen(const ipc::MainWindow& window) {
    return window.is_maximized().value_or(false) || window.is_fullscreen().value_or(false);
}

// Falls back to 1.0 on a failed or non-positive answer, so the callers can divide by it.
double scale_of(const ipc::MainWindow& window) {
    auto scale = window.scale_factor();
    return scale && *scale > 0 ? *scale : 1.0;
}

// Both sides must reach the minimum; one short side is enough to fail.
bool large_enough(double width, double height) {
    return width >= kFullLayoutMinWidth && height >= kFullLayoutMinHeight;
}

}  // namespace

void restore_full_layout_geometry(ipc::MainWindow& window,
                                  const std::optional<FullGeometry>& record) {
    if (!record || fills_the_screen(window))
        return;
    const double scale = scale_of(window);
    auto size = window.inner_size();
    if (!size)
        return;
    if (large_enough(size->width / scale, size->height / scale))
        return;
    const auto& saved = record->placement;
    // A saved size that is itself too small would not help, so it is ignored. It is judged at the
    // present scale: 1600 saved pixels count as 1600 at scale 1 but only 800 at scale 2.
    if (!large_enough(saved.width / scale, saved.height / scale))
        return;
    // The monitors of now: a rectangle saved on a monitor that was removed, or on a larger
    // resolution, is put back where it can be seen.
    ipc::PixelRect rect = layout::to_rect(saved);
    if (auto monitors = window.monitors()) {
        rect = layout::fit_onto_monitors(rect, *monitors);
    }
    auto failed = [](const std::string& error) {
        domain::log::warn(kLayoutTarget, "Could not restore the full layout's geometry",
                          {{"error", error}});
    };
    // Size and position come before the maximize so that they describe the normal window beneath
    // it. The first failure is logged and ends the restore, leaving earlier steps in effect.
    if (auto set = window.set_inner_size({rect.width, rect.height}); !set)
        return failed(set.error());
    if (auto moved = window.set_outer_position({rect.x, rect.y}); !moved)
        return failed(moved.error());
    if (record->maximized) {
        if (auto maximized = window.maximize(); !maximized)
            return failed(maximized.error());
    }
}

void enforce_full_layout_minimum(ipc::MainWindow& window) {
    if (fills_the_screen(window))
        return;
    auto size = window.inner_size();
    if (!size)
        return;
    const double scale = scale_of(window);
    const double width = size->width / scale;
    const double height = size->height / scale;
    if (large_enough(width, height))
        return;
    domain::log::info(kWindowTarget,
                      "Restored window is too small for the full layout; resetting its size",
                      {{"width", width}, {"height", height}});
    if (auto reset = window.set_inner_size_logical(kResetWidth, kResetHeight); !reset) {
        domain::log::warn(kWindowTarget, "Could not reset the window size",
                          {{"error", reset.error()}});
    }
}

}  // namespace zuno::core::app
