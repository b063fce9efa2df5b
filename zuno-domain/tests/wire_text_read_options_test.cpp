// The strict text pass's bound on nesting.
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

}  // namespace
}  // namespace zuno::domain::wire
