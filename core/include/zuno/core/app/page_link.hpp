#pragma once
// How the page and the core meet, with no GTK in sight: the page's calls arrive through an
// `InvokeTransport`; events and channel frames leave through a `PageSink`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuno::core::app {

// The outcome of one call as JSON text: `ok` with the result, or not `ok` with the rejection
// the page sees (the wire error object, or a plain JSON string for calls refused before any
// handler ran).
struct InvokeOutcome {
    bool ok = true;
    std::string json = "null";
};

// Called exactly once, from any thread; an outcome given on the main thread goes to the page
// at once, one from another thread through the main-thread queue.
using InvokeReply = std::function<void(InvokeOutcome)>;

// One call of the page: the command's name, its arguments object, the label of the calling
// window ("main"), and where the outcome goes. Only calls of the app's own top frame carrying
// this load's secret get here. A channel argument arrives as the text "__CHANNEL__:<id>";
// frames for it go through `PageSink::send_frame`.
using InvokeTransport = std::function<void(std::string command, nlohmann::json args,
                                           std::string window_label, InvokeReply reply)>;

class PageSink {
  public:
    virtual ~PageSink() = default;
    // Delivers the payload (JSON text) to the page's listeners of `event`; safe from any
    // thread, in order.
    virtual void emit(std::string_view event, std::string payload_json) = 0;
    // Queues one binary frame for the page's channel `channel_id`; safe from any thread,
    // delivered in order and without loss while the page stays loaded.
    virtual void send_frame(std::uint32_t channel_id, std::vector<std::uint8_t> frame) = 0;
    // Queues several frames for `channel_id`, delivered in order in the same page call.
    virtual void send_frames(std::uint32_t channel_id,
                             std::vector<std::vector<std::uint8_t>> frames) {
        for (auto& frame : frames) {
            send_frame(channel_id, std::move(frame));
        }
    }
};

}  // namespace zuno::core::app
