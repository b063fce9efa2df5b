#include "output/sample_ring.hpp"

#include <algorithm>

namespace zuno::audio::output {

std::size_t RingProducer::push(std::span<const float> samples) {
    const std::size_t n = std::min(samples.size() & ~std::size_t{1}, free_samples());
    return queue_->push(samples.data(), n);
}

std::pair<RingProducer, RingConsumer> make_sample_ring(std::uint32_t sample_rate) {
    // The queue keeps one slot free to tell full from empty.
    auto queue = std::make_shared<SampleQueue>(
        std::max<std::size_t>(2, sample_ring_capacity(sample_rate)) + 1);
    return {RingProducer(queue), RingConsumer(queue)};
}

}  // namespace zuno::audio::output
