#include "app/held_on_main.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zuno/core/runtime/headless_main_thread.hpp"

namespace zuno::core::app {
namespace {

// Records the thread each copy's last owner released it on.
struct ReleaseLog {
    std::vector<std::thread::id> on;
};

struct WatchedObject {
    std::shared_ptr<int> token;
    ReleaseLog* released = nullptr;
    WatchedObject(ReleaseLog& where) : token(std::make_shared<int>(0)), released(&where) {}
    WatchedObject(WatchedObject&&) = default;
    WatchedObject& operator=(WatchedObject&&) = default;
    ~WatchedObject() {
        if (token)
            released->on.push_back(std::this_thread::get_id());
    }
};

using WatchedHolds = HeldOnMain<WatchedObject>;

// One call the way the web shell makes it: the object kept on the main thread, a callback that
// carries its number and the ticket, answered (or not) on a worker, the worker's copies of the
// callback dropped before or after the main thread has run the answer.
struct HeldCase {
    const char* name;
    bool answered;
    bool worker_drops_last;  // the worker lets go of its callback after the main thread ran
    bool holds_gone_first;   // the keeper goes away before the answer arrives
};

TEST(HeldOnMain, KeptObjectsAreReleasedOnTheMainThreadWhateverThreadAnswersOrDropsTheCall) {
    const HeldCase cases[] = {
        {"answered, the worker drops its callback before the main thread runs", true, false, false},
        {"answered, the worker drops its callback after the main thread ran", true, true, false},
        {"never answered, dropped on the worker", false, true, false},
        {"answered after the keeper has gone", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::HeadlessMainThread main;
        ReleaseLog released;
        auto holds = std::make_shared<WatchedHolds>();
        const auto id = holds->hold(WatchedObject(released));
        std::weak_ptr<WatchedHolds> weak = holds;
        int answers = 0;
        std::function<void(int)> callback;
        {
            auto ticket = forget_when_dropped(main, weak, id);
            callback = [weak, &main, &answers, id, ticket](int) {
                main.run_on_main([weak, &answers, id] {
                    if (auto kept = weak.lock()) {
                        if (auto taken = kept->take(id))
                            ++answers;
                    }
                });
            };
        }
        if (c.holds_gone_first)
            holds.reset();
        std::promise<void> asked, ran;
        auto main_ran = ran.get_future();
        std::thread worker([&, own = std::move(callback)]() mutable {
            if (c.answered)
                own(1);
            if (!c.worker_drops_last)
                own = nullptr;
            asked.set_value();
            if (c.worker_drops_last)
                main_ran.wait();
            own = nullptr;
        });
        asked.get_future().wait();
        main.run_pending();
        ran.set_value();
        worker.join();
        // What the worker's last copy of the ticket queued runs on the main thread now.
        main.run_pending();
        if (holds) {
            EXPECT_EQ(holds->size(), 0u);
        }
        EXPECT_EQ(answers, c.answered && !c.holds_gone_first ? 1 : 0);
        ASSERT_EQ(released.on.size(), 1u);
        EXPECT_EQ(released.on.front(), std::this_thread::get_id());
    }
}

TEST(HeldOnMain, EachNumberHandsOutItsObjectOnce) {
    HeldOnMain<std::string> holds;
    const auto first = holds.hold("a");
    const auto second = holds.hold("b");
    EXPECT_NE(first, second);
    EXPECT_EQ(holds.take(second), std::optional<std::string>("b"));
    EXPECT_EQ(holds.take(second), std::nullopt);
    EXPECT_EQ(holds.take(first), std::optional<std::string>("a"));
    EXPECT_EQ(holds.size(), 0u);
}

}  // namespace
}  // namespace zuno::core::app
