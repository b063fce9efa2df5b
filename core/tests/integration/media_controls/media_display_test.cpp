// The now-playing display over recording controls: the reports carry the monotonic time, and
// the description tasks run when the test says.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "covers/picture_fixtures.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/integration/media_controls/install_media_controls.hpp"
#include "zuno/core/integration/media_controls/media_controls_state.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::integration::media_controls {
namespace {

using domain::PlaybackStatus;

// Keeps one common list of call names for order and count, and separate lists of the values
// written. A volume write leaves only its name, not its value.
struct FakeControls : MediaControls {
    std::vector<std::string> calls;
    std::vector<PlaybackDisplay> playbacks;
    std::vector<TrackDescription> descriptions;
    int refuse_descriptions = 0;  // how many descriptions in a row are refused

    std::expected<void, std::string> set_playback(const PlaybackDisplay& playback) override {
        calls.push_back("status");
        playbacks.push_back(playback);
        return {};
    }
    std::expected<void, std::string> set_description(const TrackDescription& d) override {
        calls.push_back("describe");
        // A refused description is listed in calls but not in descriptions, so the first counts
        // attempts and the second successes. With refuse_descriptions at 1, the first attempt
        // fails and the next one is stored.
        if (refuse_descriptions > 0) {
            --refuse_descriptions;
            return std::unexpected("refused");
        }
        descriptions.push_back(d);
        return {};
    }
    std::expected<void, std::string> clear_description() override {
        calls.push_back("clear");
        return {};
    }
    std::expected<void, std::string> set_volume(double) override {
        calls.push_back("volume");
        return {};
    }
};

domain::TrackRowDto row(std::int64_t id, std::string title, std::string artist, std::string album,
                        std::string cover, std::int64_t duration_ms) {
    domain::TrackRowDto r;
    r.id = id;
    r.title = std::move(title);
    r.artist = std::move(artist);
    r.album = std::move(album);
    r.cover_hash = std::move(cover);
    r.duration_ms = duration_ms;
    return r;
}

// Drives a MediaControlsState by hand: report() feeds engine states in, describe_track() leaves a
// task in tasks_, and run_task() runs it when the test chooses. What reaches the system is read
// from controls_.
class MediaDisplay : public ::testing::Test {
  protected:
    MediaDisplay() {
        auto fake = std::make_unique<FakeControls>();
        // The plain pointer is taken before the unique_ptr is moved into the state. From then on
        // the state owns the fake, so controls_ may be used only while state_ is alive.
        controls_ = fake.get();
        MediaControlsServices services;
        // Looks into rows_ at the time of the call, so a test can add or replace rows after the
        // fixture is built. An id that is not there gives no row, as for an opened file.
        services.load_row = [this](std::int64_t id) -> std::optional<domain::TrackRowDto> {
            auto found = rows_.find(id);
            if (found == rows_.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        // Builds the path from the text alone and reads no disk: "hash4" becomes
        // "/covers/hash4/512.jpg". The real lookup has its own test at the end.
        services.cover_file = [](const std::string& hash) {
            return std::optional<std::filesystem::path>("/covers/" + hash + "/512.jpg");
        };
        services.spawn = [this](std::function<void()> task) {
            tasks_.push_back(std::move(task));
            return true;
        };
        state_ = std::make_shared<MediaControlsState>(std::move(fake), std::move(services));
    }

    // One state report: `status` at `position_ms`, held at monotonic `at_ms`.
    void report(PlaybackStatus status, std::optional<std::int64_t> track, std::uint64_t position_ms,
                std::uint64_t at_ms) {
        // Only the fields of interest are set. The volume keeps its default in every report made
        // here, so a write after the first report comes from the status or the position.
        zuno::audio::EngineState s;
        s.status = status;
        s.track_id = track;
        s.position_ms = position_ms;
        s.at_monotonic_ms = at_ms;
        state_->report_state(s);
    }
    // index counts the tasks still waiting, and removing one moves the later ones down by one. The
    // task is taken out before it runs, and at() throws when there is none at that place.
    void run_task(std::size_t index) {
        auto task = std::move(tasks_.at(index));
        tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
        task();
    }
    std::size_t status_writes() const { return controls_->playbacks.size(); }

    std::map<std::int64_t, domain::TrackRowDto> rows_;
    std::deque<std::function<void()>> tasks_;
    FakeControls* controls_ = nullptr;
    std::shared_ptr<MediaControlsState> state_;
};

struct Report {
    PlaybackStatus status;
    std::uint64_t position_ms;
    std::uint64_t at_ms;
    bool written;  // a status write follows
    const char* why;
};

// While playing, the expected position is the last published one plus the time since then, with
// 1,500 ms of tolerance. From 0 at 1,000, a report at 62,000 should say 61,000, so 62,400 is only
// 1,400 off. While paused no time is added and the tolerance is 250 ms, again from the last
// published position: 74,251 is 251 away from 74,000, though just 1 from the report before it.
TEST_F(MediaDisplay, StatusAndPositionArePublishedOnlyBeyondTheTolerance) {
    constexpr auto Playing = PlaybackStatus::Playing;
    constexpr auto Paused = PlaybackStatus::Paused;
    const Report reports[] = {
        {Playing, 0, 1'000, true, "the first report always publishes"},
        {Playing, 1'000, 2'000, false, "steady playback: the position follows the clock"},
        {Playing, 61'000, 62'000, false, "a minute later, still in step"},
        {Playing, 62'400, 62'000, false, "1,400 ms ahead of the clock: within 1,500"},
        {Playing, 72'000, 63'000, true, "a seek 10 s forward drifts by about 10,000 ms"},
        {Playing, 72'000, 63'000, false, "the same report again"},
        {Playing, 73'000, 62'000, false, "an earlier time counts as no time elapsed"},
        {Paused, 74'000, 65'000, true, "pausing changes the status"},
        {Paused, 74'250, 70'000, false, "paused: a move of 250 ms is within the tolerance"},
        {Paused, 74'251, 71'000, true, "paused: a move of 251 ms is published"},
        {Paused, 74'251, 90'000, false, "paused: the clock alone moves nothing"},
    };
    std::size_t writes = 0;
    for (const auto& r : reports) {
        SCOPED_TRACE(r.why);
        report(r.status, 7, r.position_ms, r.at_ms);
        writes += r.written ? 1 : 0;
        // An ASSERT, because the rows build on each other. One write too many or too few would
        // shift the reference point and make the rows after it fail for the wrong reason.
        ASSERT_EQ(status_writes(), writes);
        if (r.written) {
            const auto& shown = controls_->playbacks.back();
            EXPECT_EQ(shown.status, r.status);
            EXPECT_EQ(shown.position_ms, r.position_ms);
            EXPECT_EQ(shown.at_ms, r.at_ms);
        }
    }
    // The indexes count writes, not rows: 0 is the first report, 1 the seek, 2 the pause and 3 the
    // paused move of 251 ms.
    EXPECT_TRUE(controls_->playbacks[1].moved) << "the seek";
    EXPECT_FALSE(controls_->playbacks[1].status_changed);
    EXPECT_TRUE(controls_->playbacks[2].status_changed) << "the pause";
}

// Each describe_track call makes its track the latest one, and a task whose track is no longer the
// latest writes nothing. Without that rule, a slow load of the first track would overwrite the
// text of the second.
TEST_F(MediaDisplay, ADescriptionTaskForAnOlderTrackWritesNothing) {
    rows_[1] = row(1, "First", "A", "One", "", 180'000);
    rows_[2] = row(2, "Second", "B", "Two", "", 200'000);
    // Two starts 50 ms apart; the first task finishes last.
    state_->describe_track(1);
    state_->describe_track(2);
    ASSERT_EQ(tasks_.size(), 2u);
    // Index 1 is the task of track 2. Once it is removed, the task of track 1 is the only one
    // left, at index 0.
    run_task(1);
    run_task(0);
    ASSERT_EQ(controls_->descriptions.size(), 1u);
    EXPECT_EQ(controls_->descriptions[0].title, "Second");
    EXPECT_EQ(state_->latest_track(), 2);
}

TEST_F(MediaDisplay, AStopClearsTheDisplayAndOutrunsTheDescriptionTask) {
    // The row is there on purpose: the task could load a description, so an empty list at the end
    // is due to the stop and not to a missing row.
    rows_[3] = row(3, "Third", "C", "Three", "abc", 180'000);
    report(PlaybackStatus::Playing, 3, 0, 0);
    state_->describe_track(3);
    // The report carries 90,000 ms, yet 0 is what gets shown. The status is written first and the
    // description cleared after it. The latest track becomes 0, so the waiting task for track 3 no
    // longer matches.
    report(PlaybackStatus::Stopped, std::nullopt, 90'000, 90'000);
    const auto& stopped = controls_->playbacks.back();
    EXPECT_EQ(stopped.status, PlaybackStatus::Stopped);
    EXPECT_EQ(stopped.position_ms, 0u) << "a stop shows position 0";
    EXPECT_EQ(controls_->calls.back(), "clear");
    EXPECT_EQ(state_->latest_track(), 0);
    run_task(0);
    EXPECT_TRUE(controls_->descriptions.empty()) << "the stale task wrote nothing";
}

struct DescriptionCase {
    const char* why;
    domain::TrackRowDto row;
    TrackDescription expected;
};

// A text that is empty or only spaces becomes an absent field, and a duration is kept from above 0
// up to exactly 86,400,000 ms. The whole description is compared, so a field left over from the
// full track in the first row would fail the second.
TEST_F(MediaDisplay, DescriptionsReplaceTheWholeDisplay) {
    const DescriptionCase cases[] = {
        {"a full track",
         row(4, "Full", "Artist", "Album", "hash4", 180'000),
         {4, "Full", "Artist", "Album", "/covers/hash4/512.jpg", 180'000}},
        {"three spaces, an empty album and no cover after a full track: nothing of it stays",
         row(5, "   ", "New artist", "", "", 180'000),
         {5, std::nullopt, "New artist", std::nullopt, std::nullopt, 180'000}},
        {"0 ms: no duration",
         row(6, "Short", "A", "B", "", 0),
         {6, "Short", "A", "B", std::nullopt, std::nullopt}},
        {"25 h: no duration",
         row(7, "Long", "A", "B", "", 90'000'000),
         {7, "Long", "A", "B", std::nullopt, std::nullopt}},
        {"exactly 24 h is kept",
         row(8, "Day", "A", "B", "", 86'400'000),
         {8, "Day", "A", "B", std::nullopt, 86'400'000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        rows_[c.row.id] = c.row;
        state_->describe_track(c.row.id);
        // Index 0 is right in every round, because each one adds a single task and runs it before
        // the next begins.
        run_task(0);
        ASSERT_FALSE(controls_->descriptions.empty());
        EXPECT_EQ(controls_->descriptions.back(), c.expected);
    }
    // A track without a row (an opened file, or a failed load): an empty description.
    state_->describe_track(-5);
    run_task(0);
    // Only the id is set and the other fields stay absent. The display is still written in this
    // case, which removes the text of the track shown before.
    TrackDescription empty;
    empty.track_id = -5;
    EXPECT_EQ(controls_->descriptions.back(), empty);
}

// calls lists every attempt, accepted or not, and lines is the number of log lines expected, one
// for each refusal.
struct RefusalCase {
    const char* why;
    int refusals;
    std::vector<std::string> calls;
    std::size_t lines;
    bool written_without_cover;
};

// With one refusal, the attempt with the cover fails and the second, without it, is stored. With
// two refusals both attempts fail and nothing is stored. There is no third attempt in either case.
TEST_F(MediaDisplay, ARefusedCoverIsRetriedOnceWithoutIt) {
    const RefusalCase cases[] = {
        {"the cover refused: once more without it", 1, {"describe", "describe"}, 1, true},
        {"both refused: two lines", 2, {"describe", "describe"}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Made anew in each round, so the lines of one row are not counted in the next. The lists
        // of the fake are emptied below for the same reason.
        const zuno::testing::ScopedRecordingSink log;
        rows_[9] = row(9, "Covered", "A", "B", "hash9", 1'000);
        controls_->calls.clear();
        controls_->descriptions.clear();
        controls_->refuse_descriptions = c.refusals;
        state_->describe_track(9);
        run_task(0);
        EXPECT_EQ(controls_->calls, c.calls);
        std::size_t lines = 0;
        for (const auto& record : log->records()) {
            lines += record.message == "Could not update the system track description" ? 1 : 0;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(!controls_->descriptions.empty(), c.written_without_cover);
        if (c.written_without_cover) {
            EXPECT_FALSE(controls_->descriptions.back().cover.has_value());
        }
    }
}

TEST_F(MediaDisplay, AVolumeChangeIsWrittenOnItsOwn) {
    zuno::audio::EngineState s;
    s.status = PlaybackStatus::Paused;
    s.volume = 0.5;
    state_->report_state(s);
    // The first report publishes the whole display. Emptying the list after it leaves only what
    // the change from 0.5 to 0.25 causes, a volume write with no status write beside it.
    controls_->calls.clear();
    s.volume = 0.25;
    state_->report_state(s);
    EXPECT_EQ(controls_->calls, std::vector<std::string>{"volume"});
    state_->report_state(s);
    EXPECT_EQ(controls_->calls.size(), 1u) << "an unchanged report touches nothing";
}

// A row names its cover as the stored picture's file name ("<hash>.jpg"), while the thumbnails
// live under the bare hash: the running program's services find the thumbnail from the row's
// text as it is stored.
TEST(MediaControlsServices, ARowsCoverNameGivesItsThumbnailFile) {
    zuno::testing::TempFolder root{"zuno-media-covers"};
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->local = root.path() / "local";
    folders->covers = folders->local / "covers";
    ipc::AppState state;
    state.covers = std::make_shared<covers::Covers>(folders);
    const covers::testing::PictureMaker make;
    auto stored = state.covers->store_cover_art(make.make("red.jpg", "color=c=red:s=600x600"),
                                                domain::CoverSource::Embedded);
    ASSERT_TRUE(stored) << stored.error().message();
    ASSERT_TRUE(stored->hash.ends_with(".jpg")) << "the stored form this test is about";
    // Only covers is set in this state, which is enough because cover_file is the only one of the
    // services called here.
    const auto services = app_media_controls_services(state);
    const auto file = services.cover_file(stored->hash);
    ASSERT_TRUE(file.has_value());
    // The first 32 characters of the stored name are the bare hash without ".jpg", and that is the
    // name of the thumbnail folder. Using the stored name as it is would point to a folder that
    // does not exist.
    EXPECT_EQ(*file, folders->covers / stored->hash.substr(0, 32) / "512.jpg");
    // A path could be put together from text alone, so the file itself has to be there as well.
    EXPECT_TRUE(std::filesystem::is_regular_file(*file));
    EXPECT_FALSE(services.cover_file("not-a-cover.jpg").has_value());
}

}  // namespace
}  // namespace zuno::core::integration::media_controls
