#pragma once
// The standard, unkeyed BLAKE3 hash of a stream of bytes, with a 32-byte result.
#include <array>
#include <cstdint>
#include <span>

#include <blake3.h>

namespace zuno::fs::blake3 {

class Hasher {
  public:
    Hasher() { blake3_hasher_init(&state_); }
    void update(std::span<const std::uint8_t> bytes) {
        blake3_hasher_update(&state_, bytes.data(), bytes.size());
    }
    std::array<std::uint8_t, BLAKE3_OUT_LEN> finish() const {
        std::array<std::uint8_t, BLAKE3_OUT_LEN> out{};
        blake3_hasher_finalize(&state_, out.data(), out.size());
        return out;
    }

  private:
    blake3_hasher state_;
};

}  // namespace zuno::fs::blake3
