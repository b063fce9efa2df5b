/*
 * Stands in for the desktop's tray and keeps in memory what it was told. A backend call takes the
 * mutex and passes its text to record; the stored state changes only if that text is not set to
 * fail, so a refused call is listed but leaves rows, menu and icon as they were. Tests choose the
 * failures with fail and read back through label, enabled and take_calls, which lock too. Direct
 * reads of the public members take no lock, so they belong after the calls have finished.
 */
#pragma once
// A tray for tests: keeps each row's label and enabled state, records every call in order, and
// fails the calls named in `failing` ("label like", "enabled like", "row quit", "separator",
// "menu", "icon").
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "zuno/core/integration/tray/tray_backend.hpp"

namespace zuno::core::integration::tray {

struct FakeTray final : TrayBackend {
    struct Row {
        std::string label;
        bool enabled = false;
    };

    TrayResult create_row(TrayRow row, std::string_view label, bool enabled) override {
        const std::lock_guard lock(mutex);
        if (auto failed = record("row " + std::string(tray_row_id(row)))) {
            return *failed;
        }
        rows[row] = Row{std::string(label), enabled};
        return {};
    }
    TrayResult create_separator() override {
        const std::lock_guard lock(mutex);
        if (auto failed = record("separator")) {
            return *failed;
        }
        ++separators;
        return {};
    }
    TrayResult build_menu(std::span<const std::optional<TrayRow>> layout) override {
        const std::lock_guard lock(mutex);
        if (auto failed = record("menu")) {
            return *failed;
        }
        // Copied because a span only borrows the caller's storage. Empty entries are kept in their
        // places.
        menu.assign(layout.begin(), layout.end());
        return {};
    }
    TrayResult create_icon(TrayIconSpec spec) override {
        const std::lock_guard lock(mutex);
        if (auto failed = record("icon")) {
            return *failed;
        }
        icon = std::move(spec);
        return {};
    }
    TrayResult set_label(TrayRow row, std::string_view label) override {
        const std::lock_guard lock(mutex);
        if (auto failed = record("label " + std::string(tray_row_id(row)))) {
            return *failed;
        }
        // A row that was never created is added here, disabled, and the call still succeeds.
        rows[row].label = label;
        return {};
    }
    TrayResult set_enabled(TrayRow row, bool enabled) override {
        const std::lock_guard lock(mutex);
        if (auto failed = record("enabled " + std::string(tray_row_id(row)))) {
            return *failed;
        }
        rows[row].enabled = enabled;
        return {};
    }

    std::string label(TrayRow row) {
        const std::lock_guard lock(mutex);
        // Asking for an unknown row also adds it, with an empty label.
        return rows[row].label;
    }
    bool enabled(TrayRow row) {
        const std::lock_guard lock(mutex);
        return rows[row].enabled;
    }
    std::vector<std::string> take_calls() {
        const std::lock_guard lock(mutex);
        // Leaves the list empty, so the next take returns only later calls.
        return std::exchange(calls, {});
    }
    void fail(std::string call) {
        const std::lock_guard lock(mutex);
        failing.insert(std::move(call));
    }

    std::mutex mutex;
    std::map<TrayRow, Row> rows;
    int separators = 0;
    std::vector<std::optional<TrayRow>> menu;
    std::optional<TrayIconSpec> icon;
    std::vector<std::string> calls;
    std::set<std::string> failing;

  private:
    // Must be called with the mutex held and may not lock it again, since std::mutex is not
    // recursive. nullopt means go on; a failing "separator" gives the error "separator refused".
    std::optional<TrayResult> record(std::string call) {
        calls.push_back(call);
        if (failing.contains(call)) {
            return TrayResult(std::unexpected(call + " refused"));
        }
        return std::nullopt;
    }
};

}  // namespace zuno::core::integration::tray
