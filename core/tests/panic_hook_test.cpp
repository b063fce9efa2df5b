// Each crash runs in a forked child with the hook installed; the parent then reads what the
// child left behind through the start-up check, as the next start would.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "helpers/temp_folder.hpp"
#include "zuno/core/app/panic.hpp"
#include "zuno/core/crash/crash_marker_check.hpp"
#include "zuno/core/logger/logger.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/panic.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/testing/child_process.hpp"

namespace zuno::core::app {
namespace {

namespace fs = std::filesystem;

// What becomes of this exception depends on the caller: leaving a std::thread function it ends in
// std::terminate, while run_contained turns it into a result.
[[noreturn]] void throw_uncaught() noexcept(false) {
    throw std::runtime_error("boom");
}

// An exception that reaches a noexcept boundary calls std::terminate. The crash thus happens here,
// and no handler further up, in the child helper or the test framework, gets to catch it.
void throw_through_noexcept() noexcept {
    throw_uncaught();
}

// A real fault, without undefined behaviour that a sanitizer would stop first.
void write_to_protected_page() {
    // PROT_NONE forbids every access, so the kernel answers the write with SIGSEGV. The volatile
    // access keeps the compiler from dropping a store whose result nobody reads.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Each call takes at least 4 KiB of stack, so a stack of 8 MiB is used up after about 2,000 calls,
// far below the depth limit. Reading pad after the inner call keeps the compiler from turning the
// recursion into a loop that needs no stack.
int recurse_forever(int depth) {
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    if (depth > 1'000'000'000) {
        return 0;
    }
    return recurse_forever(depth + 1) + pad[0];
}

// The views must refer to string literals or other text that outlives the case. The message and
// thread have to match exactly, while the location is only searched for, so a case can name the
// source file without a line number that changes with each edit.
struct CrashCase {
    const char* name;
    std::function<void()> crash;
    int signal;                 // how the child ends
    std::string_view message;   // in the marker
    std::string_view thread;    // in the marker
    std::string_view location;  // a part of the marker's location
};

TEST(PanicHook, EveryUncontainedCrashLeavesOneMarkerThatTheNextStartReports) {
    const CrashCase cases[] = {
        {"uncaught exception on the main thread", [] { throw_through_noexcept(); }, SIGABRT, "boom",
         "main", "<unknown>"},
        {"uncaught exception on an unnamed thread",
         [] { std::thread([] { throw_uncaught(); }).join(); }, SIGABRT, "boom", "<unnamed>",
         "<unknown>"},
        {"uncaught exception on a named thread",
         [] {
             std::thread([] {
                 domain::set_current_thread_name("zuno-blocking-12");
                 throw_uncaught();
             }).join();
         },
         SIGABRT, "boom", "zuno-blocking-12", "<unknown>"},
        {"an uncaught Panic keeps the place where it was raised",
         [] { std::thread([] { domain::panic("the queue index is out of range"); }).join(); },
         SIGABRT, "the queue index is out of range", "<unnamed>", "panic_hook_test.cpp:"},
        {"SIGSEGV raised", [] { std::raise(SIGSEGV); }, SIGSEGV, "fatal signal SIGSEGV", "main",
         "<unknown>"},
        {"a write to a page that may not be written", [] { write_to_protected_page(); }, SIGSEGV,
         "fatal signal SIGSEGV", "main", "<unknown>"},
        {"a stack overflow, handled on the alternate stack", [] { recurse_forever(0); }, SIGSEGV,
         "fatal signal SIGSEGV", "main", "<unknown>"},
        {"abort", [] { std::abort(); }, SIGABRT, "fatal signal SIGABRT", "main", "<unknown>"},
        {"an explicit fatal call", [] { fatal("the queue lost its current entry"); }, SIGABRT,
         "the queue lost its current entry", "main", "panic_hook_test.cpp:"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one crash's marker from being taken for the next one's.
        testing::TempFolder temp;
        auto end = testing::run_in_child([&] {
            // The hook is installed in the child only, so the test process keeps its own handling
            // of signals and std::terminate.
            install_panic_hook(temp.path(), "0.1.6");
            c.crash();
        });
        EXPECT_TRUE(end.signaled) << c.name;
        // The hook writes the marker but does not swallow the crash: a SIGSEGV must still end the
        // child as SIGSEGV, not as an abort or a normal exit.
        EXPECT_EQ(end.signal, c.signal) << c.name;
        ASSERT_TRUE(fs::exists(temp / "crash-marker.json")) << c.name;
        // The marker has to be read before the check below, which moves it away; the copy is
        // compared with last-crash.json at the end.
        auto marker = testing::read_file(temp / "crash-marker.json");
        EXPECT_EQ(marker.front(), '{') << c.name;
        EXPECT_EQ(marker.back(), '}') << c.name << ": no line break at the end";

        auto check = crash::check_crash_marker(temp.path());
        ASSERT_TRUE(check.report.has_value()) << c.name;
        EXPECT_TRUE(check.pending);
        EXPECT_EQ(check.report->message, c.message) << c.name;
        EXPECT_EQ(check.report->thread, c.thread) << c.name;
        EXPECT_NE(check.report->location.find(c.location), std::string::npos) << c.name;
        EXPECT_EQ(check.report->version, "0.1.6");
        EXPECT_TRUE(check.report->timestamp.ends_with("+00:00")) << check.report->timestamp;
        EXPECT_NE(check.report->backtrace.find("   0: "), std::string::npos)
            << c.name << ":\n"
            << check.report->backtrace;
        EXPECT_FALSE(fs::exists(temp / "crash-marker.json"));
        EXPECT_EQ(testing::read_file(temp / "last-crash.json"), marker) << c.name;
    }
}

TEST(PanicHook, AContainedThrowLeavesNoMarkerAndTheProcessGoesOn) {
    testing::TempFolder temp;
    auto end = testing::run_in_child([&] {
        install_panic_hook(temp.path(), "0.1.6");
        auto result = domain::run_contained([] { throw_uncaught(); });
        // The exit code carries the result out of the child: 0 when the throw was contained as an
        // error, 3 when a value came back. _Exit skips the exit handlers and static destructors
        // the child inherited from the test process.
        std::_Exit(result.has_value() ? 3 : 0);
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_FALSE(fs::exists(temp / "crash-marker.json"));
    EXPECT_FALSE(crash::check_crash_marker(temp.path()).report.has_value());
}

TEST(PanicHook, TheCrashIsLoggedAndAnUnwritableFolderStillEndsTheProcess) {
    testing::TempFolder temp;
    // Nothing can be created below a regular file, not even by root, so the write fails whatever
    // rights the test runs with.
    testing::write_file(temp / "not-a-folder", "a regular file where the crash folder should be");
    auto end = testing::run_in_child([&] {
        std::freopen("/dev/null", "w", stdout);
        // The guard's destructor never runs, because the process aborts while this frame is still
        // alive. The lines searched for below must therefore reach the disk without it.
        auto guard = logger::init_logger(temp / "logs");
        install_panic_hook(temp / "not-a-folder", "0.1.6");
        throw_through_noexcept();
    });
    EXPECT_TRUE(end.signaled);
    std::string log;
    // The log file's name is not assumed; whatever lies in the folder is joined and searched.
    for (const auto& e : fs::directory_iterator(temp / "logs")) {
        log += testing::read_file(e.path());
    }
    // The record has two fields named message, first the log text and then the exception's text. A
    // JSON parser may keep only one of them, so the raw text is searched.
    EXPECT_NE(log.find(R"j("fields":{"message":"Zuno panicked","message":"boom","location":)j"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Could not write the crash marker"), std::string::npos) << log;
    EXPECT_NE(log.find(R"j("target":"zuno_lib::app::panic")j"), std::string::npos);
}

}  // namespace
}  // namespace zuno::core::app
