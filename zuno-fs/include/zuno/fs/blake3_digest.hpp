#pragma once
// The standard, unkeyed BLAKE3 hash of bytes in memory, with its full 32-byte result.
#include <array>
#include <cstdint>
#include <string_view>

namespace zuno::fs {

std::array<std::uint8_t, 32> blake3_digest(std::string_view bytes);

}  // namespace zuno::fs
