#pragma once
// The lock-free single-producer single-consumer ring of interleaved stereo samples between
// the decode thread and the output callback: a quarter second at the stream's rate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include <boost/lockfree/spsc_queue.hpp>

namespace zuno::audio::output {

using SampleQueue = boost::lockfree::spsc_queue<float>;

// floor(rate / 2) samples.
inline std::size_t sample_ring_capacity(std::uint32_t sample_rate) {
    return sample_rate / 2;
}

class RingProducer {
  public:
    // Made while the queue is empty: its free space then is its capacity.
    explicit RingProducer(std::shared_ptr<SampleQueue> queue)
        : queue_(std::move(queue)), capacity_(queue_->write_available()) {}
    // Pushes whole frames only; returns the samples taken.
    std::size_t push(std::span<const float> samples);
    std::size_t free_samples() const { return queue_->write_available() & ~std::size_t{1}; }
    std::size_t capacity() const { return capacity_; }
    // Everything pushed has been read by the consumer.
    bool drained() const { return queue_->write_available() >= capacity_; }

  private:
    std::shared_ptr<SampleQueue> queue_;
    std::size_t capacity_;
};

class RingConsumer {
  public:
    explicit RingConsumer(std::shared_ptr<SampleQueue> queue) : queue_(std::move(queue)) {}
    std::size_t pop(std::span<float> out) { return queue_->pop(out.data(), out.size()); }
    // Discards everything queued, unread.
    void discard_all() {
        queue_->consume_all([](float) {});
    }
    std::size_t available() const { return queue_->read_available(); }

  private:
    std::shared_ptr<SampleQueue> queue_;
};

// A fresh ring for a stream of `sample_rate` Hz, split into its two ends.
std::pair<RingProducer, RingConsumer> make_sample_ring(std::uint32_t sample_rate);

}  // namespace zuno::audio::output
