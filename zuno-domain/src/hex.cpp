/*
 * Turns bytes into lowercase hexadecimal text, two digits per byte.
 */
#include "zuno/domain/hex.hpp"

namespace zuno::domain {

void append_hex(std::string& out, std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // The high four bits go first, so 0x3A becomes "3a".
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
}

std::string hex_lower(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        append_hex(out, byte);
    }
    return out;
}

}  // namespace zuno::domain
