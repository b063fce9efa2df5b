#pragma once
// Event delivery to the page of the main window once it exists. Before that (or once it is
// gone) an event reaches nobody, which is not a failure of the emission; a channel frame is
// refused then, so that its stream ends.
#include <cstdint>
#include <memory>
#include <mutex>

#include "zuno/core/app/page_link.hpp"
#include "zuno/core/ipc/event_delivery.hpp"

namespace zuno::core::app {

class PageDelivery final : public ipc::EventDelivery {
  public:
    void attach(std::shared_ptr<PageSink> sink) {
        std::lock_guard lock(mutex_);
        sink_ = std::move(sink);
    }
    std::expected<void, std::string> deliver(std::string_view event, std::string json) override {
        std::shared_ptr<PageSink> sink;
        {
            std::lock_guard lock(mutex_);
            sink = sink_;
        }
        if (sink) {
            sink->emit(event, std::move(json));
        }
        return {};
    }
    bool send_frame(std::uint64_t channel_id, std::vector<std::uint8_t> frame) override {
        std::shared_ptr<PageSink> sink;
        {
            std::lock_guard lock(mutex_);
            sink = sink_;
        }
        if (!sink || channel_id > UINT32_MAX) {
            return false;  // the page's channel ids are 32-bit
        }
        sink->send_frame(static_cast<std::uint32_t>(channel_id), std::move(frame));
        return true;
    }
    bool send_frames(std::uint64_t channel_id,
                     std::vector<std::vector<std::uint8_t>> frames) override {
        std::shared_ptr<PageSink> sink;
        {
            std::lock_guard lock(mutex_);
            sink = sink_;
        }
        if (!sink || channel_id > UINT32_MAX) {
            return false;
        }
        sink->send_frames(static_cast<std::uint32_t>(channel_id), std::move(frames));
        return true;
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<PageSink> sink_;
};

}  // namespace zuno::core::app
