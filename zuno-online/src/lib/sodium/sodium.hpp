#pragma once
// The few libsodium calls the update checks make, in the component's own vocabulary: strict
// Base64, the BLAKE2b-512 digest and Ed25519 verification. libsodium is set up once, on first
// use, and every call fails closed when it could not be.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zuno::online::sodium {

inline constexpr std::size_t kEd25519PublicKeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;
inline constexpr std::size_t kBlake2b512Bytes = 64;

// The bytes of Base64 text in the original alphabet, with padding, nothing ignored; nothing when
// any character is not Base64 or the text does not end where the encoding does.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

// The unkeyed BLAKE2b digest with a 64-byte output.
std::optional<std::array<std::uint8_t, kBlake2b512Bytes>> blake2b_512(
    std::span<const std::uint8_t> bytes);

// Whether `signature` is a valid Ed25519 signature of `message` under `public_key`.
bool ed25519_verify(std::span<const std::uint8_t, kEd25519SignatureBytes> signature,
                    std::span<const std::uint8_t> message,
                    std::span<const std::uint8_t, kEd25519PublicKeyBytes> public_key);

}  // namespace zuno::online::sodium
