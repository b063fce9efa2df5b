/*
 * Exercises run_contained, which turns an exception from the callable it is given into a failed
 * result with a message and a location, and logs one error record for it. The tests throw inside,
 * outside and after a guard, in nested guards and on other threads, then compare the returned
 * result with the records held by a ScopedRecordingSink, which is created before the guarded call.
 * contained_depth tells how many guards the current thread is inside and has to return to zero.
 * Two tests derive the expected location from __LINE__, so their statements must stay on adjacent
 * lines. The last test checks capture_backtrace by itself.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "zuno/domain/backtrace.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/panic.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::domain {
namespace {

TEST(Contained, ThrowBecomesFailureAndLogLine) {
    testing::ScopedRecordingSink sink;
    // The body only throws, so its return type would be deduced as void; naming int makes this the
    // value-returning form of the guard.
    auto result = run_contained([]() -> int { throw std::runtime_error("bad atom size"); });
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, "bad atom size");
    EXPECT_NE(result.error().location.find("contained_test.cpp:"), std::string::npos);
    auto records = sink->records();
    // Fatal on purpose: records[0] below would be out of range if nothing had been logged.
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
        // Depth counts the guards around the running code: 1 here, 2 in the inner callable, 1
        // again once the inner guard has caught the int. The inner failure stays in its own
        // result, so the outer callable still returns 7.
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
    // With no guard on the stack the exception reaches the caller with its type intact, and the
    // depth is untouched.
    EXPECT_THROW(([] { throw std::logic_error("outside"); })(), std::logic_error);
    EXPECT_EQ(contained_depth(), 0u);
}

}  // namespace
}  // namespace zuno::domain

namespace zuno::domain {
namespace {

// Returns the text of the first field with that name, or an empty string when there is none. The
// field must hold a std::string, since std::get throws std::bad_variant_access for another
// alternative.
std::string field_text(const log::Record& record, std::string_view name) {
    for (const auto& field : record.fields) {
        if (field.name == name) {
            return std::get<std::string>(field.value);
        }
    }
    return {};
}

TEST(ContainedOrigin, PanicReportsWhereItWasRaised) {
    testing::ScopedRecordingSink sink;
    // Names the line directly below, so nothing may be inserted between the two statements.
    const unsigned raised_on = __LINE__ + 1;
    auto result = run_contained([] { panic("frame header out of range"); });
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, "frame header out of range");
    // The closing colon makes the whole line number match: 12 is not found in 120.
    const std::string suffix = "contained_test.cpp:" + std::to_string(raised_on) + ":";
    EXPECT_NE(result.error().location.find(suffix), std::string::npos) << result.error().location;
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    // The log line and the returned error must give the same location, so either one leads to the
    // same place.
    EXPECT_EQ(field_text(records[0], "location"), result.error().location);
    const auto backtrace = field_text(records[0], "backtrace");
    EXPECT_NE(backtrace.find("   0: "), std::string::npos) << "numbered frames";
    EXPECT_NE(backtrace.find("contained_test.cpp"), std::string::npos)
        << "source locations where known:\n"
        << backtrace;
    EXPECT_EQ(backtrace.find("capture_backtrace"), std::string::npos)
        << "the capture's own frames are left out:\n"
        << backtrace;
}

TEST(ContainedOrigin, OtherExceptionsReportTheGuardSite) {
    testing::ScopedRecordingSink sink;
    // For an exception not raised through panic, the expected location is the run_contained call.
    // As above, the guarded call has to stay on the very next line.
    const unsigned guard_on = __LINE__ + 1;
    auto result = run_contained([]() -> int { throw std::out_of_range("bad index"); });
    ASSERT_FALSE(result.has_value());
    EXPECT_NE(result.error().location.find("contained_test.cpp:" + std::to_string(guard_on) + ":"),
              std::string::npos)
        << result.error().location;
}

TEST(ContainedPayload, MessageRule) {
    testing::ScopedRecordingSink sink;
    // std::function gives the differently typed lambdas one type, so a single loop can run them.
    // Standard exceptions give their what() text, thrown strings give themselves, and other
    // payloads share one placeholder.
    const struct {
        std::function<void()> raise;
        const char* message;
        const char* reason;
    } cases[] = {
        {[] { throw std::runtime_error("owned text"); }, "owned text", "a standard exception"},
        {[] { throw std::string("thrown string"); }, "thrown string", "an owned text payload"},
        {[] { throw "fixed text"; }, "fixed text", "a fixed text payload"},
        {[] { throw 3.5; }, "<non-string panic payload>", "not text"},
        {[] { throw std::vector<int>{1}; }, "<non-string panic payload>", "not text either"},
    };
    for (const auto& c : cases) {
        auto result = run_contained(c.raise);
        ASSERT_FALSE(result.has_value()) << c.reason;
        EXPECT_EQ(result.error().message, c.message) << c.reason;
    }
    EXPECT_EQ(sink->records().size(), std::size(cases)) << "one log line per contained throw";
}

TEST(ContainedThreads, DepthAndThreadNameArePerThread) {
    testing::ScopedRecordingSink sink;
    // Starts at a value no depth here reaches, so reading 0 later proves that the other thread
    // stored it.
    std::uint32_t seen_in_other_thread = 99;
    // This guard is active on the outer thread while the inner thread runs; the inner thread still
    // needs its own, because an exception leaving a std::thread function calls std::terminate.
    run_contained([&] {
        std::thread other([&] {
            seen_in_other_thread = contained_depth();
            set_current_thread_name("zuno-blocking-3");
            (void)run_contained([] { throw std::runtime_error("named"); });
        });
        // Joining before the lambda returns orders the write to seen_in_other_thread before the
        // read below, and keeps the captured local alive while the thread uses it.
        other.join();
    });
    EXPECT_EQ(seen_in_other_thread, 0u) << "a guard on one thread does not cover another";
    // Started only after the first thread has been joined, which fixes the record order that the
    // indexes 0 and 1 below depend on.
    std::thread unnamed([] { (void)run_contained([] { throw std::runtime_error("unnamed"); }); });
    unnamed.join();
    auto records = sink->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(field_text(records[0], "thread"), "zuno-blocking-3");
    EXPECT_EQ(field_text(records[1], "thread"), "<unnamed>");
}

TEST(ContainedScopeOnly, ThrowAfterTheGuardEndsIsNotCaught) {
    testing::ScopedRecordingSink sink;
    auto attempt = [] {
        auto ok = run_contained([] { return 1; });
        EXPECT_TRUE(ok.has_value());
        throw std::logic_error("after the guard");
    };
    EXPECT_THROW(attempt(), std::logic_error);
    EXPECT_EQ(contained_depth(), 0u);
    EXPECT_TRUE(sink->records().empty()) << "nothing contained, nothing logged";
}

TEST(ContainedCancellation, ThreadCancellationIsNotSwallowed) {
    // Cancelling a thread unwinds it with a special exception; a guard that kept it would
    // abort the process.
    pthread_t thread;
    std::atomic<bool> inside{false};
    // Captures nothing, so it converts to the plain function pointer pthread_create takes; the
    // flag travels through the void* argument instead.
    auto body = [](void* flag) -> void* {
        (void)run_contained([flag] {
            static_cast<std::atomic<bool>*>(flag)->store(true);
            while (true) {
                ::usleep(1000);  // a cancellation point
            }
        });
        return nullptr;
    };
    ASSERT_EQ(::pthread_create(&thread, nullptr, body, &inside), 0);
    while (!inside.load()) {
        std::this_thread::yield();  // cancelled only once it runs inside the guard
    }
    ASSERT_EQ(::pthread_cancel(thread), 0);
    void* result = nullptr;
    ASSERT_EQ(::pthread_join(thread, &result), 0);
    // The body returns nullptr if the guard ever hands control back, so PTHREAD_CANCELED shows
    // that the unwinding passed through the guard to the end of the thread.
    EXPECT_EQ(result, PTHREAD_CANCELED);
}

TEST(Backtrace, NamesTheCallingFunction) {
    // TestBody is the method the TEST macro generates around this code, so frame 0 must be the
    // direct caller of capture_backtrace.
    const auto text = capture_backtrace();
    EXPECT_TRUE(text.starts_with("   0: TestBody\n")) << text;
    EXPECT_NE(text.find("contained_test.cpp:"), std::string::npos) << text;
    EXPECT_NE(text.find("testing::"), std::string::npos)
        << "frames without debug information are named from the symbol table:\n"
        << text;
}

}  // namespace
}  // namespace zuno::domain
