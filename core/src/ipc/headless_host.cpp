/*
 * Runs IPC commands without a page and records what the page would have received. HeadlessHost
 * wires a main loop, an async runtime, an app handle and an IpcRouter together; invoke() sends a
 * request through the router and turns the main loop until the reply arrives or time runs out.
 * RecordingDelivery takes the place of the page's delivery and keeps events and channel frames in
 * lists under one mutex. Events sent from workers reach the list through the main loop, so the
 * host's event methods run pending loop work before they touch it.
 */
#include "zuno/core/ipc/headless_host.hpp"

#include <utility>

#include "zuno/core/ipc/events/event_registry.hpp"

namespace zuno::core::ipc {

std::expected<void, std::string> RecordingDelivery::deliver(std::string_view event,
                                                            std::string json) {
    // As the page's delivery does: at once on the main thread, so that an event of a
    // main-thread command is recorded before its answer; through the queue from elsewhere.
    const auto sent_at = std::chrono::steady_clock::now();
    if (main_thread_.is_main_thread()) {
        // The direct path never goes through run_on_main, so it has to ask for the stopped state
        // itself to report the same error as the queued path.
        if (main_thread_.stopped()) {
            return std::unexpected(std::string("the main loop has stopped"));
        }
        std::lock_guard lock(mutex_);
        events_.push_back({std::string(event), std::move(json), sent_at});
        return {};
    }
    // The name is copied because the view may not outlive this call. `sent_at` was taken before
    // queueing, so it gives the time of sending: a worker's event sent at 1 and a main-thread
    // event sent at 2 can be listed as 2, 1.
    bool queued = main_thread_.run_on_main(
        [this, name = std::string(event), json = std::move(json), sent_at]() mutable {
            std::lock_guard lock(mutex_);
            events_.push_back({std::move(name), std::move(json), sent_at});
        });
    if (!queued) {
        return std::unexpected(std::string("the main loop has stopped"));
    }
    return {};
}

// Frames are recorded on the calling thread without passing through the main loop, so their order
// relative to queued events is not kept.
bool RecordingDelivery::send_frame(std::uint64_t channel_id, std::vector<std::uint8_t> frame) {
    std::lock_guard lock(mutex_);
    if (!attached_) {
        return false;
    }
    frames_.push_back({channel_id, std::move(frame)});
    return true;
}

std::vector<RecordedFrame> RecordingDelivery::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

// Affects frames alone: send_frame returns false from here on, while deliver() does not look at
// this flag and goes on recording events.
void RecordingDelivery::detach_page() {
    std::lock_guard lock(mutex_);
    attached_ = false;
}

std::vector<RecordedEvent> RecordingDelivery::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<RecordedEvent> RecordingDelivery::take() {
    std::lock_guard lock(mutex_);
    // Reading and emptying happen under one lock, so an event recorded by another thread lands
    // either in this result or in the next one.
    return std::exchange(events_, {});
}

void RecordingDelivery::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

HeadlessHost::HeadlessHost(runtime::RuntimeOptions options)
    : delivery_(std::make_shared<RecordingDelivery>(main_thread_))
    , app_(std::make_shared<ipc::ManagedStates>(), delivery_)
    , runtime_(std::make_unique<runtime::AsyncRuntime>(options))
    , router_(std::make_unique<IpcRouter>(app_, main_thread_, *runtime_)) {
    ipc::events::EventRegistrationTable table;
    ipc::events::register_app_events(table);
    ipc::events::mount_event_registry(app_, table);
}

HeadlessHost::~HeadlessHost() {
    // Workers first: nothing may post to the loop or touch the router once they are gone.
    runtime_->shutdown(std::chrono::seconds(3));
    main_thread_.stop();
}

InvokeOutcome HeadlessHost::invoke(std::string_view command, InvokeArgs args, CallerInfo caller,
                                   std::chrono::steady_clock::duration timeout) {
    // Shared with the reply callback because a reply may come after the timeout. It then writes to
    // an object that still exists, and the caller already holds a copy whose `answered` it can
    // check.
    auto outcome = std::make_shared<InvokeOutcome>();
    router_->invoke(InvokeRequest{std::string(command), std::move(args), std::move(caller),
                                  [outcome](ReplyKind kind, std::string json) {
                                      outcome->answered = true;
                                      outcome->kind = kind;
                                      outcome->json = std::move(json);
                                  }});
    // A main-thread command that does not defer has answered inside router_->invoke when this runs
    // on the main thread. Async and deferred ones need the loop to turn, because their replies are
    // posted to it.
    main_thread_.run_until([&] { return outcome->answered; }, timeout);
    return *outcome;
}

InvokeOutcome HeadlessHost::invoke_from(std::string_view window_label, std::string_view command,
                                        InvokeArgs args) {
    CallerInfo caller;
    caller.window_label = std::string(window_label);
    caller.webview_label = std::string(window_label);
    return invoke(command, std::move(args), std::move(caller));
}

std::vector<RecordedEvent> HeadlessHost::events() {
    main_thread_.run_pending();
    return delivery_->events();
}

void HeadlessHost::clear_events() {
    main_thread_.run_pending();
    delivery_->clear();
}

std::vector<RecordedEvent> HeadlessHost::take_events() {
    main_thread_.run_pending();
    return delivery_->take();
}

}  // namespace zuno::core::ipc
