// The cause of a contained parser failure: its display and debug texts.
#include <gtest/gtest.h>

#include <string>

#include "zuno/domain/m3u/contained_panic.hpp"

namespace zuno::domain::m3u {
namespace {

TEST(ContainedPanic, DisplayAndDebugTexts) {
    // The display form is "panicked: " followed by the message unchanged, so an empty message
    // still leaves the prefix and its space. The debug form puts the message in quotes and escapes
    // it.
    const struct {
        const char* reason;
        std::string message;
        std::string display;
        std::string debug;
    } cases[] = {
        {"the message as carried, not quoted, no full stop", "index out of range",
         "panicked: index out of range", R"(ContainedPanic { message: "index out of range" })"},
        {"an empty message", "", "panicked: ", R"(ContainedPanic { message: "" })"},
        {"quotes and line breaks are escaped only in the debug form", "a \"b\"\nc",
         "panicked: a \"b\"\nc", R"(ContainedPanic { message: "a \"b\"\nc" })"},
    };
    for (const auto& c : cases) {
        const ContainedPanic panic{c.message};
        EXPECT_EQ(panic.display(), c.display) << c.reason;
        EXPECT_EQ(panic.debug(), c.debug) << c.reason;
        // Fatal on null, because the next two checks dereference the cause.
        ASSERT_NE(panic.as_cause(), nullptr);
        EXPECT_EQ(panic.as_cause()->text(), c.display) << c.reason;
        // The cause carries the display text and ends the chain: it has no source of its own.
        EXPECT_EQ(panic.as_cause()->source(), nullptr) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::domain::m3u
