#pragma once
// "ThreadId(N)": a number given to each thread the first time it logs, unique for the life of
// the process and counted from 1.
#include <cstdint>

namespace zuno::core::logger {

std::uint64_t current_log_thread_id();

}  // namespace zuno::core::logger
