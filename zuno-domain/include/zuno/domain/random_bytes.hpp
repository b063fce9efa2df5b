#pragma once
// Bytes from the kernel's random source (getrandom(2)), for ids, secrets and seeds. Without
// that source nothing can be made safely, so the process aborts.
#include <cstdint>
#include <span>

namespace zuno::domain {

void fill_random_bytes(std::span<std::uint8_t> out);

}  // namespace zuno::domain
