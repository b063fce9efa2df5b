/*
 * Decides from the user's choice and the graphics session whether the dmabuf renderer is switched
 * off, reads from the environment whether the session is Wayland, and carries the choice out
 * through an environment variable. The first two steps are tested on values handed in, while the
 * last one changes the real environment of the test process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "zuno/core/app/dmabuf_workaround.hpp"

namespace zuno::core::app {
namespace {

using domain::DmabufWorkaround;

TEST(DmabufWorkaround, RendererOffByChoiceAndSession) {
    struct Row {
        const char* why;
        DmabufWorkaround choice;
        // In the entries the first flag stands for Wayland and the second for the NVIDIA driver:
        // {false, true} is NVIDIA under X11. Under Auto only both together turn the renderer off.
        GraphicsSession session;
        bool off;
    };
    const Row rows[] = {
        {"auto: the one broken pairing", DmabufWorkaround::Auto, {true, true}, true},
        {"auto: NVIDIA under X11 works", DmabufWorkaround::Auto, {false, true}, false},
        {"auto: Wayland with another driver works", DmabufWorkaround::Auto, {true, false}, false},
        {"always, whatever the session", DmabufWorkaround::Always, {false, false}, true},
        {"never, even on the broken pairing", DmabufWorkaround::Never, {true, true}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(dmabuf_renderer_off(row.choice, row.session), row.off);
    }
}

TEST(DmabufWorkaround, WaylandFromTheSessionEnvironment) {
    struct Row {
        const char* why;
        std::map<std::string, std::string> env;
        bool wayland;
    };
    const Row rows[] = {
        {"session type says so", {{"XDG_SESSION_TYPE", "wayland"}}, true},
        {"a Wayland display is given", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"an X11 session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, false},
        {"an empty display name is none", {{"WAYLAND_DISPLAY", ""}}, false},
        {"nothing set", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const auto env = [&](std::string_view name) -> std::optional<std::string> {
            auto it = row.env.find(std::string(name));
            // A variable set to "" is handed on as empty text, not as missing, so the probe itself
            // has to treat an empty WAYLAND_DISPLAY as no display.
            return it == row.env.end() ? std::nullopt : std::optional(it->second);
        };
        EXPECT_EQ(probe_graphics_session(env).wayland, row.wayland);
    }
}

TEST(DmabufWorkaround, AlwaysReplacesTheVariableNeverLeavesIt) {
    const auto none = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    ::setenv(kDmabufRendererVariable, "0", 1);
    // The "0" set beforehand tells the choices apart: Never leaves it, Always overwrites it with
    // "1". The variable is removed at the end so that later tests in this process do not inherit
    // it.
    apply_dmabuf_workaround(DmabufWorkaround::Never, none);
    EXPECT_STREQ(std::getenv(kDmabufRendererVariable), "0");
    apply_dmabuf_workaround(DmabufWorkaround::Always, none);
    EXPECT_STREQ(std::getenv(kDmabufRendererVariable), "1");
    ::unsetenv(kDmabufRendererVariable);
}

}  // namespace
}  // namespace zuno::core::app
