/*
 * Hashes a block of bytes held in memory in one call, giving its 32-byte BLAKE3 digest.
 */
#include "zuno/fs/blake3_digest.hpp"

#include <span>

#include "lib/blake3/hasher.hpp"

namespace zuno::fs {

std::array<std::uint8_t, 32> blake3_digest(std::string_view bytes) {
    blake3::Hasher hasher;
    hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return hasher.finish();
}

}  // namespace zuno::fs
