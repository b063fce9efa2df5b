#pragma once
// The tray's rows for callers on any thread: a call on the main thread runs at once; from
// another thread it is posted to the main thread and waited for. Once the main loop has ended
// every call answers an error at once.
#include <memory>

#include "zuno/core/integration/tray/tray_backend.hpp"
#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::integration::tray {

// Wraps `inner`, which is used on the main thread only; `main` must outlive the wrapper.
std::shared_ptr<TrayBackend> tray_on_main_thread(std::shared_ptr<TrayBackend> inner,
                                                 runtime::MainThread& main);

}  // namespace zuno::core::integration::tray
