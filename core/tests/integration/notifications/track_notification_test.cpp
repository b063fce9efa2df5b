// The track-change notification on a real library.db, over a manual clock, the test engine
// link, a fake window and a recording facility: which starts get a notification, the rate
// limit, the texts and the icon.
#include <gtest/gtest.h>

#include <atomic>

#include "covers/picture_fixtures.hpp"
#include "helpers/manual_clock.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/integration/notifications/track_notifications.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::integration::notifications {
namespace {

using namespace std::chrono_literals;

// show() runs on a pool thread while the test thread calls take(), hence the mutex. A refused
// notification is recorded too, so shown lists what was asked for and not what was accepted.
struct RecordingFacility final : NotificationFacility {
    std::mutex mutex;
    std::vector<TrackNotification> shown;
    std::optional<std::string> refuse;
    std::expected<void, std::string> show(const TrackNotification& notification) override {
        const std::lock_guard lock(mutex);
        shown.push_back(notification);
        if (refuse) {
            return std::unexpected(*refuse);
        }
        return {};
    }
    std::vector<TrackNotification> take() {
        const std::lock_guard lock(mutex);
        // Leaves an empty list behind, so each call returns only the notifications since the one
        // before.
        return std::exchange(shown, {});
    }
};

// Follows a track start to its end: start() tells the surface, whose delayed task sleeps on the
// manual clock in a pool thread. pass() moves the clock and waits for the tasks that are due, and
// take() on the facility shows the outcome. No real time has to pass for the delays.
class TrackNotifications : public playback::testing::QueuePlaybackFixture {
  protected:
    TrackNotifications() {
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->local = folder_.path() / "local";
        folders->covers = folders->local / "covers";
        state_->folders = folders;
        state_->store = std::make_shared<const store::Store>(store_);
        state_->catalog = catalog::make_catalog_store(store_);
        state_->engine = engine_.handle;
        state_->covers = std::make_shared<covers::Covers>(folders);
        domain::Settings settings;
        settings.general.notify_on_track_change = true;
        state_->settings = std::make_shared<SettingsService>(store::Store{}, settings);
        app().states().manage(state_);
        host_.app().states().find_or_create<ipc::MainWindowSlot>()->set(window_);
        clock_.set(100'000ms);

        NotificationServices services;
        services.facility = facility_;
        // A plain pointer, so the clock has to outlive the surface that holds the services. The
        // order of the members sees to it: clock_ is declared before surface_ and is therefore
        // destroyed after it.
        services.clock = &clock_;
        services.after = [this](std::chrono::milliseconds delay, std::function<void()> task) {
            // Worked out on the calling thread, before the task is posted. A pool thread that
            // starts late then still sleeps until the right moment, even if the clock has moved on
            // by then.
            const auto deadline = clock_.now() + delay;
            {
                const std::lock_guard lock(deadlines_mutex_);
                deadlines_.push_back(deadline);
            }
            host_.runtime().blocking().post([this, deadline, task = std::move(task)] {
                clock_.sleep_until(deadline);
                task();
                // Raised only after the task has returned. As spawn_blocking below runs its work
                // in place, a notification has already reached the facility when pass() sees the
                // new count.
                ++finished_;
            });
        };
        services.spawn_blocking = [](std::function<void()> work) {
            work();
            return true;
        };
        surface_ = make_track_notifications(app(), std::move(services));
    }

    void change_settings(const std::function<void(domain::Settings&)>& edit) {
        // Edits a copy of the current settings and puts it back whole, so the settings an edit
        // does not name keep their values.
        auto settings = *state_->settings->snapshot();
        edit(settings);
        state_->settings->replace(settings);
    }

    // A track start as the engine report handler makes it: the engine plays the track, the
    // surface is told, and its task goes to sleep on the clock.
    void start(std::int64_t track) {
        // The engine must play the track before the surface is told, because the task compares its
        // track with the one playing when the wait ends.
        engine_plays(track);
        surface_->notify_track(track);
        const auto deadline = clock_.ms() + 800ms;
        // Returns once the task is asleep until exactly 800 ms from now, so whatever the test
        // changes next falls inside the wait. A surface with another delay would fail here. An
        // ASSERT in a helper like this one leaves the helper, not the test.
        ASSERT_TRUE(clock_.wait_for_sleeper(deadline));
    }
    // Moves the clock on, and waits until every task due by then has ended.
    void pass(std::chrono::milliseconds span) {
        const auto target = clock_.ms() + span;
        clock_.set(target);
        // Counts the due deadlines from the start of the test and not only the new ones, because
        // finished_ is never set back either. The two totals can be compared directly.
        int due = 0;
        {
            const std::lock_guard lock(deadlines_mutex_);
            for (const auto& deadline : deadlines_) {
                due += deadline <= zuno::testing::ManualClock::at(target) ? 1 : 0;
            }
        }
        ASSERT_TRUE(zuno::testing::eventually([&] { return finished_.load() >= due; }));
    }

    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<app::FakeWindow> window_ = std::make_shared<app::FakeWindow>();
    std::shared_ptr<RecordingFacility> facility_ = std::make_shared<RecordingFacility>();
    zuno::testing::ManualClock clock_;
    std::mutex deadlines_mutex_;
    std::vector<zuno::testing::ManualClock::TimePoint> deadlines_;
    // Atomic because the pool threads raise it while the test thread polls it.
    std::atomic<int> finished_{0};
    std::shared_ptr<playback::TrackNotificationSurface> surface_;
};

// The starts are 400 ms apart and each waits for 800, so when a task wakes, the engine is already
// on a later track and the task shows nothing. With starts at 0, 400, 800, 1,200 and 1,600 ms,
// only the fifth finds its track still playing, at 2,400 ms.
TEST_F(TrackNotifications, RapidSkipsGiveOneNotificationForTheTrackStillPlaying) {
    const auto ids = add_tracks(5);
    for (auto id : ids) {
        start(id);
        pass(400ms);
    }
    pass(400ms);  // 800 ms after the last start
    // All five tasks have to end before the count means anything. A task still running could add a
    // second notification after the check.
    ASSERT_TRUE(zuno::testing::eventually([&] { return finished_.load() == 5; }));
    const auto shown = facility_->take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "t");
}

// Each change is made after the start and before the wait is over, so the conditions must be read
// when the task wakes and not when the track starts. Of the window states, only visible, focused
// and not minimized together hold the notification back.
TEST_F(TrackNotifications, WhatStopsANotificationWithinTheWait) {
    struct Case {
        const char* why;
        std::function<void()> meanwhile;
        std::size_t shown;
    };
    // Turns an edit into an action for the table. The edit is captured by copy, since the
    // temporary passed in is gone by the time the row runs.
    const auto settings = [this](const std::function<void(domain::Settings&)>& edit) {
        return [this, edit] { change_settings(edit); };
    };
    const Case cases[] = {
        {"nothing changes", [] {}, 1},
        {"paused",
         [this] {
             // Starts from a copy of the current state and changes the status alone. The track
             // stays the same, so this row checks the pause and not a change of track.
             zuno::audio::EngineState paused = *engine_.handle->shared->state.load();
             paused.status = domain::PlaybackStatus::Paused;
             engine_.publish(paused);
         },
         0},
        {"stopped", [this] { engine_plays(std::nullopt); }, 0},
        {"the setting turned off",
         settings([](domain::Settings& s) { s.general.notify_on_track_change = false; }), 0},
        {"a private session",
         settings([](domain::Settings& s) { s.playback.private_session = true; }), 0},
        {"the window in front", [this] { window_->visible = window_->focused = true; }, 0},
        {"the window visible but not focused", [this] { window_->visible = true; }, 1},
        {"the window minimized",
         [this] { window_->visible = window_->focused = window_->minimized = true; }, 1},
        {"the window hidden to the tray", [this] { window_->focused = true; }, 1},
    };
    const auto id = add_track();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        window_->visible = window_->focused = window_->minimized = false;
        change_settings([](domain::Settings& s) {
            s.general.notify_on_track_change = true;
            s.playback.private_session = false;
        });
        // The rows follow each other within about a second of clock time. Without this reset, the
        // notification of one row would hold back that of the next through the rate limit.
        state_->last_notification_at->at.reset();
        start(id);
        c.meanwhile();
        pass(800ms);
        EXPECT_EQ(facility_->take().size(), c.shown);
    }
}

// The gap is cut to whole seconds before it is compared: 3,999 ms counts as 3 and is dropped,
// 4,500 ms counts as 4 and passes. Both notifications come 800 ms after their start, so the gap
// between them equals the gap between the starts.
TEST_F(TrackNotifications, TheRateLimitCountsWholeSecondsFromTheLastOneLetThrough) {
    struct Case {
        const char* why;
        std::chrono::milliseconds apart;
        std::size_t shown;
    };
    const Case cases[] = {
        {"3 s apart: the second is dropped", 3000ms, 1},
        {"3.999 s apart: not 4 whole seconds", 3999ms, 1},
        {"4.5 s apart: both", 4500ms, 2},
    };
    const auto first = add_track();
    const auto second = add_track();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        state_->last_notification_at->at.reset();
        start(first);
        pass(800ms);
        // 800 ms have gone by since the first start, so only the rest is added: for a gap of 3,000
        // ms that is 2,200.
        pass(c.apart - 800ms);
        start(second);
        pass(800ms);
        EXPECT_EQ(facility_->take().size(), c.shown);
        pass(10'000ms);  // the next row starts clear of this one
    }
}

// Whether a text counts as empty is judged without its spaces, but the text shown keeps them: "
// Song " stays as stored, while an album of three spaces is left out together with its dash. A
// missing title or artist is replaced by a text in the language of the settings.
TEST_F(TrackNotifications, TheTitleAndTheBody) {
    struct Case {
        const char* why;
        std::string title, artist, album, language;
        std::string shown_title, body;
    };
    const Case cases[] = {
        {"artist and album", "Song", "Nina", "Blue", "en", "Song", "Nina \u2014 Blue"},
        {"no album: the artist alone", "Song", "Nina", "", "en", "Song", "Nina"},
        {"an album of spaces counts as none", "Song", "Nina", "   ", "en", "Song", "Nina"},
        {"an empty title", "", "Nina", "Blue", "en", "Unknown title", "Nina \u2014 Blue"},
        {"an empty title in Portuguese", " ", "Nina", "", "pt-BR", "T\u00edtulo desconhecido",
         "Nina"},
        {"no artist: the unknown artist with the album", "Song", "", "Blue", "pt-BR", "Song",
         "Artista desconhecido \u2014 Blue"},
        {"texts as stored, untrimmed", " Song ", "Nina", "Blue ", "en", " Song ",
         "Nina \u2014 Blue "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The surface was made before this change, so the language has to be read for each
        // notification and not kept from the start.
        change_settings([&](domain::Settings& s) { s.general.language = c.language; });
        const auto id = add_track(true, c.album, c.artist);
        // The title is written straight into the row after the track has been added. Quoting it
        // keeps the statement valid for any text in the table.
        sql_->exec("UPDATE tracks SET title = " + zuno::testing::sql_quote(c.title) +
                   " WHERE id = " + std::to_string(id));
        state_->last_notification_at->at.reset();
        start(id);
        pass(800ms);
        const auto shown = facility_->take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, c.shown_title);
        EXPECT_EQ(shown[0].body, c.body);
    }
}

TEST_F(TrackNotifications, TheIconIsTheCoversThumbnailAndNoCoverGivesNone) {
    const covers::testing::PictureMaker make;
    auto stored = state_->covers->store_cover_art(make.make("red.jpg", "color=c=red:s=600x600"),
                                                  domain::CoverSource::Embedded);
    ASSERT_TRUE(stored) << stored.error().message();
    const auto with_cover = add_track();
    sql_->exec("UPDATE tracks SET cover_hash = " + zuno::testing::sql_quote(stored->hash) +
               " WHERE id = " + std::to_string(with_cover));
    const auto without = add_track();
    start(with_cover);
    pass(800ms);
    auto shown = facility_->take();
    ASSERT_EQ(shown.size(), 1u);
    // Has to be an ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(shown[0].icon.has_value());
    EXPECT_EQ(*shown[0].icon, state_->folders->covers / stored->hash.substr(0, 32) / "512.jpg");
    EXPECT_TRUE(std::filesystem::is_regular_file(*shown[0].icon));
    // Takes the second start well past the rate limit, so the check after it is about the missing
    // icon and not about a dropped notification.
    pass(5000ms);
    start(without);
    pass(800ms);
    shown = facility_->take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].icon.has_value());
}

// The id -1 has no row in the library, so there is no title to show. That is an ordinary case and
// not an error, so no line may appear under the notifications' own log target; lines of other
// targets are not looked at.
TEST_F(TrackNotifications, AnOpenedFileOutsideTheLibraryGetsNoneAndNoLine) {
    zuno::testing::ScopedRecordingSink sink;
    start(-1);
    pass(800ms);
    EXPECT_TRUE(facility_->take().empty());
    for (const auto& record : sink->records()) {
        EXPECT_NE(record.target, kNotificationsTarget) << record.message;
    }
}

// The time of the last notification is kept even when the facility refuses it, so a failing server
// is not asked again at every track change.
TEST_F(TrackNotifications, ARefusalIsOneDebugLineAndStillStartsAnInterval) {
    facility_->refuse = "the server said no";
    const auto id = add_track();
    zuno::testing::ScopedRecordingSink sink;
    start(id);
    pass(800ms);
    std::vector<std::string> lines;
    for (const auto& record : sink->records()) {
        if (record.target == kNotificationsTarget) {
            EXPECT_EQ(record.level, domain::log::Level::Debug);
            lines.push_back(record.message);
        }
    }
    // Compares the complete list, so a second line about the same refusal would fail as well.
    EXPECT_EQ(lines, std::vector<std::string>{"Could not show the track notification"});
    // From here on the facility would accept a notification, and the refused one is taken off the
    // list. The second comes due 800 ms after the first, which is 0 whole seconds, so only the
    // interval can explain an empty list.
    facility_->refuse.reset();
    facility_->take();
    start(id);
    pass(800ms);
    EXPECT_TRUE(facility_->take().empty()) << "the refused one started the interval";
}

}  // namespace
}  // namespace zuno::core::integration::notifications
