#pragma once
// The advanced setting `webkitDmabufWorkaround`: whether WebKitGTK's DMA-BUF renderer is turned
// off for this run (WEBKIT_DISABLE_DMABUF_RENDERER=1). The renderer is chosen when the first web
// view is made, so the choice is applied once, after the settings load and before the window.
#include "zuno/core/app/environment.hpp"
#include "zuno/domain/settings/advanced.hpp"

namespace zuno::core::app {

inline constexpr const char* kDmabufRendererVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";

// What the automatic choice looks at.
struct GraphicsSession {
    bool wayland = false;             // the desktop session runs under Wayland
    bool nvidia_proprietary = false;  // the proprietary NVIDIA kernel driver is loaded
};

// Reads the session kind from the environment (`theme::is_wayland_session`) and the driver from
// /proc/driver/nvidia/version.
GraphicsSession probe_graphics_session(const EnvLookup& env);

// `always` turns the renderer off, `never` leaves it alone, `auto` turns it off exactly with the
// proprietary NVIDIA driver under Wayland.
bool dmabuf_renderer_off(domain::DmabufWorkaround choice, const GraphicsSession& session);

// Sets the variable to "1" when the renderer is to be turned off. `always` replaces a value the
// environment already has; `auto` keeps one the user set. `never` touches nothing.
void apply_dmabuf_workaround(domain::DmabufWorkaround choice, const EnvLookup& env);

}  // namespace zuno::core::app
