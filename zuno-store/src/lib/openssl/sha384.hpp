#pragma once
// SHA-384 of a byte string, through OpenSSL's digest interface.
#include <array>
#include <cstdint>
#include <span>

namespace zuno::store::openssl {

using Sha384 = std::array<std::uint8_t, 48>;

Sha384 sha384(std::span<const unsigned char> bytes);

}  // namespace zuno::store::openssl
