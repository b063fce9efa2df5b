#pragma once
// The lock-free single-producer single-consumer ring of interleaved stereo samples between
// the decode thread and the output callback: a quarter second at the stream's rate. Each end
// counts the samples it has moved since the ring was made, in the same numbering, so that a
// flush can name where it ends.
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
    // Samples pushed since the ring was made.
    std::uint64_t pushed_total() const { return pushed_total_; }
    std::size_t free_samples() const { return queue_->write_available() & ~std::size_t{1}; }
    std::size_t capacity() const { return capacity_; }
    // Everything pushed has been read by the consumer.
    bool drained() const { return queue_->write_available() >= capacity_; }

  private:
    std::shared_ptr<SampleQueue> queue_;
    std::size_t capacity_;
    std::uint64_t pushed_total_ = 0;
};

class RingConsumer {
  public:
    explicit RingConsumer(std::shared_ptr<SampleQueue> queue) : queue_(std::move(queue)) {}
    std::size_t pop(std::span<float> out) {
        const std::size_t got = queue_->pop(out.data(), out.size());
        taken_total_ += got;
        return got;
    }
    // Discards, unread, what is queued before the producer's count `pushed_mark`; a sample
    // pushed after that count is never discarded. No allocation.
    void discard_until(std::uint64_t pushed_mark);
    std::size_t available() const { return queue_->read_available(); }
    // Samples read or discarded since the ring was made.
    std::uint64_t taken_total() const { return taken_total_; }

  private:
    std::shared_ptr<SampleQueue> queue_;
    std::uint64_t taken_total_ = 0;
};

// A fresh ring for a stream of `sample_rate` Hz, split into its two ends.
std::pair<RingProducer, RingConsumer> make_sample_ring(std::uint32_t sample_rate);

}  // namespace zuno::audio::output
