#pragma once
// The shortcut facility for callers on any thread (the settings steps run on tasks): each call
// runs on the main thread, where the facility lives, and its answer is waited for. Once the
// main loop has ended every call answers at once: nothing parses, nothing binds.
#include <memory>

#include "zuno/core/integration/shortcuts/shortcut_facility.hpp"
#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::integration::shortcuts {

// `main` must outlive the wrapper.
std::shared_ptr<ShortcutFacility> shortcuts_on_main_thread(std::shared_ptr<ShortcutFacility> inner,
                                                           runtime::MainThread& main);

}  // namespace zuno::core::integration::shortcuts
