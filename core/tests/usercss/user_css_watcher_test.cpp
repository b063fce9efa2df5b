// The stylesheet folder watcher on a real inotify over temporary folders, with the headless
// host's recording delivery: one event per burst and never before its quiet time (judged from
// the delivery's timestamps), what counts and what does not, a `css` folder that is removed and
// made again or moved away and back, a start without it, a save through the program, and the
// watch limit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "zuno/core/commands/usercss/user_css_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/usercss/user_css_watcher.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::usercss {
namespace {

namespace stdfs = std::filesystem;
using WatchClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kCssQuiet = milliseconds(150);
// Between two bursts that must stay apart: well over the quiet time.
constexpr auto kBurstsApart = milliseconds(300);

// An editor's save of the whole file in place.
void save_in_place(const stdfs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class UserCssWatcherTest : public ::testing::Test {
  protected:
    UserCssWatcherTest() {
        stdfs::create_directories(config_ / "css/themes");
        stdfs::create_directories(config_ / "themes");
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = config_;
        state_ = std::make_shared<UserCssState>(folders, std::make_shared<std::atomic<bool>>());
    }
    ~UserCssWatcherTest() override { stop(); }

    void start() {
        const auto started = start_user_css_watcher(*state_, host_.app());
        ASSERT_TRUE(started.has_value()) << started.error();
    }
    // Drops the watcher: both threads end, a burst still pending is sent first.
    void stop() {
        std::lock_guard lock(state_->watcher_lock);
        state_->watcher.reset();
    }

    // When each appearance:changed was handed over, since the last call.
    std::vector<WatchClock::time_point> taken() {
        std::vector<WatchClock::time_point> out;
        for (const auto& event : host_.take_events())
            if (event.name == "appearance:changed")
                out.push_back(event.sent_at);
        return out;
    }
    // Waits for the event of a change made at `since`, and gives every event so far.
    std::vector<WatchClock::time_point> after(WatchClock::time_point since) {
        std::vector<WatchClock::time_point> seen;
        EXPECT_TRUE(testing::eventually([&] {
            for (auto at : taken())
                seen.push_back(at);
            return !seen.empty() && seen.back() >= since;
        })) << "no event after the change";
        return seen;
    }
    // A change that counts, made once everything before it has settled: its event must be the
    // only one, and come no earlier than its quiet time.
    void expect_only_the_sentinel_counts(const char* why) {
        SCOPED_TRACE(why);
        std::this_thread::sleep_for(kBurstsApart);
        const auto since = WatchClock::now();
        save_in_place(config_ / "css/custom.css", "sentinel{}");
        const auto seen = after(since);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_GE(seen[0] - since, kCssQuiet);
    }

    testing::TempFolder root_;
    stdfs::path config_ = root_ / "zuno";
    ipc::HeadlessHost host_;
    std::shared_ptr<UserCssState> state_;
};

TEST_F(UserCssWatcherTest, ABurstOfWritesGivesOneEventAfterTheLastOnesQuietTime) {
    start();
    // Five writes 20 ms apart are one burst only if none of the gaps grew near the quiet time;
    // on a loaded machine a sleep can, and then the try proves nothing and is made again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // `first` is taken before the first write, `last_began` just before the last one
        // starts: the watcher can only have seen the last write after `last_began`.
        WatchClock::time_point first;
        WatchClock::time_point last_began;
        WatchClock::time_point last_ended;
        bool burst = true;
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                std::this_thread::sleep_for(milliseconds(20));
            const auto before = WatchClock::now();
            if (i > 0 && before - last_ended >= kCssQuiet / 2)
                burst = false;
            if (i == 0)
                first = before;
            save_in_place(config_ / "css/custom.css", "a{order:" + std::to_string(i) + "}");
            last_began = before;
            last_ended = WatchClock::now();
            if (last_ended - before >= kCssQuiet / 2)
                burst = false;
        }
        if (!burst) {
            std::this_thread::sleep_for(kBurstsApart);
            (void)taken();
            continue;
        }
        const auto seen = after(last_ended);
        stop();  // a second event would be sent now at the latest
        std::size_t events = 0;
        for (auto at : seen)
            events += at >= first ? 1 : 0;
        for (auto at : taken())
            events += at >= first ? 1 : 0;
        ASSERT_EQ(events, 1u);
        EXPECT_GE(seen.back() - last_began, kCssQuiet);
        return;
    }
    GTEST_SKIP() << "the machine never made five writes within the quiet time";
}

TEST_F(UserCssWatcherTest, OnlyWritesBelowCssCount) {
    start();
    struct Case {
        const char* reason;
        void (*change)(const stdfs::path& config);
        bool counts;
    };
    const Case cases[] = {
        {"a theme's sheet in css/themes",
         [](const stdfs::path& config) { save_in_place(config / "css/themes/rirev.css", "t{}"); },
         true},
        {"a new folder below css, and a file in it",
         [](const stdfs::path& config) {
             stdfs::create_directories(config / "css/themes/extra");
             save_in_place(config / "css/themes/extra/x.css", "x{}");
         },
         true},
        {"a theme file in themes/",
         [](const stdfs::path& config) { save_in_place(config / "themes/mine.toml", "id = 1"); },
         false},
        {"the window layout",
         [](const stdfs::path& config) { save_in_place(config / "window-layout.json", "{}"); },
         false},
        {"opening and reading a sheet",
         [](const stdfs::path& config) {
             std::ifstream in(config / "css/custom.css");
             std::string text;
             std::getline(in, text);
             for (const auto& entry : stdfs::directory_iterator(config / "css"))
                 (void)entry;
         },
         false},
    };
    const auto started = WatchClock::now();
    save_in_place(config_ / "css/custom.css", "start{}");
    after(started);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::this_thread::sleep_for(kBurstsApart);
        const auto since = WatchClock::now();
        c.change(config_);
        if (c.counts) {
            const auto seen = after(since);
            EXPECT_EQ(seen.size(), 1u);
        } else {
            expect_only_the_sentinel_counts(c.reason);
        }
    }
}

TEST_F(UserCssWatcherTest, ACssFolderRemovedAndMadeAgainIsWatchedAgain) {
    start();
    // Each wait is for an event sent after the clock was read before the change: the event can
    // be sent before a clock read after it on a loaded machine.
    const auto removed = WatchClock::now();
    stdfs::remove_all(config_ / "css");
    after(removed);
    std::this_thread::sleep_for(kBurstsApart);
    // As `mkdir -p css/themes` and an editor's save right after it.
    auto since = WatchClock::now();
    stdfs::create_directories(config_ / "css/themes");
    save_in_place(config_ / "css/themes/rirev.css", "t{}");
    EXPECT_EQ(after(since).size(), 1u);
    // Later edits, in css and in the css/themes made before its parent was watched.
    for (const char* name : {"css/custom.css", "css/themes/rirev.css"}) {
        SCOPED_TRACE(name);
        std::this_thread::sleep_for(kBurstsApart);
        since = WatchClock::now();
        save_in_place(config_ / name, "later{}");
        EXPECT_EQ(after(since).size(), 1u);
    }
}

TEST_F(UserCssWatcherTest, ACssFolderMovedAwayAndBackIsWatchedUnderItsName) {
    start();
    const auto moved = WatchClock::now();
    stdfs::rename(config_ / "css", config_ / "css.old");
    after(moved);
    // Under its other name it is not the stylesheet folder.
    save_in_place(config_ / "css.old/custom.css", "away{}");
    std::this_thread::sleep_for(kBurstsApart);
    EXPECT_TRUE(taken().empty());
    auto since = WatchClock::now();
    stdfs::rename(config_ / "css.old", config_ / "css");
    EXPECT_EQ(after(since).size(), 1u);
    for (const char* name : {"css/custom.css", "css/themes/rirev.css"}) {
        SCOPED_TRACE(name);
        std::this_thread::sleep_for(kBurstsApart);
        since = WatchClock::now();
        save_in_place(config_ / name, "back{}");
        EXPECT_EQ(after(since).size(), 1u);
    }
}

TEST_F(UserCssWatcherTest, AStartWithoutCssWatchesItOnceItIsMade) {
    stdfs::remove_all(config_ / "css");
    start();
    auto since = WatchClock::now();
    stdfs::create_directories(config_ / "css");
    save_in_place(config_ / "css/custom.css", "new{}");
    EXPECT_EQ(after(since).size(), 1u);
    std::this_thread::sleep_for(kBurstsApart);
    since = WatchClock::now();
    save_in_place(config_ / "css/custom.css", "edited{}");
    EXPECT_EQ(after(since).size(), 1u);
}

TEST_F(UserCssWatcherTest, AStartReplacesTheWatcherThereAndAWatchLimitFailsTheStart) {
    start();
    const auto first = state_->watcher;
    start();
    EXPECT_NE(state_->watcher, first);

    // The configuration folder takes the one watch; `css` is over the limit.
    stop();
    const auto limited = start_user_css_watcher(*state_, host_.app(), UserCssWatchOptions{1});
    ASSERT_FALSE(limited.has_value());
    EXPECT_NE(limited.error().find(std::make_error_code(std::errc::no_space_on_device).message()),
              std::string::npos)
        << limited.error();
    EXPECT_EQ(state_->watcher, nullptr);
}

// A save through the program: the command's own event at once, the watcher's after its quiet
// time.
TEST_F(UserCssWatcherTest, ASaveThroughTheProgramGivesItsOwnEventAndThenTheWatchers) {
    auto app_state = std::make_shared<ipc::AppState>();
    app_state->folders = state_->folders;
    app_state->user_css = state_;
    app_state->settings = std::make_shared<SettingsService>(store::Store{}, domain::Settings{});
    host_.app().states().manage(app_state);
    ipc::register_user_css_commands(host_.router(), host_.runtime().blocking());
    start();
    const auto asked = WatchClock::now();
    const auto saved =
        host_.invoke("user_css_save", nlohmann::json{{"scope", "global"}, {"text", "saved{}"}});
    const auto answered = WatchClock::now();
    ASSERT_TRUE(saved.resolved()) << saved.json;
    std::vector<WatchClock::time_point> seen;
    ASSERT_TRUE(testing::eventually([&] {
        for (auto at : taken())
            seen.push_back(at);
        return seen.size() >= 2;
    }));
    stop();
    for (auto at : taken())
        seen.push_back(at);
    EXPECT_GE(seen[0], asked);
    EXPECT_LE(seen[0], answered);
    // The file's changes all came after the call was made: the watcher waited its quiet time
    // from there. A save whose steps (temporary file, flush, rename) spread over more than the
    // quiet time on a slow disk is seen as two bursts, which is right.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i] - asked, kCssQuiet) << "watcher event " << i;
}

}  // namespace
}  // namespace zuno::core::usercss
