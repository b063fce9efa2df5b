#pragma once
// How an emitted event reaches the page: the shell hands it to every web view (through the
// main-thread queue); the headless host records it. Frames of a channel the page opened (the
// analysis stream) take the same road.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::core::ipc {

class EventDelivery {
  public:
    virtual ~EventDelivery() = default;
    // Delivers one event (its name and the payload's JSON text); an error text when the
    // delivery failed. Called from any thread.
    virtual std::expected<void, std::string> deliver(std::string_view event, std::string json) = 0;
    // Queues one binary frame for the page's channel `channel_id`, in order; false once no page
    // is attached to receive it, which ends the stream that feeds the channel. Called from any
    // thread.
    virtual bool send_frame(std::uint64_t channel_id, std::vector<std::uint8_t> frame) = 0;
    // Queues frames for `channel_id` that the page takes in one delivery where it can; false as
    // `send_frame` answers.
    virtual bool send_frames(std::uint64_t channel_id,
                             std::vector<std::vector<std::uint8_t>> frames) {
        for (auto& frame : frames) {
            if (!send_frame(channel_id, std::move(frame))) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace zuno::core::ipc
