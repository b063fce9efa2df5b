// The bit-parallel edit distance against the plain table, over texts across the word and block
// boundaries of its bit vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "matching/match_forms.hpp"

namespace zuno::online {
namespace {

std::size_t table_distance(const std::u32string& a, const std::u32string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j)
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
    return d[a.size()][b.size()];
}

TEST(EditDistance, AgreesWithThePlainTableAcrossBlockBoundaries) {
    std::mt19937 random(20261217);
    // A small alphabet makes long matching runs; the non-ASCII letters take the other lookup.
    const std::u32string alphabet = U"abcé ж";
    const std::size_t lengths[] = {0, 1, 2, 63, 64, 65, 127, 128, 129, 200, 240, 300};
    for (const std::size_t la : lengths) {
        for (const std::size_t lb : lengths) {
            for (int round = 0; round < 3; ++round) {
                std::u32string a, b;
                for (std::size_t i = 0; i < la; ++i)
                    a += alphabet[random() % alphabet.size()];
                // Half the time b is a's edited copy, so distances are small as well as large.
                if (round == 0 && la > 0) {
                    b = a.substr(0, std::min(la, lb));
                    for (std::size_t i = 0; i < b.size(); i += 17)
                        b[i] = U'x';
                }
                while (b.size() < lb)
                    b += alphabet[random() % alphabet.size()];
                SCOPED_TRACE(testing::Message() << la << " by " << lb << " round " << round);
                EXPECT_EQ(match_forms::edit_distance(a, b), table_distance(a, b));
            }
        }
    }
    EXPECT_EQ(match_forms::edit_distance(U"kitten", U"sitting"), 3u);
    EXPECT_EQ(match_forms::edit_distance(U"", U"abc"), 3u);
}

}  // namespace
}  // namespace zuno::online
