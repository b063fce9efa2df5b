#include "output/sample_ring.hpp"

#include <algorithm>
#include <array>

namespace zuno::audio::output {

std::size_t RingProducer::push(std::span<const float> samples) {
    const std::size_t n = std::min(samples.size() & ~std::size_t{1}, free_samples());
    const std::size_t pushed = queue_->push(samples.data(), n);
    pushed_total_ += pushed;
    return pushed;
}

void RingConsumer::discard_until(std::uint64_t pushed_mark) {
    std::array<float, 256> scratch;
    while (taken_total_ < pushed_mark) {
        const auto want = static_cast<std::size_t>(
            std::min<std::uint64_t>(pushed_mark - taken_total_, scratch.size()));
        const std::size_t got = pop(std::span<float>(scratch.data(), want));
        if (got < want) {
            return;  // nothing more queued; the two counts agree, so this is only a guard
        }
    }
}

std::pair<RingProducer, RingConsumer> make_sample_ring(std::uint32_t sample_rate) {
    // The queue keeps one slot free to tell full from empty.
    auto queue = std::make_shared<SampleQueue>(
        std::max<std::size_t>(2, sample_ring_capacity(sample_rate)) + 1);
    return {RingProducer(queue), RingConsumer(queue)};
}

}  // namespace zuno::audio::output
