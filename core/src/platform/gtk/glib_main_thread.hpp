#pragma once
// `MainThread` over a GLib main context: one FIFO queue drained by a single idle source, so
// tasks run in the order they were queued, whatever thread queued them.
#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::platform::gtk {

class GlibMainThread final : public runtime::MainThread {
  public:
    // Call on the thread that runs `context` (the default context when null).
    explicit GlibMainThread(GMainContext* context = nullptr);
    ~GlibMainThread() override;
    GlibMainThread(const GlibMainThread&) = delete;
    GlibMainThread& operator=(const GlibMainThread&) = delete;

    bool run_on_main(std::function<void()> task) override;
    bool is_main_thread() const override;

    // Refuses further tasks and drops the queued ones.
    void stop();

    // On the main thread: iterates the context until `done` or the time-out; never blocks
    // work that itself needs the main thread. Returns `done()`.
    bool iterate_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    GMainContext* context() const { return context_; }

  private:
    struct Queue;
    GMainContext* context_;
    std::thread::id main_id_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace zuno::core::platform::gtk
