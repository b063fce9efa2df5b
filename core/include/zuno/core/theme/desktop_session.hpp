#pragma once
// Whether the program runs in a Wayland desktop session, where a program cannot register
// system-wide keyboard shortcuts. The global shortcuts ask it on every registration and status
// report; the graphics probe of the start-up shares it. Reads the environment on every call and
// keeps nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::core::theme {

// One environment variable, nothing when unset: the same type as `app::EnvLookup`.
using SessionEnvironment = std::function<std::optional<std::string>(std::string_view name)>;

// Yes when XDG_SESSION_TYPE is "wayland" (ASCII letters in any case) or WAYLAND_DISPLAY is set
// and not empty.
bool is_wayland_session(const SessionEnvironment& env);

}  // namespace zuno::core::theme
