/*
 * Wraps another shortcut facility so that it can be called from other threads: each method packs
 * its arguments into a task, runs it on the main thread and returns the inner facility's answer.
 * Once the main loop is gone, `parses` answers false and the other two an error.
 */
#include "zuno/core/integration/shortcuts/main_thread_shortcuts.hpp"

#include <string>

#include "zuno/core/runtime/main_thread_call.hpp"

namespace zuno::core::integration::shortcuts {
namespace {

const FacilityResult kLoopEnded = std::unexpected(std::string("the main loop has ended"));

class MainThreadShortcuts final : public ShortcutFacility {
  public:
    MainThreadShortcuts(std::shared_ptr<ShortcutFacility> inner, runtime::MainThread& main)
        : inner_(std::move(inner)), main_(main) {}

    bool parses(std::string_view accelerator) override {
        return runtime::call_on_main<bool>(
            main_,
            [inner = inner_, text = std::string(accelerator)] { return inner->parses(text); },
            false);
    }
    FacilityResult bind(std::string_view accelerator, ShortcutHandler handler) override {
        // The text is copied and the inner facility shared into the task, so the task does not
        // rely on the caller's view or on this wrapper staying alive.
        return runtime::call_on_main<FacilityResult>(
            main_,
            [inner = inner_, text = std::string(accelerator), handler = std::move(handler)] {
                return inner->bind(text, handler);
            },
            kLoopEnded);
    }
    FacilityResult unbind_all() override {
        return runtime::call_on_main<FacilityResult>(
            main_, [inner = inner_] { return inner->unbind_all(); }, kLoopEnded);
    }

  private:
    std::shared_ptr<ShortcutFacility> inner_;
    // Held by reference, so the main thread object must outlive this wrapper.
    runtime::MainThread& main_;
};

}  // namespace

std::shared_ptr<ShortcutFacility> shortcuts_on_main_thread(std::shared_ptr<ShortcutFacility> inner,
                                                           runtime::MainThread& main) {
    return std::make_shared<MainThreadShortcuts>(std::move(inner), main);
}

}  // namespace zuno::core::integration::shortcuts
