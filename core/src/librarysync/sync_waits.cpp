/*
 * Lets a sync service sleep until it is cancelled or a deadline passes, also when its clock is not
 * the real steady clock. The wait itself always runs on steady time, so a foreign clock is polled
 * in short naps and its time read again after each one. The loop, not the result of a nap, decides
 * why the wait ended.
 */
#include "librarysync/sync_waits.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "zuno/domain/random_bytes.hpp"

namespace zuno::core::librarysync {
namespace {
constexpr auto kSyncWaitNap = std::chrono::milliseconds(20);
}  // namespace

std::uint64_t random_seed() {
    std::array<std::uint8_t, sizeof(std::uint64_t)> bytes{};
    domain::fill_random_bytes(bytes);
    std::uint64_t seed = 0;
    std::memcpy(&seed, bytes.data(), sizeof seed);
    return seed;
}

std::chrono::steady_clock::time_point steady_wake_at(const runtime::Clock& clock,
                                                     runtime::Clock::TimePoint deadline) {
    // On the steady clock the deadline is already a steady-clock moment and needs no polling.
    if (dynamic_cast<const runtime::SteadyClock*>(&clock) != nullptr) {
        return deadline;
    }
    // Clamped to zero, so a passed deadline means waking now. On another clock, 3 s left gives a
    // 20 ms nap and 5 ms left gives 5 ms.
    const auto left = std::max<runtime::Clock::TimePoint::duration>(deadline - clock.now(), {});
    return std::chrono::steady_clock::now() + std::min<decltype(left)>(left, kSyncWaitNap);
}

WaitEnd wait_cancel_or_deadline(const runtime::CancellationToken& cancel,
                                const runtime::Clock& clock, runtime::Clock::TimePoint deadline,
                                std::mt19937_64& random) {
    // Both conditions are read once per round and judged together, so neither source wins merely
    // by being tested first.
    for (;;) {
        const bool cancelled = cancel.is_cancelled();
        const bool due = clock.now() >= deadline;
        if (cancelled && due) {
            return std::bernoulli_distribution(0.5)(random) ? WaitEnd::Cancelled
                                                            : WaitEnd::Deadline;
        }
        if (cancelled) {
            return WaitEnd::Cancelled;
        }
        if (due) {
            return WaitEnd::Deadline;
        }
        // May return early or after a single nap; the next round checks both conditions again.
        cancel.wait_for(steady_wake_at(clock, deadline) - std::chrono::steady_clock::now());
    }
}

}  // namespace zuno::core::librarysync
