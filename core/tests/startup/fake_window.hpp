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
};

}  // namespace zuno::core::app
