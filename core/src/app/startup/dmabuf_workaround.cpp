/*
 * Decides from the user's choice and the graphics session whether to set the dmabuf renderer
 * variable for this process.
 */
#include "zuno/core/app/dmabuf_workaround.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "zuno/core/theme/desktop_session.hpp"

namespace zuno::core::app {

GraphicsSession probe_graphics_session(const EnvLookup& env) {
    GraphicsSession session;
    session.wayland = theme::is_wayland_session(env);
    std::error_code ec;
    // The `ec` overload returns false on an error instead of throwing, so an unreadable path
    // counts as no such driver.
    session.nvidia_proprietary = std::filesystem::exists("/proc/driver/nvidia/version", ec);
    return session;
}

bool dmabuf_renderer_off(domain::DmabufWorkaround choice, const GraphicsSession& session) {
    switch (choice) {
        case domain::DmabufWorkaround::Always:
            return true;
        case domain::DmabufWorkaround::Never:
            return false;
        case domain::DmabufWorkaround::Auto:
            return session.wayland && session.nvidia_proprietary;
    }
    return false;
}

void apply_dmabuf_workaround(domain::DmabufWorkaround choice, const EnvLookup& env) {
    if (!dmabuf_renderer_off(choice, probe_graphics_session(env))) {
        return;
    }
    // Always overwrites an existing value, while Auto keeps one that was set before the start,
    // whatever it holds. `setenv` must not run while another thread reads the environment.
    const int replace = choice == domain::DmabufWorkaround::Always ? 1 : 0;
    ::setenv(kDmabufRendererVariable, "1", replace);
}

}  // namespace zuno::core::app
