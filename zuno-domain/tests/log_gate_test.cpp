/*
 * Checks the level limit that calls pass before they reach the sink, and that installing a sink
 * resets it.
 */
#include <gtest/gtest.h>

#include "zuno/domain/log.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::domain::log {
namespace {

TEST(LogGate, NarrowedGateStopsCallsBeforeTheSink) {
    testing::ScopedRecordingSink sink;
    // Must follow the sink's installation, which would otherwise open the gate again.
    set_max_level(Level::Info);
    debug("zuno_lib::x", "hidden");
    info("zuno_lib::x", "shown");
    EXPECT_FALSE(enabled(Level::Debug, "zuno_lib::x"));
    // An empty level closes the gate even to errors.
    set_max_level(std::nullopt);
    error("zuno_lib::x", "closed");
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "shown");
}

TEST(LogGate, InstallingASinkOpensTheGateAgain) {
    set_max_level(Level::Error);
    testing::ScopedRecordingSink sink;
    trace("zuno_lib::x", "verbose");
    EXPECT_TRUE(sink->has_message("verbose"));
}

}  // namespace
}  // namespace zuno::domain::log
