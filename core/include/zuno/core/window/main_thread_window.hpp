#pragma once
// The main window for callers on any thread: a call on the main thread runs at once; from
// another thread it is posted to the main thread and waited for. Once the main loop has ended
// every call answers an error at once and never blocks.
#include <memory>

#include "zuno/core/ipc/main_window.hpp"
#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::windowing {

// Wraps `inner`, which is used on the main thread only. `main` must outlive the wrapper's
// calls; after its loop stops, `run_on_main` refuses and queued calls are dropped, which
// answers their waiting callers.
std::shared_ptr<ipc::MainWindow> on_main_thread(std::shared_ptr<ipc::MainWindow> inner,
                                                runtime::MainThread& main);

}  // namespace zuno::core::windowing
