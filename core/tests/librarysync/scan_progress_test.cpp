// The progress reporter of a full scan on a manual clock: the 100 ms throttle, the calls that
// always pass, the switch that silences it and a clock that goes backwards.
#include <gtest/gtest.h>

#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/scan_progress.hpp"

namespace zuno::core::librarysync {
namespace {

using domain::ScanPhase;
using std::chrono::milliseconds;
using testing::ManualClock;
using testing::RecordingEventSink;

// One report and whether it must reach the sink. The advances add up: 0, 40 and 40 put the calls
// at 0, 40 and 80 ms.
struct Call {
    milliseconds at;  // clock advance before the call
    std::uint64_t processed;
    std::uint64_t total;
    bool force;
    bool emitted;
    const char* reason;
};

// Plays the calls against one new reporter, so the throttle starts afresh with every list.
void run_calls(const std::vector<Call>& calls, bool announce = true) {
    auto sink = std::make_shared<RecordingEventSink>();
    ManualClock clock;
    ScanProgressReporter reporter(sink, announce, clock);
    std::size_t expected = 0;
    for (const Call& call : calls) {
        clock.advance(call.at);
        reporter.report_scan_progress(ScanPhase::Reading, call.processed, call.total, call.force);
        expected += call.emitted ? 1 : 0;
        // The total is compared after every call, so an event too many shows at the call that
        // caused it. ASSERT leaves the function, since all later totals would be off as well.
        ASSERT_EQ(sink->progress().size(), expected) << call.reason;
        if (call.emitted) {
            EXPECT_EQ(sink->progress().back().processed, call.processed);
            EXPECT_EQ(sink->progress().back().total, call.total);
        }
    }
}

TEST(ScanProgressReporter, ThrottlesToOneEventPer100ms) {
    // The third call comes at 80 ms, inside the window, and passes only because the work is
    // complete.
    run_calls({
        {milliseconds(0), 1, 10, false, true, "the first call: nothing emitted before"},
        {milliseconds(40), 2, 10, false, false, "40 ms after the last event"},
        {milliseconds(40), 10, 10, false, true, "processed equals total"},
    });
    // The forced event at 1 ms restarts the window. The call at 100 ms is held back though the
    // first event is 100 ms old, and the one at 101 ms passes.
    run_calls({
        {milliseconds(0), 1, 10, false, true, "first"},
        {milliseconds(1), 1, 10, true, true, "a forced call 1 ms later"},
        {milliseconds(99), 2, 10, false, false, "99 ms after the forced one"},
        {milliseconds(1), 3, 10, false, true, "100 ms after it"},
    });
}

TEST(ScanProgressReporter, ADisabledReporterNeverEmits) {
    run_calls(
        {
            {milliseconds(0), 0, 0, true, false, "forced"},
            {milliseconds(500), 5, 5, false, false, "complete"},
            {milliseconds(500), 1, 5, false, false, "plain"},
        },
        false);
}

TEST(ScanProgressReporter, AClockGoingBackwardsCountsAsNoTime) {
    auto sink = std::make_shared<RecordingEventSink>();
    ManualClock clock;
    ScanProgressReporter reporter(sink, true, clock);
    reporter.report_scan_progress(ScanPhase::Reading, 1, 10, false);
    clock.advance(-std::chrono::seconds(5));
    reporter.report_scan_progress(ScanPhase::Reading, 2, 10, false);
    EXPECT_EQ(sink->progress().size(), 1u) << "time that went backwards is not 100 ms";
    // The clock now stands 50 ms after the first event. Had the second call moved the reference
    // back, 5050 ms would have passed and an event would be due.
    clock.advance(std::chrono::seconds(5) + milliseconds(50));
    reporter.report_scan_progress(ScanPhase::Reading, 3, 10, false);
    EXPECT_EQ(sink->progress().size(), 1u) << "measured from the later instant the clock was at";
}

}  // namespace
}  // namespace zuno::core::librarysync
