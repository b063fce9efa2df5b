// Lowercase hexadecimal: two digits per byte, high nibble first, every nibble value reached.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zuno/domain/hex.hpp"

namespace zuno::domain {
namespace {

TEST(Hex, BytesBecomeTwoLowercaseDigitsEach) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* hex;
        const char* why;
    };
    // The last row runs through all sixteen digits in order, so a wrong or swapped entry shows at
    // its position.
    const Case cases[] = {
        {{}, "", "nothing gives nothing"},
        {{0x00}, "00", "a zero byte keeps its leading digit"},
        {{0x0f, 0xf0}, "0ff0", "the high nibble comes first"},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef},
         "0123456789abcdef",
         "every digit, letters in lower case"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex_lower(c.bytes), c.hex) << c.why;
    }
    // Starts with text already in place, so overwriting it or clearing it first would be noticed.
    // 0xa5 has two different nibbles, which also fixes their order.
    std::string out = "x";
    append_hex(out, 0xa5);
    EXPECT_EQ(out, "xa5") << "appends after what is there";
}

}  // namespace
}  // namespace zuno::domain
