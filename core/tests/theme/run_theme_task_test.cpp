// The theme task rule in its two forms: the work's own answer, and the command's code with "The
// theme task failed" when the work throws or the pool takes no more work.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "zuno/core/commands/theme/run_theme_task.hpp"

namespace zuno::core::ipc {
namespace {

using Answer = std::expected<int, domain::AppError>;

struct TaskCase {
    const char* why;
    bool throws;
    bool pool_stopped;
    // When set, it is the number the work returns, and expect_answer then leaves `cause` unread.
    std::optional<int> answer;  // none: the task failure
    // Text that must appear in the error's source chain. It is empty for the stopped pool, where
    // the work never ran and so threw nothing to look for.
    std::string cause;
};

const TaskCase kTaskCases[] = {
    {"the work answers", false, false, 7, ""},
    {"the work throws", true, false, std::nullopt, "disk on fire"},
    {"the pool has stopped", false, true, std::nullopt, ""},
};

Answer work_for(const TaskCase& c) {
    if (c.throws)
        throw std::runtime_error("disk on fire");
    return 7;
}

// Both forms are held to the same expectations here, so they cannot drift apart. An ASSERT leaves
// only this function, and the calling loop goes on with the next case.
void expect_answer(const TaskCase& c, const Answer& answer) {
    if (c.answer) {
        ASSERT_TRUE(answer) << c.why;
        EXPECT_EQ(*answer, *c.answer) << c.why;
        return;
    }
    ASSERT_FALSE(answer) << c.why;
    EXPECT_EQ(answer.error().code(), "THEME_SAVE_FAILED") << c.why;
    EXPECT_EQ(answer.error().message(), "The theme task failed") << c.why;
    EXPECT_EQ(answer.error().severity(), domain::Severity::High) << c.why;
    EXPECT_FALSE(answer.error().context()) << c.why;
    if (!c.cause.empty()) {
        EXPECT_NE(answer.error().source_chain_text().find(c.cause), std::string::npos) << c.why;
    }
}

TEST(RunThemeTask, TheWaitingForm) {
    for (const auto& c : kTaskCases) {
        // A new pool for each case, because one that has been shut down takes no more work.
        runtime::BlockingPool pool;
        if (c.pool_stopped)
            pool.shutdown(std::chrono::seconds(1));
        expect_answer(c, run_theme_task(pool, "THEME_SAVE_FAILED", [&c] { return work_for(c); }));
    }
}

TEST(RunThemeTask, ThePostedFormWithItsCompletion) {
    for (const auto& c : kTaskCases) {
        runtime::BlockingPool pool;
        if (c.pool_stopped)
            pool.shutdown(std::chrono::seconds(1));
        // The completion must be called once in all three cases, even when the pool refuses the
        // work: with no call the get() below would wait forever, and a second set_value would
        // throw.
        std::promise<Answer> completed;
        post_theme_task(
            pool, "THEME_SAVE_FAILED", [&c] { return work_for(c); },
            std::function<void(Answer)>(
                [&completed](Answer answer) { completed.set_value(std::move(answer)); }));
        expect_answer(c, completed.get_future().get());
    }
}

}  // namespace
}  // namespace zuno::core::ipc
