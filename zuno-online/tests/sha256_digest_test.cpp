// SHA-256 against the standard's test vectors, whole and fed in pieces.
#include <gtest/gtest.h>

#include <string>

#include "zuno/online/update/sha256_digest.hpp"

namespace zuno::online {
namespace {

// Writes each byte as two lowercase digits, high half first: 0x0a becomes "0a". The comparison
// with the vectors is by text, so both the leading zero and the small letters matter.
std::string hex(const Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const auto byte : digest) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0f]);
    }
    return out;
}

TEST(Sha256, MatchesTheStandardVectorsWholeAndInPieces) {
    const struct {
        std::string input;
        const char* digest;
        const char* why;
    } rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "empty"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "one block"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", "two blocks"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", "a million a's"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hex(sha256_of(row.input)), row.digest) << row.why;
        Sha256 pieces;
        // Since 7,777 is 121 blocks of 64 bytes plus 33, a piece ends inside a block and update()
        // has to carry the rest over. The million bytes go in as 128 full pieces and one of 4,544.
        // The empty input skips the loop, so finish() runs with no update() before it.
        for (std::size_t at = 0; at < row.input.size(); at += 7'777) {
            pieces.update(std::string_view(row.input).substr(at, 7'777));
        }
        EXPECT_EQ(hex(pieces.finish()), row.digest) << row.why << ", in pieces";
    }
}

}  // namespace
}  // namespace zuno::online
