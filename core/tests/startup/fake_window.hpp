/*
 * Stands in for the main window in tests, with plain fields as its state. Queries answer from a
 * field, or with an error when a failure flag is set or an optional is empty, and leave no entry
 * in calls. Change requests first append their name to calls, then either fail and leave the state
 * as it was, or take effect. Most of them share the helper request, while show, hide, focus,
 * unminimize and set_decorations check failure flags of their own.
 */
#pragma once
// A main window for tests: answers from its fields and records every change asked of it.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "zuno/core/ipc/main_window.hpp"

namespace zuno::core::app {

struct FakeWindow : ipc::MainWindow {
    bool visible = false;
    bool minimized = false;
    bool fail_visible_query = false;
    bool fail_show = false;
    bool fail_decorations = false;
    bool fail_unminimize = false;
    bool fail_focus = false;
    bool focused = false;
    bool fail_hide = false;
    bool fail_focus_query = false;
    bool fail_minimized_query = false;
    bool maximized = false;
    bool fullscreen = false;
    bool on_top = false;
    bool fail_maximized_query = false;
    bool fail_fullscreen_query = false;
    bool fail_on_top_query = false;
    // Looked at only in request, so show, hide, focus, unminimize and set_decorations still
    // succeed with it set.
    bool fail_requests = false;  // every window request of the window commands
    // The one request that fails: the first word(s) of its recorded call ("size", "min size",
    // "position", "on top", "decorations", "maximize", "unmaximize", "fullscreen", "theme").
    std::string fail_on;
    bool decorated = true;
    bool fail_decorations_query = false;
    std::optional<double> scale = 1.0;                                     // none: the query fails
    std::optional<ipc::PhysicalSize> size = ipc::PhysicalSize{1024, 680};  // none: fails
    std::optional<ipc::PhysicalPosition> position = ipc::PhysicalPosition{0, 0};
    std::optional<ipc::PhysicalSize> min_size;
    ipc::WindowTheme theme = ipc::WindowTheme::None;
    std::optional<ipc::MonitorInfo> monitor;  // none: the query fails
    // An empty list is a successful answer with no monitors; nullopt is a failed query.
    std::optional<std::vector<ipc::MonitorInfo>> all_monitors = std::vector<ipc::MonitorInfo>{};
    // Kept in order of arrival, refused requests included.
    std::vector<std::string> calls;

    std::expected<bool, std::string> is_visible() const override {
        if (fail_visible_query) {
            return std::unexpected("query failed");
        }
        return visible;
    }
    std::expected<bool, std::string> is_minimized() const override {
        if (fail_minimized_query) {
            return std::unexpected("minimized query failed");
        }
        return minimized;
    }
    // Hiding takes the focus away as well, and a later show does not bring it back; focus has to
    // be called for that. A refused hide changes neither field.
    std::expected<void, std::string> hide() override {
        calls.push_back("hide");
        if (fail_hide) {
            return std::unexpected("hide failed");
        }
        visible = false;
        focused = false;
        return {};
    }
    std::expected<bool, std::string> has_focus() const override {
        if (fail_focus_query) {
            return std::unexpected("focus query failed");
        }
        return focused;
    }
    std::expected<void, std::string> show() override {
        calls.push_back("show");
        if (fail_show) {
            return std::unexpected("show failed");
        }
        visible = true;
        return {};
    }
    // Here fail_on is matched as the bare word "decorations", though the recorded call reads
    // "decorations on" or "decorations off". After a failure has_decorations keeps its old answer.
    std::expected<void, std::string> set_decorations(bool on) override {
        calls.push_back(on ? "decorations on" : "decorations off");
        if (fail_decorations || fail_on == "decorations") {
            return std::unexpected("frame failed");
        }
        decorated = on;
        return {};
    }
    std::expected<bool, std::string> has_decorations() const override {
        if (fail_decorations_query) {
            return std::unexpected("frame query failed");
        }
        return decorated;
    }
    // Clears minimized only; visible and focused stay as they are, so a hidden window restored
    // this way still needs show and focus.
    std::expected<void, std::string> unminimize() override {
        calls.push_back("unminimize");
        if (fail_unminimize) {
            return std::unexpected("restore failed");
        }
        minimized = false;
        return {};
    }
    std::expected<void, std::string> focus() override {
        calls.push_back("focus");
        if (fail_focus) {
            return std::unexpected("focus failed");
        }
        focused = true;
        return {};
    }

    std::expected<bool, std::string> is_maximized() const override {
        if (fail_maximized_query) {
            return std::unexpected("maximized query failed");
        }
        return maximized;
    }
    std::expected<bool, std::string> is_fullscreen() const override {
        if (fail_fullscreen_query) {
            return std::unexpected("fullscreen query failed");
        }
        return fullscreen;
    }
    std::expected<bool, std::string> is_always_on_top() const override {
        if (fail_on_top_query) {
            return std::unexpected("on-top query failed");
        }
        return on_top;
    }
    std::expected<void, std::string> maximize() override {
        // The lambda runs only when request accepts the call, so a refusal leaves is_maximized
        // unchanged.
        return request("maximize", [this] { maximized = true; });
    }
    std::expected<void, std::string> unmaximize() override {
        return request("unmaximize", [this] { maximized = false; });
    }
    std::expected<void, std::string> minimize() override {
        return request("minimize", [this] { minimized = true; });
    }
    std::expected<void, std::string> close() override {
        // There is no state to change: the entry in calls is the only trace.
        return request("close", [] {});
    }
    std::expected<void, std::string> start_drag() override {
        return request("drag", [] {});
    }
    std::expected<void, std::string> set_fullscreen(bool on) override {
        return request(on ? "fullscreen on" : "fullscreen off", [this, on] { fullscreen = on; });
    }

    std::expected<double, std::string> scale_factor() const override {
        if (!scale) {
            return std::unexpected("scale query failed");
        }
        return *scale;
    }
    std::expected<ipc::PhysicalSize, std::string> inner_size() const override {
        if (!size) {
            return std::unexpected("size query failed");
        }
        return *size;
    }
    std::expected<ipc::PhysicalPosition, std::string> outer_position() const override {
        if (!position) {
            return std::unexpected("position query failed");
        }
        return *position;
    }
    std::expected<void, std::string> set_inner_size(ipc::PhysicalSize wanted) override {
        // A size of 800 by 600 is recorded as "size 800x600". On success inner_size answers with
        // it, even if size was empty and the query failed before.
        return request(fmt::format("size {}x{}", wanted.width, wanted.height),
                       [this, wanted] { size = wanted; });
    }
    std::expected<void, std::string> set_inner_size_logical(double width, double height) override {
        // Leaves the size field alone, so inner_size still gives the old physical size. The entry
        // begins with "logical", which is why a fail_on of "size" does not catch it.
        return request(fmt::format("logical size {}x{}", width, height), [] {});
    }
    std::expected<void, std::string> set_outer_position(ipc::PhysicalPosition wanted) override {
        return request(fmt::format("position {},{}", wanted.x, wanted.y),
                       [this, wanted] { position = wanted; });
    }
    std::expected<void, std::string> set_min_size(
        std::optional<ipc::PhysicalSize> wanted) override {
        // Both forms begin with "min size", so one fail_on value refuses setting as well as
        // removing the minimum.
        return request(wanted ? fmt::format("min size {}x{}", wanted->width, wanted->height)
                              : std::string("min size none"),
                       [this, wanted] { min_size = wanted; });
    }
    std::expected<void, std::string> set_always_on_top(bool on) override {
        return request(on ? "on top on" : "on top off", [this, on] { on_top = on; });
    }
    std::expected<void, std::string> set_theme(ipc::WindowTheme wanted) override {
        const char* name = wanted == ipc::WindowTheme::Dark    ? "theme dark"
                           : wanted == ipc::WindowTheme::Light ? "theme light"
                                                               : "theme none";
        return request(name, [this, wanted] { theme = wanted; });
    }
    std::optional<ipc::MonitorInfo> current_monitor_info() const override { return monitor; }
    std::expected<std::vector<ipc::MonitorInfo>, std::string> monitors() const override {
        if (!all_monitors) {
            return std::unexpected("monitor query failed");
        }
        return *all_monitors;
    }

    // The calls that change the window (everything recorded but show, focus and unminimize).
    std::vector<std::string> changes() const {
        // Lets a test compare the alterations alone, in order, without the calls that bring the
        // window forward. A "hide" counts as a change and stays in.
        std::vector<std::string> out;
        for (const auto& call : calls) {
            if (call != "show" && call != "focus" && call != "unminimize") {
                out.push_back(call);
            }
        }
        return out;
    }

  protected:
    // The name is recorded before the failure check so that refused attempts can be seen too, and
    // apply runs only on success.
    template <class F>
    std::expected<void, std::string> request(const std::string& name, F&& apply) {
        calls.push_back(name);
        // rfind with position 0 looks at the start of the name only, and the added space demands
        // whole words: "size" refuses "size 800x600" but not "min size 800x600". Names without an
        // argument, like "maximize", are caught by the equality, which leaves "unmaximize" alone.
        if (fail_requests || (!fail_on.empty() && name.rfind(fail_on + " ", 0) == 0) ||
            name == fail_on) {
            return std::unexpected(name + " refused");
        }
        apply();
        return {};
    }
};

}  // namespace zuno::core::app
