#pragma once
// A shortcut facility for tests: parses what the program's translation gives (a text it cannot
// translate does not parse), refuses the accelerators listed as taken, and keeps each bound
// handler so a test can press and release it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "zuno/core/integration/shortcuts/accelerator_text.hpp"
#include "zuno/core/integration/shortcuts/shortcut_facility.hpp"

namespace zuno::core::integration::shortcuts {

struct FakeShortcutFacility final : ShortcutFacility {
    std::set<std::string> taken;
    bool fail_unbind = false;
    std::map<std::string, ShortcutHandler> bound;
    std::vector<std::string> calls;

    bool parses(std::string_view accelerator) override {
        return gtk_accelerator_text(accelerator).has_value();
    }
    FacilityResult bind(std::string_view accelerator, ShortcutHandler handler) override {
        calls.push_back("bind " + std::string(accelerator));
        if (taken.contains(std::string(accelerator))) {
            return std::unexpected("held by another client");
        }
        bound[std::string(accelerator)] = std::move(handler);
        return {};
    }
    FacilityResult unbind_all() override {
        calls.push_back("unbind all");
        bound.clear();
        if (fail_unbind) {
            return std::unexpected("the server went away");
        }
        return {};
    }
};

}  // namespace zuno::core::integration::shortcuts
