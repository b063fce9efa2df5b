// The program's steps against a real library.db and the loopback service: what a matching step
// records (and does not), the match run keeping it out, the covers step's picture, the
// candidate limit, and the failures of choosing an item and of recording an attempt; and the
// worker itself, on its own threads over the program's host, enriching a small library to the
// end.
#include <gtest/gtest.h>

#include <unordered_set>

#include "cover_online/cover_online_rig.hpp"
#include "covers/picture_fixtures.hpp"
#include "mb_match/match_rig.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/enrich/enrich_shared.hpp"
#include "zuno/core/enrich/enrich_status.hpp"
#include "zuno/core/enrich/enrich_step.hpp"
#include "zuno/core/enrich/enrich_worker.hpp"
#include "zuno/core/enrich/program_enrich_host.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/core/runtime/async_runtime.hpp"

namespace zuno::core::enrich {
namespace {

using F = EnrichFeature;
using mb_match_testing::json;

// Most tests call one step or one count on the test's own thread and then compare three traces:
// the outcome as a short text, the rows left in the database, and the number of requests the
// loopback service received. The fixture gathers the real parts a step needs and replaces only the
// way a match run is started. Switches and the wall clock can be changed between steps, so one
// test can look at the same item again later. The last test hands the same parts to the program's
// host and lets the worker's threads do the steps.
constexpr const char* kMusicBrainz = "musicbrainz.org";
constexpr const char* kArchive = "coverartarchive.org";
// The same id goes into the track rows and into the service's paths, so a release read from the
// database leads to a route that exists.
constexpr const char* kRelease = "1b2c3d4e-5f60-4718-92a3-b4c5d6e7f809";
constexpr std::int64_t kDayMs = 86'400'000;

// A failure reads as "failed", the subject or "-" when there is none, then the code, such as
// "failed 4 DB_ENRICH_WRITE_FAILED". The last return takes whatever the checks above did not
// match, so a new kind of outcome would read as "nothing to do" until it gets its own check.
std::string outcome_text(const StepOutcome& outcome) {
    if (const auto* failed = std::get_if<mb_match::StepFailed>(&outcome)) {
        return "failed " + (failed->subject ? std::to_string(*failed->subject) : "-") + " " +
               std::string(failed->error.code());
    }
    if (const auto* looked = std::get_if<mb_match::StepLooked>(&outcome)) {
        return looked->found ? "found" : "nothing";
    }
    if (std::holds_alternative<mb_match::StepSwitchedOff>(outcome)) {
        return "switched off";
    }
    if (std::holds_alternative<mb_match::StepRateLimited>(outcome)) {
        return "rate limited";
    }
    return "nothing to do";
}

class EnrichStep : public mb_match_testing::MatchRig {
  protected:
    // The folders all lie under the rig's own folder. The step's parts share the rig's online
    // context, store and clock, so a test that moves clock_ or edits a table changes what the next
    // step sees.
    EnrichStep() : MatchRig(mb_match_testing::online_switches(true, true, false)) {
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = folder_.path() / "config";
        folders->local = folder_.path() / "local";
        folders->covers = folders->local / "covers";
        folders->logs = folder_.path() / "logs";
        for (const auto& folder : {folders->config, folders->local, folders->logs}) {
            std::filesystem::create_directories(folder);
        }
        parts_.online = context_;
        // The spawn function keeps the task and reports success without running it. Once start()
        // is called, the run therefore counts as going on for the rest of the test, with no thread
        // that could end it early.
        parts_.match_runner = std::make_shared<mb_match::MatchRunner>(
            context_, mb_match::MatchRunner::Options{
                          .matcher = {},
                          .spawn =
                              [this](std::function<void()> task) {
                                  held_run_ = std::move(task);  // a run that stays "running"
                                  return true;
                              },
                          .now_ms = [this] { return clock_->now_ms(); },
                          .after_start_claimed = {}});
        parts_.catalog = catalog::make_catalog_store(store_);
        parts_.cover_task = {&runtime_.blocking(), std::make_shared<covers::Covers>(folders)};
        parts_.blocking = &runtime_.blocking();
        parts_.wall_clock = clock_;
    }
    // The pool is shut down in the destructor's body, while parts_ and the rig's store still
    // exist; the members are destroyed only afterwards.
    ~EnrichStep() override { runtime_.shutdown(std::chrono::seconds(5)); }

    // The change is made to a copy of the current settings, which then replaces them whole.
    // Switches the caller does not touch keep their values.
    void switches(const std::function<void(domain::OnlineSettings&)>& change) {
        auto settings = *settings_->snapshot();
        change(settings.online);
        settings_->replace(settings);
    }
    // The empty stop token can never ask for a stop, so these steps run to their end. A test of
    // stopping has to call enrich_step itself.
    std::string step(F feature, const SkipSet& skipped = {}) {
        return outcome_text(enrich_step(parts_, feature, skipped, {}));
    }
    // An album with one present track carrying `release`.
    void album(std::int64_t id, const std::string& release) {
        // Every album shares the artist 9999. OR IGNORE lets album() be called again without a
        // clash on that id.
        sql_->exec("INSERT OR IGNORE INTO artists (id, name) VALUES (9999, 'Album Artist')");
        sql_->exec("INSERT INTO albums (id, title, album_artist_id) VALUES (" + std::to_string(id) +
                   ", 'Album', 9999)");
        // Tracks of albums start at 500, so album 1 gets track 501 and stays clear of the low ids
        // that tests pass to add_track.
        add_track(500 + id, "Song", "Ana");
        sql_->exec("UPDATE tracks SET album_id = " + std::to_string(id) + ", mb_release_id = " +
                   zuno::testing::sql_quote(release) + " WHERE id = " + std::to_string(500 + id));
    }
    void route_listing(const std::string& body) {
        service_->route(kArchive, std::string("/release/") + kRelease,
                        json::array({online_testing::loopback_reply(200, body)}));
    }
    std::string image_path(int id) {
        return std::string("/release/") + kRelease + "/" + std::to_string(id) + "-500.jpg";
    }

    // runtime_ is declared before parts_ because parts_ holds pointers to its blocking pool:
    // members are destroyed in reverse, so the pool outlives them.
    runtime::AsyncRuntime runtime_{runtime::RuntimeOptions{2, {}}};
    EnrichStepParts parts_;
    std::function<void()> held_run_;
};

TEST_F(EnrichStep, ATrackTheDatabaseDoesNotKnowIsRecordedAsNoneAndNotAskedAgain) {
    add_track(1, "Unknown Song", "Nobody");
    // An empty result with status 200 is an answer, not a failure, and that is why the track is
    // recorded as "none".
    service_->route(
        kMusicBrainz, "/ws/2/recording",
        json::array({online_testing::loopback_reply(200, mb_match_testing::search_json({}))}));
    EXPECT_EQ(step(F::Matching), "nothing");
    EXPECT_EQ(rows("SELECT track_id, outcome FROM online_match_tried"),
              std::vector<std::string>{"1|none"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM enrich_tried"), std::vector<std::string>{"0"})
        << "matching keeps its own table";
    // The count is taken after the first step and compared for equality later, so the test does
    // not depend on how many requests one match needs.
    const auto hits = service_->hit_count(kMusicBrainz, "/ws/2/recording");
    // 29 days is one day short of the limit, so the recorded row must still hold the track back.
    clock_->set(clock_->now_ms() + 29 * kDayMs);
    EXPECT_EQ(step(F::Matching), "nothing to do") << "not asked again within 30 days";
    EXPECT_EQ(service_->hit_count(kMusicBrainz, "/ws/2/recording"), hits);
}

TEST_F(EnrichStep, AFailedMatchIsNotRecordedAndARunKeepsMatchingOut) {
    add_track(1, "Song", "Ana");
    service_->route(kMusicBrainz, "/ws/2/recording",
                    json::array({online_testing::loopback_reply(500, "down")}));
    const auto failed = step(F::Matching);
    EXPECT_TRUE(failed.starts_with("failed 1 ONLINE_")) << failed;
    // With no row written, the track stays a candidate. That matters below: the later "nothing to
    // do" can come only from the run and not from a recorded attempt.
    EXPECT_TRUE(rows("SELECT * FROM online_match_tried").empty());

    ASSERT_EQ(parts_.match_runner->start(), true);
    const auto hits = service_->hit_count(kMusicBrainz, "/ws/2/recording");
    EXPECT_EQ(step(F::Matching), "nothing to do") << "the user's run goes on";
    EXPECT_EQ(service_->hit_count(kMusicBrainz, "/ws/2/recording"), hits);
}

TEST_F(EnrichStep, TheCoversStepTakesTheFirstFrontImageOfTheSortedListing) {
    switches([](domain::OnlineSettings& s) { s.covers = true; });
    album(1, kRelease);
    // Document order puts the unapproved front image first; the sorted listing the approved one.
    route_listing(
        R"({"images":[{"id":1,"front":false,"back":true,"approved":true},)"
        R"({"id":2,"front":true,"approved":false},{"id":3,"front":true,"approved":true}]})");
    covers::testing::PictureMaker maker;
    const auto picture = maker.make("front.jpg", "testsrc2=s=64x64");
    // Both front images are served, so a wrong choice would also end in "found"; the hit counts of
    // 3 and 2 are what show which one was taken.
    for (const int id : {2, 3}) {
        service_->route(kArchive, image_path(id),
                        json::array({cover_online::bytes_reply(picture)}));
    }
    EXPECT_EQ(step(F::Covers), "found");
    EXPECT_EQ(service_->hit_count(kArchive, image_path(3)), 1u);
    EXPECT_EQ(service_->hit_count(kArchive, image_path(2)), 0u);
    EXPECT_EQ(rows("SELECT album_id, source FROM album_cover_choice"),
              std::vector<std::string>{"1|online"});
    EXPECT_EQ(rows("SELECT feature, subject_id FROM enrich_tried"),
              std::vector<std::string>{"covers|1"});
    EXPECT_EQ(step(F::Covers), "nothing to do") << "the album has its cover";
}

TEST_F(EnrichStep, ACoverTooLargeOrUnreadableCountsAsNothing) {
    switches([](domain::OnlineSettings& s) { s.covers = true; });
    struct Case {
        const char* reason;
        json reply;
    };
    const std::vector<Case> cases = {
        {"over the 8 MiB limit",
         cover_online::bytes_reply("\xFF\xD8\xFF" + std::string(8'388'609, 'x'))},
        {"not a picture", online_testing::loopback_reply(200, "<html>no</html>")},
    };
    std::int64_t album_id = 0;
    for (const auto& c : cases) {
        // Each case gets a new album id, so the recorded row must come from this case and not from
        // the one before.
        ++album_id;
        // The attempts go first, or the earlier case would still be on record. Tracks go before
        // albums because they refer to them.
        sql_->exec("DELETE FROM enrich_tried");
        sql_->exec("DELETE FROM tracks");
        sql_->exec("DELETE FROM albums");
        service_->clear();
        album(album_id, kRelease);
        route_listing(R"({"images":[{"id":3,"front":true,"approved":true}]})");
        service_->route(kArchive, image_path(3), json::array({c.reply}));
        EXPECT_EQ(step(F::Covers), "nothing") << c.reason;
        EXPECT_EQ(rows("SELECT subject_id FROM enrich_tried WHERE feature = 'covers'"),
                  std::vector<std::string>{std::to_string(album_id)})
            << c.reason << ": recorded, not asked again for 14 days";
        EXPECT_TRUE(rows("SELECT * FROM album_cover_choice").empty()) << c.reason;
    }
}

// Switching lyrics off makes the two results distinct without any request: "switched off" means an
// item was chosen and its lookup refused, "nothing to do" means none was chosen.
TEST_F(EnrichStep, TwoHundredSkippedCandidatesLeaveNothingToDo) {
    switches([](domain::OnlineSettings& s) { s.lyrics = false; });  // a lookup says "off"
    // 201 tracks are one more than the 200 candidates asked for, so one wanting track always lies
    // beyond the limit.
    for (int id = 1; id <= 201; ++id) {
        add_track(id, "Song " + std::to_string(id), "Ana");
    }
    SkipSet first_199;
    for (int id = 1; id <= 199; ++id) {
        first_199.insert(id);
    }
    // With 1 to 199 skipped, track 200 is the one candidate remaining. Skipping it as well uses up
    // the whole batch, and no second batch is fetched to reach track 201.
    SkipSet first_200 = first_199;
    first_200.insert(200);
    EXPECT_EQ(step(F::Lyrics, first_199), "switched off") << "track 200 is within the limit";
    EXPECT_EQ(step(F::Lyrics, first_200), "nothing to do")
        << "the 200 candidates asked for are all skipped, though track 201 wants lyrics";
    EXPECT_TRUE(rows("SELECT * FROM enrich_tried").empty()) << "not now records nothing";
}

TEST_F(EnrichStep, FailingToChooseHasNoSubjectAndFailingToRecordHasOne) {
    switches([](domain::OnlineSettings& s) { s.covers = true; });
    album(4, "not-a-release-id");  // a candidate the lookup answers "nothing" for
    // The trigger refuses inserts but leaves reading alone. The step can still choose album 4 and
    // look it up, and fails only at recording, when it has a subject to name.
    sql_->exec(
        "CREATE TRIGGER refuse_attempts BEFORE INSERT ON enrich_tried BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(step(F::Covers), "failed 4 DB_ENRICH_WRITE_FAILED");
    // Without this table the choice itself fails. No album has been picked by then, so the text
    // has "-", and the trigger, still in place, is not reached.
    sql_->exec("DROP TABLE album_cover_choice");
    EXPECT_EQ(step(F::Covers), "failed - DB_ENRICH_READ_FAILED");
}

TEST_F(EnrichStep, AnAbandonedStepRecordsNothing) {
    switches([](domain::OnlineSettings& s) { s.covers = true; });
    album(4, "not-a-release-id");
    std::stop_source stopped;
    // The stop is requested before the step begins. Left to run, this album would be recorded as
    // in the test above, so the empty table is due to the token alone.
    stopped.request_stop();
    enrich_step(parts_, F::Covers, {}, stopped.get_token());
    EXPECT_TRUE(rows("SELECT * FROM enrich_tried").empty());
}

TEST_F(EnrichStep, TheCountsOfEachFeature) {
    add_track(1, "Song", "Ana");
    add_track(2, "Other", "Ana");
    // Track 1 was tried a day ago. Subject 99 has no track and its attempt is 20 days old, so it
    // must not add to either number.
    sql_->exec("INSERT INTO enrich_tried (feature, subject_id, tried_at) VALUES ('lyrics', 1, " +
               std::to_string(clock_->now_ms() - kDayMs) + "), ('lyrics', 99, " +
               std::to_string(clock_->now_ms() - 20 * kDayMs) + ")");
    // Track 2 is the one left and track 1 the one tried. Matching still has both left, since the
    // lyrics rows do not count for it.
    EXPECT_EQ(count_feature(parts_, F::Lyrics), (FeatureCounts{.left = 1, .tried = 1}));
    EXPECT_EQ(count_feature(parts_, F::Matching), (FeatureCounts{.left = 2, .tried = 0}));
    sql_->exec("DROP TABLE enrich_tried");
    auto failed = count_feature(parts_, F::Covers);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "DB_ENRICH_READ_FAILED");
}

TEST_F(EnrichStep, TheWorkerEnrichesALibraryToTheEndAndStopsAtExit) {
    switches([](domain::OnlineSettings& s) {
        s.covers = true;
        s.lyrics = true;
        s.artist_info = true;
        s.background = true;
        s.background_idle_only = false;
    });
    album(1, kRelease);  // track 501 by Ana
    add_track(2, "Other", "Ana");
    // Ana alone gets an artist id, and she alone is expected among the artist_info attempts below;
    // the album artist 9999 has none and must not appear.
    sql_->exec(
        "UPDATE artists SET mb_artist_id = 'a74b1b7f-71a5-4011-9441-d0b5e4122711' WHERE "
        "name = 'Ana'");
    // add_track takes a name, so the id has to be read back for the comparison at the end.
    const auto ana = rows("SELECT id FROM artists WHERE name = 'Ana'");
    ASSERT_EQ(ana.size(), 1u);
    // No recording is known, the archive has a front image, and nothing else answers (404: no
    // lyrics, no artist).
    service_->route(
        kMusicBrainz, "/ws/2/recording",
        json::array({online_testing::loopback_reply(200, mb_match_testing::search_json({}))}));
    route_listing(R"({"images":[{"id":3,"front":true,"approved":true}]})");
    covers::testing::PictureMaker maker;
    service_->route(
        kArchive, image_path(3),
        json::array({cover_online::bytes_reply(maker.make("front.jpg", "testsrc2=s=64x64"))}));

    auto host = std::make_shared<ProgramEnrichHost>(
        settings_, safe_mode_, [] { return false; }, parts_);
    // The worker runs on a real clock here, so the start delay and the pause after each lookup are
    // set to zero; with them the test would spend its time waiting.
    EnrichTimings timings;
    timings.start_delay = std::chrono::milliseconds(0);
    timings.pause_after_lookup = std::chrono::milliseconds(0);
    auto shared =
        std::make_shared<EnrichShared>(host, std::make_shared<runtime::SteadyClock>(), timings);
    spawn_enrich_task(shared);
    // Waits for the worker's state: every allowed queue empty, no lookup running.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<domain::EnrichStatusDto> status;
    while (std::chrono::steady_clock::now() < deadline) {
        auto read = read_enrich_status(*shared, nullptr);
        ASSERT_TRUE(read) << read.error().code();
        status = *read;
        if (status->phase == domain::EnrichPhase::Done) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The worker is stopped and waited for before the phase is asserted and the tables are
    // compared, so a failed assertion cannot leave it running, and the rows no longer change while
    // they are read.
    stop_enrich_worker(*shared);
    EXPECT_TRUE(wait_enrich_worker_ended(*shared, std::chrono::seconds(5)))
        << "both threads end at exit";
    ASSERT_TRUE(status);
    ASSERT_EQ(status->phase, domain::EnrichPhase::Done);

    EXPECT_EQ(rows("SELECT track_id, outcome FROM online_match_tried ORDER BY 1"),
              (std::vector<std::string>{"2|none", "501|none"}));
    EXPECT_EQ(
        rows("SELECT feature, subject_id FROM enrich_tried ORDER BY 1, 2"),
        (std::vector<std::string>{"artist_info|" + ana[0], "covers|1", "lyrics|2", "lyrics|501"}));
    EXPECT_EQ(rows("SELECT album_id, source FROM album_cover_choice"),
              std::vector<std::string>{"1|online"});
    // What each feature looked up, as the status tells it: one lookup per item, none failed.
    struct Row {
        F feature;
        std::uint32_t looked;
        std::uint32_t found_at_least;
    };
    // A lookup counts as found or nothing, so the two sums are compared: 2 tracks for matching and
    // lyrics, 1 artist, 1 album. The stored picture must show as at least one found.
    const Row expected[] = {
        {F::Matching, 2, 0},  // no recording known: nothing
        {F::ArtistInfo, 1, 0},
        {F::Covers, 1, 1},  // the front image stored
        {F::Lyrics, 2, 0},  // no lyrics anywhere: nothing
    };
    for (const auto& row : expected) {
        // The enum's value is used as the index, which holds only while the enum is numbered in
        // the order of the answer's features.
        const auto& entry = status->features[static_cast<std::size_t>(row.feature)];
        EXPECT_EQ(entry.found + entry.nothing, row.looked) << static_cast<int>(row.feature);
        EXPECT_GE(entry.found, row.found_at_least) << static_cast<int>(row.feature);
        EXPECT_EQ(entry.failed, 0u) << static_cast<int>(row.feature);
        EXPECT_EQ(entry.left, 0u) << static_cast<int>(row.feature);
    }
    EXPECT_EQ(service_->hit_count(kMusicBrainz, "/ws/2/recording"), 2u) << "each track asked once";
    EXPECT_EQ(service_->hit_count(kArchive, image_path(3)), 1u);
}

}  // namespace
}  // namespace zuno::core::enrich
