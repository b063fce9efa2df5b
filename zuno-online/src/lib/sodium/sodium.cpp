#include "lib/sodium/sodium.hpp"

#include <sodium.h>

namespace zuno::online::sodium {
namespace {

// sodium_init is safe to call from several threads and more than once; its result is kept.
bool sodium_ready() {
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    if (!sodium_ready()) {
        return std::nullopt;
    }
    // Four characters give at most three bytes; one spare byte lets an over-long text fail on
    // its length instead of on the buffer.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    const int status = ::sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(),
                                           nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL);
    if (status != 0 || end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::optional<std::array<std::uint8_t, kBlake2b512Bytes>> blake2b_512(
    std::span<const std::uint8_t> bytes) {
    static_assert(kBlake2b512Bytes <= crypto_generichash_BYTES_MAX);
    if (!sodium_ready()) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kBlake2b512Bytes> digest{};
    if (::crypto_generichash(digest.data(), digest.size(), bytes.data(), bytes.size(), nullptr,
                             0) != 0) {
        return std::nullopt;
    }
    return digest;
}

bool ed25519_verify(std::span<const std::uint8_t, kEd25519SignatureBytes> signature,
                    std::span<const std::uint8_t> message,
                    std::span<const std::uint8_t, kEd25519PublicKeyBytes> public_key) {
    static_assert(kEd25519SignatureBytes == crypto_sign_BYTES);
    static_assert(kEd25519PublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    if (!sodium_ready()) {
        return false;
    }
    return ::crypto_sign_verify_detached(signature.data(), message.data(), message.size(),
                                         public_key.data()) == 0;
}

}  // namespace zuno::online::sodium
