/*
 * Makes the secret, 64 hexadecimal characters from 32 random bytes, and checks a given one against
 * it.
 */
#include "app/page_secret.hpp"

#include <array>
#include <cstdint>

#include "zuno/domain/hex.hpp"
#include "zuno/domain/random_bytes.hpp"

namespace zuno::core::app {

std::string make_page_secret() {
    std::array<std::uint8_t, 32> bytes{};
    domain::fill_random_bytes(bytes);
    return domain::hex_lower(bytes);
}

bool secrets_match(std::string_view expected, std::string_view given) {
    // An empty expected secret matches nothing, not even an empty one.
    if (expected.empty() || expected.size() != given.size())
        return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Differences accumulate without an early exit.
        diff |= static_cast<unsigned char>(expected[i] ^ given[i]);
    }
    return diff == 0;
}

}  // namespace zuno::core::app
