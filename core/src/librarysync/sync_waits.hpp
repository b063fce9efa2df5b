#pragma once
// The waits of a root's sync service on an injectable clock, and the randomness that decides
// between sources ready at the same moment.
#include <chrono>
#include <cstdint>
#include <random>

#include "zuno/core/runtime/cancellation.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::librarysync {

// A fresh seed from the kernel's random source.
std::uint64_t random_seed();

// The steady-clock moment to wake at for `deadline` on `clock`: the deadline itself on the
// steady clock; on another clock at most a short nap away, so that its time is read again.
std::chrono::steady_clock::time_point steady_wake_at(const runtime::Clock& clock,
                                                     runtime::Clock::TimePoint deadline);

enum class WaitEnd { Cancelled, Deadline };

// Waits for `cancel` or `deadline`, whichever comes first; both ready: either, at random.
WaitEnd wait_cancel_or_deadline(const runtime::CancellationToken& cancel,
                                const runtime::Clock& clock, runtime::Clock::TimePoint deadline,
                                std::mt19937_64& random);

}  // namespace zuno::core::librarysync
