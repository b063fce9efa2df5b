#pragma once
// The main thread's work queue. Every reply and event to the page goes through `run_on_main`,
// FIFO per sending thread. The GTK shell implements it over the GLib main context; tests use a
// headless loop.
#include <functional>

namespace zuno::core::runtime {

class MainThread {
  public:
    virtual ~MainThread() = default;
    // Queues `task` to run on the main thread; safe from any thread. Returns false once the
    // main loop has stopped (the task is dropped).
    virtual bool run_on_main(std::function<void()> task) = 0;
    // Whether the calling thread is the main thread.
    virtual bool is_main_thread() const = 0;
};

}  // namespace zuno::core::runtime
