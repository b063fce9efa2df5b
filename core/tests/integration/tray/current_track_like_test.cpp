// The like of the current track from the desktop, on a real library.db with the test engine
// link: the flip, its event and the tray's like row, and the cases that change nothing.
#include <gtest/gtest.h>

#include "integration/tray/fake_tray.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/integration/current_track_like.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::integration {
namespace {

using tray::TrayRow;

// Adds the application state and a fake tray to the playback fixture, whose store, SQL connection,
// engine link and host it uses. Tests set the current track through the engine, then check the
// favorites table, the host's events and the tray's calls.
class CurrentTrackLike : public playback::testing::QueuePlaybackFixture {
  protected:
    CurrentTrackLike() {
        state_->store = std::make_shared<const store::Store>(store_);
        state_->catalog = catalog::make_catalog_store(store_);
        state_->engine = engine_.handle;
        app().states().manage(state_);
        // The last argument runs the tray's work at once on the calling thread, so a refresh has
        // reached backend_ by the time the call that caused it returns.
        tray_ = tray::create_tray(app(), backend_, {}, [](std::function<void()> task) { task(); });
    }

    // Publishes the track as the engine's state. The status is Playing even for nullopt, so the
    // cases differ in the track id alone.
    void playing(std::optional<std::int64_t> track) {
        zuno::audio::EngineState state;
        state.track_id = track;
        state.status = domain::PlaybackStatus::Playing;
        engine_.publish(state);
    }

    // Writes the row directly in SQL, past the program's own like, so the preparation of a test
    // adds no event to those it counts later.
    void like(std::int64_t id) {
        sql_->exec("INSERT INTO favorites (entity, entity_id, created_at) VALUES ('track', " +
                   std::to_string(id) + ", 1)");
    }
    // Exactly one row counts as liked, so a duplicate row would make this false as well.
    bool liked(std::int64_t id) {
        return sql_->rows(
                       "SELECT entity_id FROM favorites WHERE entity = 'track' AND entity_id = " +
                       std::to_string(id))
                   .size() == 1;
    }

    // Taking the events also removes them from the host, including those of other names that are
    // left out here. Each call therefore covers only what happened since the last one.
    std::vector<std::string> collection_events() {
        std::vector<std::string> out;
        for (const auto& event : host_.take_events()) {
            if (event.name == "collections:changed") {
                out.push_back(event.json);
            }
        }
        return out;
    }

    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<tray::FakeTray> backend_ = std::make_shared<tray::FakeTray>();
    std::shared_ptr<tray::TrayState> tray_;
};

// The like's own lines: those of its target.
std::vector<std::string> like_lines(const zuno::testing::RecordingSink& sink) {
    std::vector<std::string> lines;
    for (const auto& record : sink.records()) {
        if (record.target == kIntegrationTarget) {
            lines.push_back(record.message);
            // A line of this target must carry the error and nothing else. The empty check on the
            // next line is needed because EXPECT goes on after a failure, and fields[0] on an
            // empty list would be undefined.
            EXPECT_EQ(record.fields.size(), 1u);
            EXPECT_EQ(record.fields.empty() ? "" : record.fields[0].name, "error");
        }
    }
    return lines;
}

// Starts from a liked track, so the first call removes the like and the second sets it again. The
// label names the next action: "Like" once the like is gone, "Remove like" once it is back.
TEST_F(CurrentTrackLike, FlipsTheLikeAndTellsThePageAndTheTray) {
    const auto id = add_track();
    like(id);
    playing(id);
    set_current_track_like(app());
    EXPECT_FALSE(liked(id));
    EXPECT_EQ(collection_events(), std::vector<std::string>{R"({"scope":"favorites"})"});
    EXPECT_EQ(backend_->label(TrayRow::Like), "Like");
    EXPECT_TRUE(backend_->enabled(TrayRow::Like));

    set_current_track_like(app());
    EXPECT_TRUE(liked(id));
    EXPECT_EQ(collection_events().size(), 1u);
    EXPECT_EQ(backend_->label(TrayRow::Like), "Remove like");
}

// current is the id the engine reports as playing; nullopt stands for no track.
struct NothingCase {
    const char* why;
    std::optional<std::int64_t> current;
};

TEST_F(CurrentTrackLike, WithoutAStoredCurrentTrackNothingHappensAndNothingIsLogged) {
    const auto id = add_track();
    const NothingCase cases[] = {
        {"no current track", std::nullopt},
        {"an opened file outside the library", -1},
        {"an id of 0", 0},
        {"a track gone from the store: the like writes nothing", id + 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        zuno::testing::ScopedRecordingSink sink;
        playing(c.current);
        // Drops the calls recorded so far, which include those from creating the tray, so the
        // check below sees only what the like causes.
        backend_->take_calls();
        set_current_track_like(app());
        EXPECT_TRUE(collection_events().empty());
        EXPECT_TRUE(backend_->take_calls().empty()) << "no tray refresh";
        // Looks at the whole table and not at one id, so a row written for -1, 0 or the missing
        // track would show up too.
        EXPECT_TRUE(sql_->rows("SELECT entity_id FROM favorites").empty());
        EXPECT_TRUE(like_lines(*sink).empty());
    }
}

TEST_F(CurrentTrackLike, AFailingReadIsLoggedAndNothingIsWritten) {
    const auto id = add_track();
    // The track is added and published first, while the real table is still in place for the
    // insert.
    playing(id);
    // A test-only view in place of the table, whose title raises when it is read.
    zuno::testing::fail_reads(*sql_, "tracks", "title");
    zuno::testing::ScopedRecordingSink sink;
    set_current_track_like(app());
    EXPECT_TRUE(collection_events().empty());
    EXPECT_TRUE(sql_->rows("SELECT entity_id FROM favorites").empty());
    EXPECT_EQ(like_lines(*sink),
              std::vector<std::string>{"Could not read the like of the current track"});
}

TEST_F(CurrentTrackLike, AFailingWriteIsLoggedAndNothingIsSent) {
    // The track starts without a like, so the flip has to insert a row, which is the statement
    // made to fail. Reading the current like still works, hence the message about changing it and
    // not the one about reading it.
    const auto id = add_track();
    playing(id);
    zuno::testing::fail_writes(*sql_, "favorites", "INSERT");
    zuno::testing::ScopedRecordingSink sink;
    backend_->take_calls();
    set_current_track_like(app());
    EXPECT_TRUE(collection_events().empty());
    EXPECT_TRUE(backend_->take_calls().empty());
    EXPECT_FALSE(liked(id));
    EXPECT_EQ(like_lines(*sink),
              std::vector<std::string>{"Could not change the like of the current track"});
}

}  // namespace
}  // namespace zuno::core::integration
