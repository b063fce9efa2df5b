#include <gtest/gtest.h>

#include "zuno/domain/log_level.hpp"

namespace zuno::domain::settings {
namespace {

TEST(LogLevel, WireNamesBothWays) {
    const std::pair<LogLevel, std::string_view> cases[] = {
        {LogLevel::Error, "error"}, {LogLevel::Warn, "warn"},   {LogLevel::Info, "info"},
        {LogLevel::Debug, "debug"}, {LogLevel::Trace, "trace"},
    };
    for (const auto& [level, name] : cases) {
        EXPECT_EQ(log_level_wire_name(level), name);
        EXPECT_EQ(parse_log_level(name), level) << name;
    }
}

TEST(LogLevel, RefusesNamesOutsideTheFive) {
    // Upper case and the variant names are not wire values; "off" is a filter word, not a level.
    for (std::string_view text : {"DEBUG", "Debug", "off", "", " info", "warning"}) {
        EXPECT_FALSE(parse_log_level(text).has_value()) << text;
    }
}

TEST(LogLevel, DefaultIsInfoTheThirdVariant) {
    EXPECT_EQ(kDefaultLogLevel, LogLevel::Info);
    EXPECT_EQ(static_cast<int>(LogLevel::Info), 2);
}

}  // namespace
}  // namespace zuno::domain::settings
