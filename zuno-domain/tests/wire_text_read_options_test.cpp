// The strict text pass's two options: a bound on nesting, and numbers written with a minus
// sign kept signed.
#include <gtest/gtest.h>

#include <string>

#include "zuno/domain/wire/value.hpp"

namespace zuno::domain::wire {
namespace {

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(WireTextReadOptions, TheDepthBound) {
    const TextReadOptions bounded{.max_depth = kAnswerDepthLimit};
    EXPECT_TRUE(parse_text(nested(kAnswerDepthLimit), bounded).has_value());
    EXPECT_FALSE(parse_text(nested(kAnswerDepthLimit + 1), bounded).has_value());
    EXPECT_FALSE(parse_text("{\"a\":" + nested(kAnswerDepthLimit) + "}", bounded).has_value());
    // Far past the bound the pass stops at once: no tree is built that could not be freed.
    EXPECT_FALSE(parse_text(nested(2'000'000), bounded).has_value());
    // Without the option nothing changes for today's readers.
    EXPECT_TRUE(parse_text(nested(1000)).has_value());
}

TEST(WireTextReadOptions, MinusZeroStaysSignedOnlyWhenAsked) {
    const auto plain = parse_text("[-0, 0, -5, 7, -0.0]");
    ASSERT_TRUE(plain.has_value());
    const auto& p = plain->as_array();
    EXPECT_EQ(p[0].kind(), Value::Kind::UInt);  // today's readers see -0 as 0
    EXPECT_EQ(p[2].kind(), Value::Kind::NegInt);

    const auto kept = parse_text("[-0, 0, -5, 7, -0.0]", {.keep_minus_zero = true});
    ASSERT_TRUE(kept.has_value());
    const auto& k = kept->as_array();
    EXPECT_EQ(k[0].kind(), Value::Kind::NegInt);
    EXPECT_EQ(k[0].as_neg_int(), 0);
    EXPECT_EQ(k[1].kind(), Value::Kind::UInt);
    EXPECT_EQ(k[2].as_neg_int(), -5);
    EXPECT_EQ(k[3].as_uint(), 7u);
    EXPECT_EQ(k[4].kind(), Value::Kind::Float);
}

}  // namespace
}  // namespace zuno::domain::wire
