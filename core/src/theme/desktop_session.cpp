/*
 * Detects a Wayland session: XDG_SESSION_TYPE equal to wayland in any ASCII case, or else a
 * non-empty WAYLAND_DISPLAY, whatever other type is named.
 */
#include "zuno/core/theme/desktop_session.hpp"

#include "zuno/domain/text/ascii_case.hpp"

namespace zuno::core::theme {

bool is_wayland_session(const SessionEnvironment& env) {
    const auto type = env("XDG_SESSION_TYPE");
    if (type && domain::text::equals_ascii_ci(*type, "wayland"))
        return true;
    const auto display = env("WAYLAND_DISPLAY");
    return display && !display->empty();
}

}  // namespace zuno::core::theme
