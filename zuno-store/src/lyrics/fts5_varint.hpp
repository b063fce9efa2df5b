#pragma once
// The full-text module's variable-length numbers (SQLite's varint: big-endian groups of seven
// bits, the ninth byte whole), as its length rows and its own records hold them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zuno::store::lyrics_index {

// The number at `at` in `blob`, moving `at` past it; nothing when the blob ends inside it.
inline std::optional<std::int64_t> read_varint(const std::vector<std::byte>& blob,
                                               std::size_t& at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; at + i < blob.size() && i < 9; ++i) {
        const auto byte = static_cast<std::uint8_t>(blob[at + i]);
        if (i == 8) {
            at += 9;
            return static_cast<std::int64_t>((value << 8) | byte);
        }
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            at += i + 1;
            return static_cast<std::int64_t>(value);
        }
    }
    return std::nullopt;
}

}  // namespace zuno::store::lyrics_index
