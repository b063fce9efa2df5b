/*
 * Hands out thread numbers from one atomic counter and keeps each in thread-local storage.
 */
#include "logger/thread_id.hpp"

#include <atomic>

namespace zuno::core::logger {

std::uint64_t current_log_thread_id() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, since the numbers only have to differ.
    thread_local std::uint64_t id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

}  // namespace zuno::core::logger
