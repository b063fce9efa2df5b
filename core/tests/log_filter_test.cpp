/*
 * Checks the text side of logging: how a directive string decides which levels and targets pass,
 * which strings are refused, which string each log level setting turns into, and the exact bytes
 * of the JSON output. A filter is built by the strict parser, which gives nothing if an item is
 * bad, or by the lenient one, which drops bad items, and is then asked about a level and a target.
 * The JSON writer appends to a string its caller owns.
 */
#include <gtest/gtest.h>

#include "logger/directives.hpp"
#include "logger/json_writer.hpp"

namespace zuno::core::logger {
namespace {

using domain::log::Level;

// Every row parses its own filter. With warn,zuno_lib=trace the target zuno_library matches no
// named directive, falls back to the bare warn, and so loses its info line.
TEST(LogFilter, DirectivesMatchAtModulePathBoundaries) {
    struct Case {
        std::string_view directives;
        Level level;
        std::string_view target;
        bool enabled;
        const char* why;
    };
    const Case cases[] = {
        {"info", Level::Info, "anything", true, "a bare level covers every target"},
        {"info", Level::Debug, "anything", false, "and nothing more verbose"},
        {"warn,zuno_lib=trace", Level::Trace, "zuno_lib::app::bootstrap", true,
         "a target covers the targets below it"},
        {"warn,zuno_lib=trace", Level::Trace, "zuno_lib", true, "and itself"},
        {"warn,zuno_lib=trace", Level::Info, "zuno_library", false,
         "a text prefix that is no module boundary"},
        {"info,zuno_lib=debug,zuno_lib::logger=error", Level::Info, "zuno_lib::logger", false,
         "the longest matching target decides"},
        {"info,zuno_lib=debug,zuno_lib::logger=error", Level::Debug, "zuno_lib::app", true,
         "a shorter one still covers its other children"},
        {"zuno_lib=debug", Level::Warn, "zuno_audio", false,
         "without a bare level other targets keep errors only"},
        {"zuno_lib=debug", Level::Error, "zuno_audio", true, "errors still pass"},
        {"zuno_lib", Level::Trace, "zuno_lib::x", true, "a bare target enables every level"},
        {"off", Level::Error, "zuno_lib", false, "off silences everything"},
        {"INFO", Level::Info, "x", true, "level words ignore case"},
    };
    for (const auto& c : cases) {
        auto filter = Filter::parse_strict(c.directives);
        // The filter is dereferenced next, so a refused string has to end the test here.
        ASSERT_TRUE(filter.has_value()) << c.directives;
        EXPECT_EQ(filter->enabled(c.level, c.target), c.enabled) << c.why;
    }
}

TEST(LogFilter, StrictParsingRefusesAnyBadItemLenientSkipsIt) {
    // The first two strings hold no directive at all. In the last one the valid info does not save
    // the string from the item with two equals signs.
    for (std::string_view bad : {"", " , ", "zuno_lib=loud", "=info", "zuno lib=info",
                                 "zuno_lib[span]=debug", "info,zuno_lib=debug=trace"}) {
        EXPECT_FALSE(Filter::parse_strict(bad).has_value()) << bad;
    }
    // The bad item goes as a whole and leaves no rule for zuno_lib, which then falls under the
    // bare debug.
    auto lenient = Filter::parse_lenient("zuno_lib=loud,debug");
    EXPECT_TRUE(lenient.enabled(Level::Debug, "zuno_lib"));
}

TEST(LogFilter, DirectiveTextsOfTheSetting) {
    using domain::LogLevel;
    // Error and warn lower the bare level as well, while debug and trace leave it at info, so only
    // the three named targets grow more verbose.
    const std::pair<LogLevel, std::string_view> cases[] = {
        {LogLevel::Error, "error,zuno_lib=error,zuno_store=error,zuno_domain=error"},
        {LogLevel::Warn, "warn,zuno_lib=warn,zuno_store=warn,zuno_domain=warn"},
        {LogLevel::Info, "info,zuno_lib=info,zuno_store=info,zuno_domain=info"},
        {LogLevel::Debug, "info,zuno_lib=debug,zuno_store=debug,zuno_domain=debug"},
        {LogLevel::Trace, "info,zuno_lib=trace,zuno_store=trace,zuno_domain=trace"},
    };
    for (const auto& [level, text] : cases) {
        EXPECT_EQ(directives_for(level), text);
    }
    EXPECT_EQ(directives_for(LogLevel::Info), kDefaultDirectives);
    // The highest level of any directive counts: trace gives 5 though the bare level is info.
    EXPECT_EQ(Filter::parse_lenient(directives_for(LogLevel::Trace)).max_level(), 5);
    EXPECT_EQ(Filter::parse_lenient(directives_for(LogLevel::Warn)).max_level(), 2);
}

TEST(JsonWriter, MembersInOrderWithRepeatsAndSafeText) {
    std::string out;
    JsonWriter json(out);
    json.begin_object();
    // The writer does not merge or refuse a repeated key; both members come out in call order.
    json.key("message").string("first");
    json.key("message").string("second");
    json.key("nested").begin_object().key("n").number(std::int64_t{-4}).end_object();
    // JSON has no form for NaN, so null is written.
    json.key("nan").number(0.0 / 0.0);
    json.key("ctl").string(std::string("\x1f\x7f\t", 3));
    // A lone 0xc3 opens a two-byte UTF-8 sequence that never ends, so U+FFFD takes its place, the
    // bytes EF BF BD.
    json.key("bad").string("\xc3");
    json.end_object();
    EXPECT_EQ(out,
              "{\"message\":\"first\",\"message\":\"second\",\"nested\":{\"n\":-4},"
              "\"nan\":null,\"ctl\":\"\\u001f\x7f\\t\",\"bad\":\"\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace zuno::core::logger
