#include <gtest/gtest.h>

#include <stdexcept>

#include "zuno/domain/contained.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::domain {
namespace {

TEST(Contained, ThrowBecomesFailureAndLogLine) {
    testing::ScopedRecordingSink sink;
    auto result = run_contained([]() -> int { throw std::runtime_error("bad atom size"); });
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, "bad atom size");
    EXPECT_NE(result.error().location.find("contained_test.cpp:"), std::string::npos);
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, log::Level::Error);
    EXPECT_EQ(records[0].target, "zuno_lib::app::panic");
    EXPECT_EQ(records[0].message,
              "A parser or decoder panicked on a file; the panic was contained");
    ASSERT_EQ(records[0].fields.size(), 4u);
    EXPECT_EQ(records[0].fields[0].name, "message");
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "bad atom size");
    EXPECT_EQ(records[0].fields[1].name, "location");
    EXPECT_EQ(records[0].fields[2].name, "thread");
    EXPECT_EQ(std::get<std::string>(records[0].fields[2].value), "main");
    EXPECT_EQ(records[0].fields[3].name, "backtrace");
    EXPECT_EQ(contained_depth(), 0u);
}

TEST(Contained, NonTextPayloadAndNesting) {
    testing::ScopedRecordingSink sink;
    auto outer = run_contained([] {
        EXPECT_EQ(contained_depth(), 1u);
        auto inner = run_contained([] {
            EXPECT_EQ(contained_depth(), 2u);
            throw 42;
        });
        EXPECT_FALSE(inner.has_value());
        EXPECT_EQ(inner.error().message, "<non-string panic payload>");
        EXPECT_EQ(contained_depth(), 1u);
        return 7;
    });
    ASSERT_TRUE(outer.has_value());
    EXPECT_EQ(*outer, 7);
    EXPECT_EQ(contained_depth(), 0u);
}

TEST(Contained, ThrowOutsideGuardIsNotCaught) {
    EXPECT_THROW(([] { throw std::logic_error("outside"); })(), std::logic_error);
    EXPECT_EQ(contained_depth(), 0u);
}

}  // namespace
}  // namespace zuno::domain
