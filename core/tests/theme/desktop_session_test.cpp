// The desktop session probe over an environment of the test's own: each of the two variables
// absent, empty or set, alone and together.
#include <gtest/gtest.h>

#include <map>

#include "zuno/core/theme/desktop_session.hpp"

namespace zuno::core::theme {
namespace {

// Either variable can give the answer: a session type equal to "wayland" in any letter case, or a
// display name that is not empty. An X11 type does not veto a display name.
TEST(DesktopSession, WaylandFromEitherVariable) {
    struct Row {
        const char* why;
        std::map<std::string, std::string> env;
        bool wayland;
    };
    // The byte \xff never occurs in UTF-8, so the last row's value is not valid text.
    const Row rows[] = {
        {"neither variable set", {}, false},
        {"both set but empty", {{"XDG_SESSION_TYPE", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {"the session type says wayland", {{"XDG_SESSION_TYPE", "wayland"}}, true},
        {"its case does not matter", {{"XDG_SESSION_TYPE", "Wayland"}}, true},
        {"an X11 session", {{"XDG_SESSION_TYPE", "x11"}}, false},
        {"a word that only starts like it", {{"XDG_SESSION_TYPE", "waylandx"}}, false},
        {"a display name alone is enough", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"a display name wins over an X11 type",
         {{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         true},
        {"a type that is not UTF-8 is no answer", {{"XDG_SESSION_TYPE", "way\xffland"}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Stands in for the process environment, so the result does not depend on the session the
        // tests run in. An absent name gives nullopt and an empty value gives "", which the first
        // two rows need to be different inputs.
        const auto env = [&](std::string_view name) -> std::optional<std::string> {
            const auto it = row.env.find(std::string(name));
            return it == row.env.end() ? std::nullopt : std::optional(it->second);
        };
        EXPECT_EQ(is_wayland_session(env), row.wayland);
    }
}

}  // namespace
}  // namespace zuno::core::theme
