#pragma once
#include <chrono>
#include <cstdint>

namespace zuno::store::ops {

// The system clock in Unix milliseconds, 0 for a time before 1970.
inline std::int64_t now_unix_ms() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

}  // namespace zuno::store::ops
