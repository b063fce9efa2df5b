/*
 * A bounded queue that carries media requests from a sender to a receiver and drops a request,
 * rather than wait for room, when it is full. Both ends share one channel. An offer reserves a
 * place in the atomic count, copies the request into the ring and calls the wake-up; a take
 * empties the place first and then gives it back. Closing the sender also calls the wake-up, so
 * the receiving side can notice the end.
 */
#include "zuno/core/integration/media_controls/media_request_queue.hpp"

#include <array>
#include <atomic>
#include <mutex>

#include "zuno/domain/log.hpp"

namespace zuno::core::integration::media_controls {

// A ring of 16 places. `taken` counts the places offered or held, so an offer learns without
// waiting whether one is free; the ring itself is touched under a lock held for one copy.
struct MediaRequestChannel {
    std::atomic<std::size_t> taken{0};
    std::atomic<bool> sender_open{true};
    std::atomic<bool> receiver_open{true};
    std::mutex mutex;
    std::array<std::optional<MediaRequest>, kMediaRequestQueuePlaces> ring;
    std::size_t head = 0;   // the oldest request
    std::size_t count = 0;  // requests in the ring
    std::function<void()> wake;

    void call_wake() const {
        if (wake) {
            wake();
        }
    }
};

namespace {

void log_dropped() {
    domain::log::debug(kMediaControlsTarget, "System media request dropped: the queue is full");
}

}  // namespace

MediaRequestSender::MediaRequestSender(std::shared_ptr<MediaRequestChannel> channel)
    : channel_(std::move(channel)) {}

MediaRequestSender::~MediaRequestSender() {
    close();
}

MediaRequestSender& MediaRequestSender::operator=(MediaRequestSender&& other) noexcept {
    if (this != &other) {
        // The old channel is closed first, as the destructor would do; otherwise its receiver
        // would not learn that the sender is gone.
        close();
        channel_ = std::move(other.channel_);
    }
    return *this;
}

void MediaRequestSender::close() {
    if (!channel_) {
        return;
    }
    // Taking the pointer out makes a second close, such as the destructor's, do nothing, and keeps
    // the channel alive during the wake-up.
    auto channel = std::move(channel_);
    channel->sender_open.store(false);
    // Called after the flag is lowered, so a drain started by it can find the queue finished.
    channel->call_wake();
}

bool MediaRequestSender::offer(MediaRequest request) const {
    if (!channel_ || !channel_->receiver_open.load(std::memory_order_acquire)) {
        log_dropped();
        return false;
    }
    // fetch_add returns the count before the addition: with 16 places, an old value of 15 gets the
    // last place, while 16 means full and the addition is taken back.
    if (channel_->taken.fetch_add(1, std::memory_order_acq_rel) >= kMediaRequestQueuePlaces) {
        channel_->taken.fetch_sub(1, std::memory_order_acq_rel);
        log_dropped();
        return false;
    }
    {
        const std::lock_guard lock(channel_->mutex);
        // The place after the newest request, wrapping at the end: with 16 places, head 14 and
        // count 3 this is place 1.
        channel_->ring[(channel_->head + channel_->count) % kMediaRequestQueuePlaces] = request;
        ++channel_->count;
    }
    channel_->call_wake();
    return true;
}

MediaRequestReceiver::MediaRequestReceiver(std::shared_ptr<MediaRequestChannel> channel)
    : channel_(std::move(channel)) {}

MediaRequestReceiver::~MediaRequestReceiver() {
    // A receiver that was moved from has no channel and must not mark it closed.
    if (channel_) {
        channel_->receiver_open.store(false, std::memory_order_release);
    }
}

std::optional<MediaRequest> MediaRequestReceiver::try_take() {
    std::optional<MediaRequest> taken;
    {
        const std::lock_guard lock(channel_->mutex);
        if (channel_->count == 0) {
            return std::nullopt;
        }
        taken = channel_->ring[channel_->head];
        channel_->ring[channel_->head].reset();
        channel_->head = (channel_->head + 1) % kMediaRequestQueuePlaces;
        --channel_->count;
    }
    // Given back only after the ring's place is empty. Any earlier, an offer could reserve a place
    // while the ring was still full and overwrite the oldest request.
    channel_->taken.fetch_sub(1, std::memory_order_acq_rel);
    return taken;
}

std::size_t MediaRequestReceiver::waiting() const {
    const std::lock_guard lock(channel_->mutex);
    return channel_->count;
}

// The sender's flag is read before the ring: a closed sender offers nothing more, so a ring found
// empty after that stays empty.
bool MediaRequestReceiver::finished() const {
    return !channel_->sender_open.load() && waiting() == 0;
}

void MediaRequestReceiver::on_ready(std::function<void()> wake) {
    channel_->wake = std::move(wake);
}

MediaRequestQueue make_media_request_queue() {
    auto channel = std::make_shared<MediaRequestChannel>();
    return MediaRequestQueue{MediaRequestSender(channel), MediaRequestReceiver(channel)};
}

std::string_view media_request_kind_name(MediaRequestKind kind) {
    switch (kind) {
        case MediaRequestKind::Play:
            return "Play";
        case MediaRequestKind::Pause:
            return "Pause";
        case MediaRequestKind::Toggle:
            return "Toggle";
        case MediaRequestKind::Stop:
            return "Stop";
        case MediaRequestKind::Next:
            return "Next";
        case MediaRequestKind::Previous:
            return "Previous";
        case MediaRequestKind::SeekBy:
            return "SeekBy";
        case MediaRequestKind::SetPosition:
            return "SetPosition";
        case MediaRequestKind::SetVolume:
            return "SetVolume";
        case MediaRequestKind::Raise:
            return "Raise";
        case MediaRequestKind::Quit:
            return "Quit";
    }
    // Reached only for a value outside the kinds above. The switch has no default, which lets a
    // compiler warn when a new kind has no name.
    return "Unknown";
}

}  // namespace zuno::core::integration::media_controls
