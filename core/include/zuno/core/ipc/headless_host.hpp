#pragma once
// The application without a window: a main-thread loop pumped by the creating thread, the
// runtime, the router with the permission table, the typed events registered and mounted, and
// a delivery that records every emitted event. Tests and benchmarks call commands through it
// as plain function calls.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/headless_main_thread.hpp"

namespace zuno::core::ipc {

struct RecordedEvent {
    std::string name;
    std::string json;
    // When the emitter handed it over, on the emitting thread.
    std::chrono::steady_clock::time_point sent_at{};
};

struct RecordedFrame {
    std::uint64_t channel_id = 0;
    std::vector<std::uint8_t> bytes;
};

// Records deliveries on the main thread, in the order they reach it, and channel frames as they
// arrive. A page is attached until `detach_page`: after it frames are refused.
class RecordingDelivery final : public ipc::EventDelivery {
  public:
    explicit RecordingDelivery(runtime::HeadlessMainThread& main_thread)
        : main_thread_(main_thread) {}
    std::expected<void, std::string> deliver(std::string_view event, std::string json) override;
    bool send_frame(std::uint64_t channel_id, std::vector<std::uint8_t> frame) override;
    std::vector<RecordedEvent> events() const;
    // The events so far, which are then no longer kept; one delivered meanwhile is not lost.
    std::vector<RecordedEvent> take();
    std::vector<RecordedFrame> frames() const;
    void clear();
    void detach_page();

  private:
    runtime::HeadlessMainThread& main_thread_;
    mutable std::mutex mutex_;
    std::vector<RecordedEvent> events_;
    std::vector<RecordedFrame> frames_;
    bool attached_ = true;
};

struct InvokeOutcome {
    bool answered = false;
    ReplyKind kind = ReplyKind::Reject;
    std::string json;

    bool resolved() const { return answered && kind == ReplyKind::Resolve; }
    nlohmann::json value() const { return nlohmann::json::parse(json); }
};

class HeadlessHost {
  public:
    explicit HeadlessHost(runtime::RuntimeOptions options = {.async_threads = 2, .blocking = {}});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Invokes a command as the page of `caller` would, pumps the main loop until the answer
    // arrives (at most `timeout`), and returns it.
    InvokeOutcome invoke(std::string_view command, InvokeArgs args = nlohmann::json::object(),
                         CallerInfo caller = {},
                         std::chrono::steady_clock::duration timeout = std::chrono::seconds(10));
    InvokeOutcome invoke_from(std::string_view window_label, std::string_view command,
                              InvokeArgs args = nlohmann::json::object());

    // The events delivered so far (pumping the main loop first).
    std::vector<RecordedEvent> events();
    void clear_events();
    // The events delivered so far, taken out at once (pumping the main loop first): an event
    // delivered between reading and clearing cannot be dropped.
    std::vector<RecordedEvent> take_events();
    // The channel frames delivered so far, in arrival order.
    std::vector<RecordedFrame> frames() const { return delivery_->frames(); }
    // The page goes away: channel frames are refused from now on.
    void detach_page() { delivery_->detach_page(); }

    const ipc::AppHandle& app() const { return app_; }
    IpcRouter& router() { return *router_; }
    runtime::AsyncRuntime& runtime() { return *runtime_; }
    runtime::HeadlessMainThread& main_thread() { return main_thread_; }

  private:
    runtime::HeadlessMainThread main_thread_;
    std::shared_ptr<RecordingDelivery> delivery_;
    ipc::AppHandle app_;
    std::unique_ptr<runtime::AsyncRuntime> runtime_;
    std::unique_ptr<IpcRouter> router_;
};

}  // namespace zuno::core::ipc
