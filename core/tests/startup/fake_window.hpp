#pragma once
// A main window for tests: answers from its fields and records every change asked of it.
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
    bool maximized = false;
    bool fullscreen = false;
    bool on_top = false;
    bool fail_maximized_query = false;
    bool fail_fullscreen_query = false;
    bool fail_on_top_query = false;
    bool fail_requests = false;  // every window request of the window commands
    std::vector<std::string> calls;

    std::expected<bool, std::string> is_visible() const override {
        if (fail_visible_query) {
            return std::unexpected("query failed");
        }
        return visible;
    }
    std::expected<bool, std::string> is_minimized() const override { return minimized; }
    std::expected<void, std::string> show() override {
        calls.push_back("show");
        if (fail_show) {
            return std::unexpected("show failed");
        }
        visible = true;
        return {};
    }
    std::expected<void, std::string> set_decorations(bool on) override {
        calls.push_back(on ? "decorations on" : "decorations off");
        if (fail_decorations) {
            return std::unexpected("frame failed");
        }
        return {};
    }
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
        return request("maximize", [this] { maximized = true; });
    }
    std::expected<void, std::string> unmaximize() override {
        return request("unmaximize", [this] { maximized = false; });
    }
    std::expected<void, std::string> minimize() override {
        return request("minimize", [this] { minimized = true; });
    }
    std::expected<void, std::string> close() override {
        return request("close", [] {});
    }
    std::expected<void, std::string> start_drag() override {
        return request("drag", [] {});
    }
    std::expected<void, std::string> set_fullscreen(bool on) override {
        return request(on ? "fullscreen on" : "fullscreen off", [this, on] { fullscreen = on; });
    }

  private:
    template <class F>
    std::expected<void, std::string> request(const char* name, F&& apply) {
        calls.push_back(name);
        if (fail_requests) {
            return std::unexpected(std::string(name) + " refused");
        }
        apply();
        return {};
    }
};

}  // namespace zuno::core::app
