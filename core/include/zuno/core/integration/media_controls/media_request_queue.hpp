#pragma once
// The bounded queue between the system media controls and the listener: many senders, one
// receiver, room for 16 requests. Offering never waits: the places are counted atomically, so a
// full queue (or one whose listener has gone) is found without blocking and the request is
// dropped with a DEBUG line. Dropping the sender closes the queue; the listener then ends once
// it has run what was queued.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "zuno/core/integration/media_controls/media_request.hpp"

namespace zuno::core::integration::media_controls {

inline constexpr std::size_t kMediaRequestQueuePlaces = 16;

struct MediaRequestChannel;

class MediaRequestSender {
  public:
    explicit MediaRequestSender(std::shared_ptr<MediaRequestChannel> channel);
    ~MediaRequestSender();
    MediaRequestSender(MediaRequestSender&&) noexcept = default;
    MediaRequestSender& operator=(MediaRequestSender&&) noexcept;
    MediaRequestSender(const MediaRequestSender&) = delete;
    MediaRequestSender& operator=(const MediaRequestSender&) = delete;

    // False when the request was dropped (the queue full, the listener gone).
    bool offer(MediaRequest request) const;

  private:
    void close();
    std::shared_ptr<MediaRequestChannel> channel_;
};

class MediaRequestReceiver {
  public:
    explicit MediaRequestReceiver(std::shared_ptr<MediaRequestChannel> channel);
    ~MediaRequestReceiver();
    MediaRequestReceiver(MediaRequestReceiver&&) noexcept = default;
    MediaRequestReceiver& operator=(MediaRequestReceiver&&) noexcept = delete;
    MediaRequestReceiver(const MediaRequestReceiver&) = delete;
    MediaRequestReceiver& operator=(const MediaRequestReceiver&) = delete;

    // The oldest queued request without waiting, or nothing.
    std::optional<MediaRequest> try_take();
    // Requests waiting now.
    std::size_t waiting() const;
    // Closed by its sender and empty: the listener's end.
    bool finished() const;
    // Called on the offering thread, with no lock held, after each request that was queued
    // and once when the sender closes the queue. Set once, before the first offer.
    void on_ready(std::function<void()> wake);

  private:
    std::shared_ptr<MediaRequestChannel> channel_;
};

struct MediaRequestQueue {
    MediaRequestSender sender;
    MediaRequestReceiver receiver;
};

MediaRequestQueue make_media_request_queue();

}  // namespace zuno::core::integration::media_controls
