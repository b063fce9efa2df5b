#pragma once
// Bytes as lowercase hexadecimal digits, two per byte, high nibble first.
#include <cstdint>
#include <span>
#include <string>

namespace zuno::domain {

void append_hex(std::string& out, std::uint8_t byte);
std::string hex_lower(std::span<const std::uint8_t> bytes);

}  // namespace zuno::domain
